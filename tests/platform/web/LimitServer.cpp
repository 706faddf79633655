// A bare HTTP server for the tests that run it under limits of their own (a low
// open-file limit set by the shell that starts it): it answers every request "ok",
// writes its port on a line of standard output, the web layer's log to standard error,
// and stops when its standard input closes.
#include <iostream>
#include <string>

#include "platform/web/http/HttpServer.h"

int main()
{
    vs::http::ServerOptions options;
    options.address = "127.0.0.1";
    options.port = 0;
    options.workerThreads = 2;
    vs::http::Server server(options, [](const vs::http::Request&) { return vs::http::TextResponse(200, "ok"); });
    server.Start();
    std::cout << server.Port() << std::endl;
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    server.Stop();
}
