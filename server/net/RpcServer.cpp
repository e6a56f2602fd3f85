#include "net/RpcServer.h"

#include "net/ServerSession.h"
#include "net/WorkerPool.h"
#include "platform/rpc/SocketIo.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vyk::rpc {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

struct Connection {
    Connection(int socket, std::string secret) : fd(socket), session(std::move(secret)) {}
    ~Connection() { closeSocket(fd); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd;
    std::string inbuf;              // I/O thread only
    ServerSession session;          // the worker of the current request only
    std::atomic<bool> busy{false};  // a request is being handled by a worker
    std::atomic<bool> dead{false};  // to be closed once no worker holds it
    // The I/O thread waits for the worker: a next frame is buffered or the peer has gone.
    std::atomic<bool> wantWake{false};
};

bool isLoopback(const sockaddr* sa)
{
    if (sa->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(sa);
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (sa->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(sa);
        return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
    return false;
}

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// Offset of the end of the first complete frame in buf, 0 when none is complete yet, or
// npos when the announced length is not acceptable.
std::size_t completeFrameEnd(const std::string& buf, std::size_t maxBytes)
{
    if (buf.size() < kFrameHeaderBytes)
        return 0;
    const std::uint32_t length = frameBodyLength(buf.data());
    if (length == 0 || length > maxBytes)
        return std::string::npos;
    const std::size_t end = kFrameHeaderBytes + length;
    return buf.size() >= end ? end : 0;
}

}  // namespace

std::string readSecretFile(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line))
        throw std::runtime_error("Cannot read the secret file " + path);
    const auto first = line.find_first_not_of(" \t\r");
    const auto last = line.find_last_not_of(" \t\r");
    if (first == std::string::npos)
        throw std::runtime_error("The secret file " + path + " holds no secret");
    return line.substr(first, last - first + 1);
}

struct RpcServer::Impl {
    explicit Impl(ServerConfig c) : config(std::move(c)) {}

    void acceptAll();
    bool hasFrame(const Connection& c) const { return completeFrameEnd(c.inbuf, config.maxFrameBytes) != 0; }
    bool settle(const std::shared_ptr<Connection>& c, WorkerPool& pool);
    void readFrom(Connection& c) const;
    void dispatchNext(const std::shared_ptr<Connection>& c, WorkerPool& pool);
    void serve(Connection& c, const std::string& body);
    void wake() const;

    ServerConfig config;
    int listenFd = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> connections{0};
    std::unordered_map<int, std::shared_ptr<Connection>> conns;  // I/O thread only
};

RpcServer::RpcServer(ServerConfig config) : d(std::make_unique<Impl>(std::move(config)))
{
    d->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (d->wakeFd < 0)
        fail("Cannot create the server's wake-up event");
}

RpcServer::~RpcServer()
{
    d->conns.clear();
    closeSocket(d->listenFd);
    closeSocket(d->wakeFd);
}

int RpcServer::listen()
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(d->config.port);
    const int rc = ::getaddrinfo(d->config.host.c_str(), port.c_str(), &hints, &found);
    if (rc != 0)
        throw std::runtime_error("Cannot resolve listen address " + d->config.host + ": " + ::gai_strerror(rc));
    const addrinfo ai = *found;
    sockaddr_storage addr{};
    std::memcpy(&addr, found->ai_addr, found->ai_addrlen);
    ::freeaddrinfo(found);

    if (d->config.secret.empty() && !isLoopback(reinterpret_cast<const sockaddr*>(&addr)))
        throw std::runtime_error("A secret is required to listen on " + d->config.host
                                 + " (only loopback addresses may go without one)");
    const int fd = ::socket(ai.ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        fail("Cannot create the listening socket");
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), ai.ai_addrlen) != 0
        || ::listen(fd, SOMAXCONN) != 0) {
        const int err = errno;
        ::close(fd);
        errno = err;
        fail("Cannot listen on " + d->config.host + ":" + port);
    }
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    closeSocket(d->listenFd);
    d->listenFd = fd;
    const auto* sa = reinterpret_cast<const sockaddr*>(&bound);
    return ntohs(sa->sa_family == AF_INET6 ? reinterpret_cast<const sockaddr_in6*>(sa)->sin6_port
                                           : reinterpret_cast<const sockaddr_in*>(sa)->sin_port);
}

void RpcServer::stop()
{
    d->stopping = true;
    d->wake();
}

std::size_t RpcServer::connectionCount() const { return d->connections; }

void RpcServer::Impl::wake() const
{
    const std::uint64_t one = 1;
    // Only async-signal-safe calls here: stop() may run inside a signal handler.
    [[maybe_unused]] const ssize_t n = ::write(wakeFd, &one, sizeof one);
}

void RpcServer::run()
{
    if (d->listenFd < 0)
        throw std::logic_error("RpcServer::run() before listen()");
    WorkerPool pool(d->config.workers);
    std::vector<pollfd> fds;
    std::vector<std::shared_ptr<Connection>> polled;
    while (!d->stopping) {
        fds.assign({{d->listenFd, POLLIN, 0}, {d->wakeFd, POLLIN, 0}});
        polled.clear();
        for (const auto& [fd, c] : d->conns) {
            // A busy connection is still read (so a vanished peer is seen at once), unless its
            // next frame is already buffered or it is closing.
            if (!c->dead && !(c->busy && d->hasFrame(*c))) {
                fds.push_back({fd, POLLIN, 0});
                polled.push_back(c);
            }
        }
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;  // EINTR: a signal arrived; stopping is checked by the loop
        if (fds[1].revents) {
            std::uint64_t count;
            [[maybe_unused]] const ssize_t n = ::read(d->wakeFd, &count, sizeof count);
        }
        if (d->stopping)
            break;
        if (fds[0].revents & POLLIN)
            d->acceptAll();
        for (std::size_t i = 0; i < polled.size(); ++i)
            if (fds[i + 2].revents)
                d->readFrom(*polled[i]);
        for (auto it = d->conns.begin(); it != d->conns.end();) {
            if (d->settle(it->second, pool))
                it = d->conns.erase(it);
            else
                ++it;
        }
        d->connections = d->conns.size();
    }
    // Calls in progress finish (their replies go out); then every session is released.
    pool.shutdown();
    d->conns.clear();
    d->connections = 0;
}

// Hands the connection's next frame to a worker when it is idle; returns true when it is to be
// closed. For a busy connection that has something waiting, asks its worker for a wake-up:
// in the usual request/reply rhythm nothing waits, and the worker finishes without waking us.
bool RpcServer::Impl::settle(const std::shared_ptr<Connection>& c, WorkerPool& pool)
{
    for (;;) {
        if (!c->busy) {
            if (c->dead)
                return true;
            if (!hasFrame(*c))
                return false;
            dispatchNext(c, pool);  // busy now (or dead for a bad frame header): look again
            continue;
        }
        if (!c->dead && !hasFrame(*c))
            return false;
        c->wantWake = true;
        if (c->busy)
            return false;
        c->wantWake = false;  // the worker finished in between: settle it now
    }
}

void RpcServer::Impl::acceptAll()
{
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;  // EAGAIN, or a connection that went before we took it
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        conns[fd] = std::make_shared<Connection>(fd, config.secret);
    }
}

void RpcServer::Impl::readFrom(Connection& c) const
{
    char chunk[kReadChunk];
    // Reads until a whole frame is buffered, so the buffer never holds much more than one frame.
    while (completeFrameEnd(c.inbuf, config.maxFrameBytes) == 0) {
        const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            c.inbuf.append(chunk, static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        c.dead = true;  // the peer closed or the connection failed
        return;
    }
}

void RpcServer::Impl::dispatchNext(const std::shared_ptr<Connection>& c, WorkerPool& pool)
{
    const std::size_t end = completeFrameEnd(c->inbuf, config.maxFrameBytes);
    if (end == std::string::npos) {
        c->dead = true;  // oversized or empty frame: only this connection goes
        return;
    }
    if (end == 0)
        return;
    std::string body;
    if (end == c->inbuf.size()) {
        body = std::move(c->inbuf);
        c->inbuf.clear();
        body.erase(0, kFrameHeaderBytes);
    } else {
        body.assign(c->inbuf, kFrameHeaderBytes, end - kFrameHeaderBytes);
        c->inbuf.erase(0, end);
    }
    c->busy = true;
    pool.post([this, c, body = std::move(body)] {
        serve(*c, body);
        c->busy = false;
        if (c->wantWake.exchange(false) || c->dead)
            wake();
    });
}

void RpcServer::Impl::serve(Connection& c, const std::string& body)
{
    try {
        const ServerSession::Outcome out = c.session.handle(body.data(), body.size());
        if (!out.reply.empty() && !sendAll(c.fd, out.reply.data(), out.reply.size(), config.sendTimeoutMs))
            c.dead = true;  // the client went away mid-call; nobody else is affected
        if (out.close)
            c.dead = true;
    } catch (...) {
        c.dead = true;  // even running out of memory costs only this connection
    }
}

}  // namespace vyk::rpc
