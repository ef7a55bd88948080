/*
 * Forwards loopback TCP connections to a target: the constructor listens on a free loopback port
 * and starts an accept thread, which connects each client to the target and starts a pump thread
 * copying bytes both ways. Every thread polls the shared stopped_ flag every 100 ms, so cut() ends
 * them all; the destructor cuts, joins, then closes the sockets.
 */
#include "support/tcp_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <stdexcept>

namespace quor::test {

TcpProxy::TcpProxy(std::string targetHost, int targetPort)
    : host_(std::move(targetHost)), targetPort_(targetPort) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads it back into port_.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0)
        throw std::runtime_error("proxy: cannot listen");
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

TcpProxy::~TcpProxy() {
    cut();
    if (acceptThread_.joinable()) acceptThread_.join();
    for (auto& t : pumps_)
        if (t.joinable()) t.join();
    for (int fd : sockets_) ::close(fd);
}

void TcpProxy::cut() {
    // The exchange makes cut run once, so the destructor's cut after an explicit one does nothing
    // more.
    if (stopped_.exchange(true)) return;
    ::shutdown(listenFd_, SHUT_RDWR);
    std::lock_guard lock(mutex_);
    for (int fd : sockets_) ::shutdown(fd, SHUT_RDWR);
}

void TcpProxy::acceptLoop() {
    while (!stopped_) {
        pollfd p{listenFd_, POLLIN, 0};
        // A bounded poll instead of a blocking accept lets the loop see stopped_ within 100 ms.
        if (::poll(&p, 1, 100) <= 0) continue;
        int client = ::accept(listenFd_, nullptr, nullptr);
        if (client < 0) continue;
        int server = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(targetPort_));
        ::inet_pton(AF_INET, host_.c_str(), &addr.sin_addr);
        if (::connect(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(client);
            ::close(server);
            continue;
        }
        // Both sockets are recorded under the mutex so cut can shut them down and the destructor
        // close them.
        std::lock_guard lock(mutex_);
        sockets_.push_back(client);
        sockets_.push_back(server);
        pumps_.emplace_back([this, client, server] {
            char buf[16384];
            pollfd fds[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
            while (!stopped_) {
                if (::poll(fds, 2, 100) <= 0) continue;
                for (int i = 0; i < 2; ++i) {
                    if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                    ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
                    // A read of zero or an error on either side ends the pair: both sockets are
                    // shut down so the other direction stops too, and closing is left to the
                    // destructor.
                    if (n <= 0) {
                        ::shutdown(client, SHUT_RDWR);
                        ::shutdown(server, SHUT_RDWR);
                        return;
                    }
                    ::send(fds[1 - i].fd, buf, static_cast<size_t>(n), MSG_NOSIGNAL);
                }
            }
        });
    }
    ::close(listenFd_);
}

}  // namespace quor::test
