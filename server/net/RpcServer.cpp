#include "net/RpcServer.h"

#include "net/ServerSession.h"
#include "platform/rpc/ByteStream.h"
#include "platform/rpc/SocketIo.h"
#include "platform/rpc/TlsStream.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <limits>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>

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

using Clock = std::chrono::steady_clock;

constexpr std::size_t kMaxHelloBytes = 4096;
constexpr std::size_t kFirstBodyChunk = 64 * 1024;

// Each connection has a thread that waits for its next frame, so a request wakes exactly one
// server thread, which runs the call and answers: on a loaded machine every thread hand-over
// costs more than the call itself. How many calls run at once is bounded separately.
struct Connection {
    Connection(int socket, std::string peer) : fd(socket), address(std::move(peer)) {}
    ~Connection() { closeSocket(fd); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int fd;
    std::string address;  // the client's IP address, without the port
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

// Slows down guessing the secret. The first kFreeFailures failed handshakes of an address cost
// nothing (a client with a stale secret retries); after that the address's handshakes are
// checked one at a time, `delay` apart, however many connections it opens. An address quiet for
// kForgetAfter starts afresh.
class FailedHandshakes {
public:
    explicit FailedHandshakes(int delayMs) : delay_(std::max(0, delayMs)) {}

    // When a handshake of address may be checked, reserved for it; nullopt when that is after
    // deadline (the client would be closed before its turn).
    std::optional<Clock::time_point> reserveTurn(const std::string& address, Clock::time_point deadline)
    {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        const auto found = records_.find(address);
        if (found == records_.end() || found->second.failures < kFreeFailures)
            return now;
        Record& r = found->second;
        if (now - r.lastFailure > kForgetAfter) {
            records_.erase(found);
            return now;
        }
        const auto turn = std::max(now, r.nextTurn);
        if (turn > deadline)
            return std::nullopt;
        r.nextTurn = turn + delay_;
        return turn;
    }

    void recordFailure(const std::string& address)
    {
        std::lock_guard lock(mutex_);
        const auto now = Clock::now();
        if (records_.size() >= kMaxRecords)
            forgetQuiet(now);
        Record& r = records_[address];
        if (now - r.lastFailure > kForgetAfter)
            r.failures = 0;
        ++r.failures;
        r.lastFailure = now;
    }

private:
    static constexpr int kFreeFailures = 3;
    static constexpr auto kForgetAfter = std::chrono::seconds(60);
    static constexpr std::size_t kMaxRecords = 4096;

    struct Record {
        int failures = 0;
        Clock::time_point lastFailure{};
        Clock::time_point nextTurn{};
    };

    void forgetQuiet(Clock::time_point now)
    {
        std::erase_if(records_, [&](const auto& entry) { return now - entry.second.lastFailure > kForgetAfter; });
    }

    std::mutex mutex_;
    std::chrono::milliseconds delay_;
    std::unordered_map<std::string, Record> records_;
};

std::string addressText(const sockaddr_storage& peer)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (peer.ss_family == AF_INET)
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(peer).sin_addr, text, sizeof text);
    else if (peer.ss_family == AF_INET6)
        ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr, text, sizeof text);
    return text;
}

// A deadline that many milliseconds from now; none (max) for 0.
Clock::time_point deadlineIn(int ms)
{
    return ms > 0 ? Clock::now() + std::chrono::milliseconds(ms) : Clock::time_point::max();
}

// Milliseconds left until deadline, for the socket helpers (-1: no limit).
int msUntil(Clock::time_point deadline)
{
    if (deadline == Clock::time_point::max())
        return -1;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, std::numeric_limits<int>::max()));
}

// A reply that answers no request: the server's reason for closing the connection.
std::string closingFrame(const std::string& reason)
{
    Message m;
    m.type = MsgType::Reply;
    m.value = reason;
    return encodeFrame(m);
}

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

std::shared_ptr<TlsContext> tlsContextFor(const ServerConfig& config)
{
    if (config.tlsCertificateFile.empty() != config.tlsKeyFile.empty())
        throw std::runtime_error("TLS needs both a certificate and a key file");
    if (config.tlsCertificateFile.empty())
        return nullptr;
    return TlsContext::forServer(config.tlsCertificateFile, config.tlsKeyFile);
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
    explicit Impl(ServerConfig c)
        : config(std::move(c)), tls(tlsContextFor(config)), slots(config.workers),
          failedHandshakes(config.failedHandshakeDelayMs)
    {
    }

    void acceptAll();
    bool admits(const std::string& address) const;
    void forget(const Connection& c);
    void serve(Connection& c);
    std::unique_ptr<ByteStream> openStream(const Connection& c, Clock::time_point deadline) const;
    void converse(const Connection& c, ByteStream& stream, Clock::time_point deadline);
    ServerSession::Outcome handshake(const Connection& c, ServerSession& session, const std::string& body,
                                     Clock::time_point deadline);
    ServerSession::Outcome call(ServerSession& session, const std::string& body);
    bool sleepUntil(Clock::time_point when) const;
    void reapFinished();
    void wake() const;

    ServerConfig config;
    std::shared_ptr<TlsContext> tls;  // none: plain TCP
    CallSlots slots;
    FailedHandshakes failedHandshakes;
    int listenFd = -1;
    int wakeFd = -1;
    std::atomic<bool> stopping{false};
    std::atomic<std::size_t> connections{0};
    std::list<Connection> conns;  // run()'s thread only
    std::unordered_map<std::string, std::size_t> perAddress;  // run()'s thread only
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

    if (d->config.secret.empty() && !isLoopbackAddress(reinterpret_cast<const sockaddr*>(&addr)))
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
    d->perAddress.clear();
    d->connections = 0;
}

void RpcServer::Impl::reapFinished()
{
    for (auto it = conns.begin(); it != conns.end();) {
        if (it->done) {
            it->thread.join();
            forget(*it);
            it = conns.erase(it);
        } else {
            ++it;
        }
    }
    connections = conns.size();
}

bool RpcServer::Impl::admits(const std::string& address) const
{
    if (conns.size() >= config.maxConnections)
        return false;
    const auto found = perAddress.find(address);
    return found == perAddress.end() || found->second < config.maxConnectionsPerAddress;
}

void RpcServer::Impl::forget(const Connection& c)
{
    const auto found = perAddress.find(c.address);
    if (found != perAddress.end() && --found->second == 0)
        perAddress.erase(found);
}

void RpcServer::Impl::acceptAll()
{
    for (;;) {
        sockaddr_storage peer{};
        socklen_t peerLength = sizeof peer;
        const int fd =
            ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors or memory: pause instead of spinning on the pending connection.
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return;  // EAGAIN, or a connection that went before we took it
        }
        std::string address = addressText(peer);
        if (!admits(address)) {
            ::close(fd);  // full, or this address holds its share: the client sees the connection closed at once
            continue;
        }
        const int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        ++perAddress[address];
        Connection& c = conns.emplace_back(fd, std::move(address));
        try {
            c.thread = std::thread([this, &c] {
                serve(c);
                c.done = true;
                wake();
            });
        } catch (const std::system_error&) {
            forget(c);
            conns.pop_back();  // no thread to be had: this client is closed, the server goes on
        }
        connections = conns.size();
    }
}

namespace {

enum class Received { Frame, TooLarge, Closed };

// Reads a body of the announced length, growing the buffer as the bytes arrive: a header that
// announces much and sends little must not cost that much memory.
bool receiveBody(ByteStream& stream, std::string& body, std::size_t length, Clock::time_point deadline)
{
    body.clear();
    while (body.size() < length) {
        const std::size_t have = body.size();
        const std::size_t step = std::min(length - have, std::max<std::size_t>(have, kFirstBodyChunk));
        body.resize(have + step);
        if (!stream.recvAll(body.data() + have, step, msUntil(deadline)))
            return false;
    }
    return true;
}

// Reads and drops a body too large to keep while its sender keeps sending it, so that the sender
// finishes writing and reads the refusal instead of meeting a reset connection.
void discardBody(ByteStream& stream, std::size_t length, Clock::time_point deadline)
{
    constexpr int kPauseMs = 500;  // a sender that stops for this long is not sending the body
    char chunk[16 * 1024];
    while (length > 0) {
        const std::size_t step = std::min(length, sizeof chunk);
        const int left = msUntil(deadline);
        if (!stream.recvAll(chunk, step, left < 0 ? kPauseMs : std::min(kPauseMs, left)))
            return;
        length -= step;
    }
}

// The next frame's body, whole, before deadline; TooLarge leaves its body unread.
Received receiveFrame(ByteStream& stream, std::string& body, std::size_t limit, Clock::time_point deadline)
{
    char header[kFrameHeaderBytes];
    if (!stream.recvAll(header, sizeof header, msUntil(deadline)))
        return Received::Closed;
    const std::uint32_t length = frameBodyLength(header);
    if (length == 0)
        return Received::Closed;
    if (length > limit) {
        body.assign(header, sizeof header);  // the caller reads the announced length from here
        return Received::TooLarge;
    }
    return receiveBody(stream, body, length, deadline) ? Received::Frame : Received::Closed;
}

// Reads what a client has sent so far (its first request, which is small), so that closing the
// connection after a refusal does not reset it before the client has read the refusal.
void drainWaiting(int fd)
{
    char chunk[kMaxHelloBytes + kFrameHeaderBytes];
    [[maybe_unused]] const ssize_t n = ::recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
}

}  // namespace

void RpcServer::Impl::serve(Connection& c)
{
    // The handshake deadline covers the TLS handshake and the secret together.
    const auto deadline = deadlineIn(config.handshakeTimeoutMs);
    if (const std::unique_ptr<ByteStream> stream = openStream(c, deadline))
        converse(c, *stream, deadline);
}

// The connection's channel: the socket itself, or a TLS session once its handshake is done. A
// client that speaks plain frames to a TLS server gets the reason in a plain frame.
std::unique_ptr<ByteStream> RpcServer::Impl::openStream(const Connection& c, Clock::time_point deadline) const
{
    if (!tls)
        return plainStream(c.fd);
    bool timedOut = false;
    if (startsTlsHandshake(c.fd, msUntil(deadline), &timedOut))
        return acceptTls(*tls, c.fd, msUntil(deadline));
    if (!timedOut) {
        drainWaiting(c.fd);
        const std::string refusal = closingFrame("This application server accepts only TLS connections;"
                                                 " configure the client to trust its certificate");
        sendAll(c.fd, refusal.data(), refusal.size(), config.sendTimeoutMs);
    }
    return nullptr;
}

void RpcServer::Impl::converse(const Connection& c, ByteStream& stream, Clock::time_point deadline)
{
    ServerSession session(config.secret, config.maxFrameElements);
    std::string body;
    for (;;) {
        // Until the client has authenticated, only a handshake-sized frame is accepted.
        const bool authenticated = session.authenticated();
        const Received got = receiveFrame(stream, body, authenticated ? config.maxFrameBytes : kMaxHelloBytes, deadline);
        if (got == Received::TooLarge && authenticated) {
            const std::uint32_t length = frameBodyLength(body.data());
            const std::string refusal = closingFrame("Request of " + std::to_string(length)
                                                     + " bytes is larger than the server's limit of "
                                                     + std::to_string(config.maxFrameBytes) + " bytes");
            stream.sendAll(refusal.data(), refusal.size(), config.sendTimeoutMs);
            discardBody(stream, length, deadline);
        }
        if (got != Received::Frame)
            return;  // only this connection goes
        ServerSession::Outcome out = authenticated ? call(session, body) : handshake(c, session, body, deadline);
        if (!out.reply.empty() && !stream.sendAll(out.reply.data(), out.reply.size(), config.sendTimeoutMs))
            return;  // the client went away mid-call; nobody else is affected
        session.recycle(std::move(out.reply));
        if (out.close)
            return;
        if (body.capacity() > kFirstBodyChunk)
            std::string().swap(body);  // an idle connection keeps no large request buffer
        deadline = deadlineIn(config.idleTimeoutMs);
    }
}

// Handshakes do not take a call slot: clients can still authenticate while every worker is busy.
ServerSession::Outcome RpcServer::Impl::handshake(const Connection& c, ServerSession& session, const std::string& body,
                                                  Clock::time_point deadline)
{
    const auto turn = failedHandshakes.reserveTurn(c.address, deadline);
    if (!turn)
        return {closingFrame("Too many failed handshakes from this address; try again later"), true};
    if (!sleepUntil(*turn))
        return {{}, true};
    ServerSession::Outcome out = session.handle(body.data(), body.size());
    if (out.refusedSecret)
        failedHandshakes.recordFailure(c.address);
    return out;
}

ServerSession::Outcome RpcServer::Impl::call(ServerSession& session, const std::string& body)
{
    ServerSession::Outcome out;
    slots.acquire();
    try {
        out = session.handle(body.data(), body.size());
    } catch (...) {
        out.close = true;  // even running out of memory costs only this connection
    }
    slots.release();
    return out;
}

// False when the server stops first.
bool RpcServer::Impl::sleepUntil(Clock::time_point when) const
{
    while (!stopping && Clock::now() < when)
        std::this_thread::sleep_for(std::min<Clock::duration>(when - Clock::now(), std::chrono::milliseconds(50)));
    return !stopping;
}

}  // namespace vyk::rpc
