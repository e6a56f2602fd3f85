#include "net/RpcServer.h"

#include "net/ServerSession.h"
#include "platform/rpc/SocketIo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <list>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>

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

constexpr std::size_t kMaxHelloBytes = 4096;
constexpr std::size_t kFirstBodyChunk = 64 * 1024;

// Each connection has a thread that waits for its next frame, so a request wakes exactly one
// server thread, which runs the call and answers: on a loaded machine every thread hand-over
// costs more than the call itself. How many calls run at once is bounded separately.
struct Connection {
    explicit Connection(int socket) : fd(socket) {}
    ~Connection() { closeSocket(fd); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd;
    std::thread thread;
    std::atomic<bool> done{false};
};

// Bounds the calls that run at the same time to the configured number of workers.
class CallSlots {
public:
    explicit CallSlots(int slots) : free_(std::max(1, slots)) {}
    void acquire()
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [this] { return free_ > 0; });
        --free_;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            ++free_;
        }
        freed_.notify_one();
    }

private:
    std::mutex mutex_;
    std::condition_variable freed_;
    int free_;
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
    explicit Impl(ServerConfig c) : config(std::move(c)), slots(config.workers) {}

    void acceptAll();
    void serve(Connection& c);
    void reapFinished();
    void wake() const;

    ServerConfig config;
    CallSlots slots;
    int listenFd = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> connections{0};
    std::list<Connection> conns;  // run()'s thread only
};

RpcServer::RpcServer(ServerConfig config) : d(std::make_unique<Impl>(std::move(config)))
{
    d->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (d->wakeFd < 0)
        fail("Cannot create the server's wake-up event");
}

RpcServer::~RpcServer()
{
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
    while (!d->stopping) {
        pollfd fds[2] = {{d->listenFd, POLLIN, 0}, {d->wakeFd, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0)
            continue;  // EINTR: a signal arrived; stopping is checked by the loop
        if (fds[1].revents) {
            std::uint64_t count;
            [[maybe_unused]] const ssize_t n = ::read(d->wakeFd, &count, sizeof count);
        }
        d->reapFinished();
        if (!d->stopping && (fds[0].revents & POLLIN))
            d->acceptAll();
    }
    // No new requests are read; calls in progress finish and send their replies; then every
    // session is released with its connection.
    for (Connection& c : d->conns)
        ::shutdown(c.fd, SHUT_RD);
    for (Connection& c : d->conns)
        c.thread.join();
    d->conns.clear();
    d->connections = 0;
}

void RpcServer::Impl::reapFinished()
{
    for (auto it = conns.begin(); it != conns.end();) {
        if (it->done) {
            it->thread.join();
            it = conns.erase(it);
        } else {
            ++it;
        }
    }
    connections = conns.size();
}

void RpcServer::Impl::acceptAll()
{
    for (;;) {
        const int fd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors or memory: pause instead of spinning on the pending connection.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return;  // EAGAIN, or a connection that went before we took it
        }
        if (conns.size() >= config.maxConnections) {
            ::close(fd);  // full: the client sees the connection closed at once
            continue;
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        Connection& c = conns.emplace_back(fd);
        try {
            c.thread = std::thread([this, &c] {
                serve(c);
                c.done = true;
                wake();
            });
        } catch (const std::system_error&) {
            conns.pop_back();  // no thread to be had: this client is closed, the server goes on
        }
        connections = conns.size();
    }
}

namespace {

// Reads a body of the announced length, growing the buffer as the bytes arrive: a header that
// announces much and sends little must not cost that much memory.
bool receiveBody(int fd, std::string& body, std::size_t length)
{
    body.clear();
    while (body.size() < length) {
        const std::size_t have = body.size();
        const std::size_t step = std::min(length - have, std::max<std::size_t>(have, kFirstBodyChunk));
        body.resize(have + step);
        if (!recvAll(fd, body.data() + have, step, -1))
            return false;
    }
    return true;
}

}  // namespace

void RpcServer::Impl::serve(Connection& c)
{
    ServerSession session(config.secret);
    std::string body;
    char header[kFrameHeaderBytes];
    while (recvAll(c.fd, header, sizeof header, -1)) {
        const std::uint32_t length = frameBodyLength(header);
        // Until the client has authenticated, only a handshake-sized frame is accepted.
        const std::size_t limit = session.authenticated() ? config.maxFrameBytes : kMaxHelloBytes;
        if (length == 0 || length > limit)
            return;  // oversized or empty frame: only this connection goes
        if (!receiveBody(c.fd, body, length))
            return;
        ServerSession::Outcome out;
        slots.acquire();
        try {
            out = session.handle(body.data(), body.size());
        } catch (...) {
            out.close = true;  // even running out of memory costs only this connection
        }
        slots.release();
        if (!out.reply.empty() && !sendAll(c.fd, out.reply.data(), out.reply.size(), config.sendTimeoutMs))
            return;  // the client went away mid-call; nobody else is affected
        session.recycle(std::move(out.reply));
        if (out.close)
            return;
    }
}

}  // namespace vyk::rpc
