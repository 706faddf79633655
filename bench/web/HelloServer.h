#pragma once
// Beast's hello-world: an asynchronous HTTP/1.1 server that answers every request with
// a short text on its I/O threads, the yardstick for the layer's throughput.

#include <memory>

namespace vs::bench {

class THelloServer {
public:
    explicit THelloServer(unsigned threads);
    ~THelloServer();
    unsigned short Port() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
};

}  // namespace vs::bench
