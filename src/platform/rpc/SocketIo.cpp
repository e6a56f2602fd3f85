/*
 * Implements blocking I/O over sockets that stay non-blocking. connectTcp resolves the host and
 * tries each address with connectOne until one connects within the timeout. sendAll and recvAll
 * loop over send and recv and call waitFor, a poll wrapper, whenever the socket would block.
 * recvAll turns its timeout into one deadline for the whole read through remainingMs, while
 * sendAll gives each wait the full timeout. peerIsLoopback and isLoopbackAddress tell a local peer
 * from a remote one.
 */
#include "platform/rpc/SocketIo.h"

#include "platform/Dispatch.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vyk::rpc {

bool waitFor(int fd, short events, int timeoutMs)
{
    pollfd p{fd, events, 0};
    for (;;) {
        // An interrupted poll is retried with the same timeoutMs.
        const int r = ::poll(&p, 1, timeoutMs);
        if (r > 0)
            return true;
        if (r == 0) {
            // Set by hand because poll leaves errno alone when it returns 0; recvAll reads errno
            // to tell a timeout from an error.
            errno = ETIMEDOUT;
            return false;
        }
        if (errno != EINTR)
            return false;
    }
}

int remainingMs(std::chrono::steady_clock::time_point deadline, int timeoutMs)
{
    if (timeoutMs < 0)
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    // A deadline already past gives 0, so poll checks readiness once without waiting. For example,
    // 30 ms overdue gives 0, not -30, which poll would take as no limit.
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

namespace {

int connectOne(const addrinfo* ai, int timeoutMs)
{
    // Non-blocking so that connect returns at once with EINPROGRESS and the wait can be bounded.
    // The flag stays on, which is why sendAll and recvAll handle EAGAIN.
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
    if (fd < 0)
        return -1;
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) != 0) {
        int err = errno;
        // Once the socket is writable, SO_ERROR holds the connect result: 0 on success, otherwise
        // the reason.
        if (err == EINPROGRESS && waitFor(fd, POLLOUT, timeoutMs)) {
            socklen_t len = sizeof err;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len);
        } else if (err == EINPROGRESS) {
            // Any failed wait is reported as ETIMEDOUT.
            err = ETIMEDOUT;
        }
        if (err != 0) {
            ::close(fd);
            // errno is restored after close so that connectTcp can report the reason.
            errno = err;
            return -1;
        }
    }
    // Calls are small request/reply pairs: send them at once.
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

}  // namespace

int connectTcp(const std::string& host, int port, int timeoutMs)
{
    if (port <= 0 || port > 65535)
        throw DispatchError("Invalid port " + std::to_string(port) + " for application server " + host);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // The port goes in as a service string; AF_UNSPEC lets both IPv4 and IPv6 addresses come back.
    const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
    if (rc != 0)
        throw DispatchError("Cannot resolve application server address " + host + ": " + ::gai_strerror(rc));
    // Frees the address list on every exit, including the return from inside the loop.
    std::unique_ptr<addrinfo, decltype(&::freeaddrinfo)> list(found, ::freeaddrinfo);
    int err = 0;
    for (const addrinfo* ai = found; ai; ai = ai->ai_next) {
        // Each address gets the full timeoutMs, so three unreachable addresses can take up to
        // three times as long.
        const int fd = connectOne(ai, timeoutMs);
        if (fd >= 0)
            return fd;
        // Only the last address's error reaches the message.
        err = errno;
    }
    throw DispatchError("Cannot connect to application server " + host + ":" + std::to_string(port) + ": "
                        + std::strerror(err));
}

bool sendAll(int fd, const char* data, std::size_t size, int timeoutMs)
{
    while (size > 0) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(fd, POLLOUT, timeoutMs))
            continue;
        // A return of 0, a failed wait or any other error ends the write.
        return false;
    }
    return true;
}

bool recvAll(int fd, char* data, std::size_t size, int timeoutMs, bool* timedOut)
{
    // The time limit covers the whole read: a peer that trickles bytes must not hold the reader.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (size > 0) {
        // A return of 0 means the peer closed; it falls through to false and leaves timedOut
        // untouched.
        const ssize_t n = ::recv(fd, data, size, 0);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (waitFor(fd, POLLIN, remainingMs(deadline, timeoutMs)))
                continue;
            // The errno left by waitFor decides: ETIMEDOUT sets true, and a poll error sets false.
            if (timedOut)
                *timedOut = errno == ETIMEDOUT;
        }
        return false;
    }
    return true;
}

bool isLoopbackAddress(const sockaddr* address)
{
    if (address->sa_family == AF_INET)
        return (ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr) >> 24) == 127;
    if (address->sa_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr;
        // ::1, or an IPv4 loopback address mapped into IPv6
        return IN6_IS_ADDR_LOOPBACK(&a) || (IN6_IS_ADDR_V4MAPPED(&a) && a.s6_addr[12] == 127);
    }
    return false;
}

bool peerIsLoopback(int fd)
{
    sockaddr_storage peer{};
    socklen_t length = sizeof peer;
    // A failed getpeername counts as not loopback.
    return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0
        && isLoopbackAddress(reinterpret_cast<const sockaddr*>(&peer));
}

void closeSocket(int fd) noexcept
{
    // Negative descriptors are ignored, so closing an already closed client (fd -1) does nothing.
    if (fd >= 0)
        ::close(fd);
}

}  // namespace vyk::rpc
