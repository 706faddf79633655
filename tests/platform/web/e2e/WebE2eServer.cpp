// The test forms served on a free port for the browser tests: prints "PORT <n>", then
// serves until its standard input closes.
#include <iostream>
#include <string>

#include "../WebTestForms.h"
#include "platform/web/WebServer.h"

int main()
{
    using namespace vs;
    TWebServerOptions options;
    options.contentFolder = VS_SOURCE_DIR;
    options.formsFolder = VS_WEB_TEST_DIR "/forms";
    options.templatesFolder = VS_WEB_TEST_DIR "/templates";
    options.extraForms = {[] { return std::make_unique<test::TfrmSegundo>(); }};
    TWebServer server(std::make_unique<test::TTestServerController>(), [] { return std::make_unique<test::TfrmTeste>(); },
                      options);
    server.Start();
    std::cout << "PORT " << server.Port() << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    server.Stop();
    return 0;
}
