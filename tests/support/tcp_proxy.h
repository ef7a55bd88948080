#pragma once
// A loopback TCP proxy in front of the database server. Cutting it breaks every connection that
// went through it, as a stopped server or a broken network would, without stopping the server
// that other tests use.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quor::test {

class TcpProxy {
public:
    TcpProxy(std::string targetHost, int targetPort);
    ~TcpProxy();
    int port() const { return port_; }
    // Closes the listening socket and every forwarded connection.
    void cut();

private:
    void acceptLoop();
    std::string host_;
    int targetPort_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopped_{false};
    std::thread acceptThread_;
    std::vector<std::thread> pumps_;
    std::vector<int> sockets_;
    std::mutex mutex_;
};

}  // namespace quor::test
