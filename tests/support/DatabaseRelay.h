#pragma once
// A TCP relay between the client library and the test database server, for the tests of
// a session lost in the middle of a command. It passes every byte both ways until told
// otherwise:
//
//   LoseAnswerTo("COMMIT")  the next command a client sends whose bytes hold that text
//                           reaches the server, which carries it out, but its answer
//                           never comes back: the relay closes that session's two
//                           sockets in its place (an empty text: the next command,
//                           whatever it holds; a prepared statement's execution holds
//                           none of its SQL text);
//   Stop()                  closes every session and refuses new ones: a server that
//                           went away.
//
//   DatabaseRelay relay(server.Host, server.Port);
//   connection.HostName = "127.0.0.1";
//   connection.Port = relay.Port();
//
// Its own thread serves the sockets until Stop() or the end of the object.

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace vs::test {

class DatabaseRelay {
public:
    DatabaseRelay(const std::string& host, int port);  // raises std::runtime_error
    DatabaseRelay(const DatabaseRelay&) = delete;
    DatabaseRelay& operator=(const DatabaseRelay&) = delete;
    ~DatabaseRelay();

    int Port() const { return port_; }
    void LoseAnswerTo(std::string text);
    // Whether the answer that LoseAnswerTo asked for has been lost.
    bool AnswerLost() const { return lost_; }
    void Stop();

private:
    void Serve();

    std::string host_;
    int serverPort_;
    int listener_ = -1;
    int port_ = 0;
    int wake_[2] = {-1, -1};  // a pipe that ends the thread's wait
    std::mutex mutex_;
    std::optional<std::string> armed_;
    std::atomic<bool> lost_{false};
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace vs::test
