/*
 * Implements the client side of the application-server protocol. connect opens a TCP socket, lets
 * openStream pick a TLS or plain ByteStream, and sends a Hello with the version and secret through
 * exchange. createObject and invoke also go through exchange, which numbers the request, has
 * roundTrip send it and read the reply under the mutex, decodes outside the lock and checks the
 * reply id. Handles turns proxies into handles and handles into proxies during encoding and
 * decoding, and each RemoteDispatch keeps its client alive and sends Release when destroyed. A
 * transport or protocol failure closes the connection, and roundTrip then refuses further calls.
 */
#include "platform/rpc/RpcClient.h"

#include "platform/rpc/ByteStream.h"
#include "platform/rpc/SocketIo.h"
#include "platform/rpc/TlsStream.h"
#include "platform/rpc/WireFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace vyk::rpc {

// On the client, handles become proxies, and only proxies of this connection may be sent.
class RpcClient::Handles : public HandleTable {
public:
    explicit Handles(RpcClient& client) : client_(client) {}

    // Checks with dynamic_cast and by comparing the proxy's client pointer with this client's
    // address; a local object or a proxy of another connection raises DispatchError naming its
    // class.
    std::uint64_t handleOf(const DispatchPtr& object) override
    {
        const auto* remote = dynamic_cast<const RemoteDispatch*>(object.get());
        if (!remote || remote->client() != &client_)
            throw DispatchError("Object " + object->className()
                                + " does not belong to this application server connection");
        return remote->handle();
    }

    DispatchPtr objectOf(std::uint64_t handle, const std::string& className) override
    {
        // Each incoming handle gets a fresh proxy. shared_from_this works because connect builds
        // every client inside a shared_ptr, and the proxy's pointer keeps the connection alive as
        // long as the proxy lives.
        return std::make_shared<RemoteDispatch>(client_.shared_from_this(), handle, className);
    }

private:
    // A reference, not ownership: a Handles lives on the stack for the length of one createObject
    // or invoke call.
    RpcClient& client_;
};

namespace {

// The channel for the handshake: TLS when the options trust a certificate; otherwise the plain
// socket, which must not carry a secret beyond this machine unless the options allow that.
std::unique_ptr<ByteStream> openStream(int fd, const std::string& host, int port, const std::string& secret,
                                       const RpcClient::Options& options)
{
    // A TlsContext failure arrives as runtime_error and is raised again as DispatchError, so
    // callers of connect see one error type.
    if (!options.tlsTrustFile.empty()) {
        std::shared_ptr<TlsContext> context;
        try {
            context = TlsContext::forClient(options.tlsTrustFile);
        } catch (const std::runtime_error& e) {
            throw DispatchError(e.what());
        }
        // The TLS handshake gets the connect timeout, so a server that stalls there fails like one
        // that stalls on connect.
        return connectTls(*context, fd, host, options.connectTimeoutMs);
    }
    // Checked before any byte is sent. An empty secret, an explicit allowance or a loopback peer
    // each lets the plain socket through.
    if (!secret.empty() && !options.allowPlainSecret && !peerIsLoopback(fd))
        throw DispatchError("Refusing to send the secret in clear text to application server " + host + ":"
                            + std::to_string(port)
                            + "; trust its TLS certificate, or allow plain connections explicitly");
    return plainStream(fd);
}

}  // namespace

RpcClient::RpcClient(int fd, std::unique_ptr<ByteStream> stream, Options options)
    : options_(std::move(options)), fd_(fd), stream_(std::move(stream))
{
}

RpcClient::~RpcClient() { close(); }

std::shared_ptr<RpcClient> RpcClient::connect(const std::string& host, int port, const std::string& secret)
{
    return connect(host, port, secret, Options{});
}

std::shared_ptr<RpcClient> RpcClient::connect(const std::string& host, int port, const std::string& secret,
                                              const Options& options)
{
    // connectTcp raises on its own failures; from here on the descriptor must be closed on every
    // error path until a client owns it.
    const int fd = connectTcp(host, port, options.connectTimeoutMs);
    std::unique_ptr<ByteStream> stream;
    try {
        stream = openStream(fd, host, port, secret, options);
    } catch (...) {
        closeSocket(fd);
        throw;
    }
    // Built with new because the constructor is private. From here on the client owns fd and
    // closes it in close or in its destructor.
    std::shared_ptr<RpcClient> client(new RpcClient(fd, std::move(stream), options));
    Message hello;
    hello.type = MsgType::Hello;
    hello.version = kProtocolVersion;
    hello.text = secret;
    // A server that accepts but does not answer the handshake counts as unreachable.
    const Message reply = client->exchange(hello, nullptr, options.connectTimeoutMs);
    if (!reply.ok) {
        client->close();
        // The refusal text from the server travels as the reply's value.
        throw DispatchError(reply.value.toString());
    }
    return client;
}

Message RpcClient::exchange(Message& request, HandleTable* handles, int replyTimeoutMs)
{
    {
        std::lock_guard lock(mutex_);
        // Ids start at 1 and only grow, so a real request never carries the id 0 that is checked
        // below for a refusal of the whole request.
        request.id = nextId_++;
    }
    // roundTrip holds the lock across both send and receive, so requests from several threads go
    // one at a time and each thread reads the reply to its own request.
    std::string body = roundTrip(encodeFrame(request, handles), replyTimeoutMs);
    Message reply;
    try {
        // Runs unlocked: decoding may drop proxies, and a dropped proxy calls release, which takes
        // the same non-recursive mutex.
        reply = decodeBody(body.data(), body.size(), handles);
    } catch (const ProtocolError& e) {
        // A reply that does not decode leaves the stream at an unknown position, so the connection
        // cannot go on.
        close();
        throw DispatchError(e.what());
    }
    {
        std::lock_guard lock(mutex_);
        // Keeps whichever buffer is larger, so spare_ grows toward the largest reply seen and a
        // small reply never replaces it.
        if (body.capacity() > spare_.capacity())
            spare_ = std::move(body);
    }
    if (reply.type == MsgType::Reply && reply.id == 0 && !reply.ok) {
        // The server refused the request as a whole (too large, malformed) and closes.
        close();
        throw DispatchError(reply.value.toString());
    }
    // Any other type or id means the stream is out of step with the requests. Closing keeps later
    // replies from being matched to the wrong call.
    if (reply.type != MsgType::Reply || reply.id != request.id) {
        close();
        throw DispatchError("Application server answered out of order");
    }
    return reply;
}

std::string RpcClient::roundTrip(const std::string& frame, int replyTimeoutMs)
{
    std::lock_guard lock(mutex_);
    // After a close, fd_ is -1 and stream_ is null; this check keeps every call away from the
    // dropped stream.
    if (fd_ < 0)
        throw DispatchError("Not connected to the application server");
    // Sending waits at most the connect timeout each time the socket is full; only the reply wait
    // uses replyTimeoutMs.
    if (!stream_->sendAll(frame.data(), frame.size(), options_.connectTimeoutMs)) {
        closeLocked();
        throw DispatchError("Connection to the application server lost while sending");
    }
    char header[kFrameHeaderBytes];
    // The buffer of an earlier reply is reused: large replies then cost no fresh pages.
    std::string body = std::move(spare_);
    // clear keeps the capacity that the moved buffer brought along, so the resize below reuses its
    // memory.
    body.clear();
    // Starts false because recvAll writes it only when a wait fails; end of stream or another
    // error leaves it false.
    bool timedOut = false;
    if (stream_->recvAll(header, sizeof header, replyTimeoutMs, &timedOut)) {
        const std::uint32_t length = frameBodyLength(header);
        // Checked before the resize, so a corrupt length cannot allocate more than maxFrameBytes
        // (1 GiB by default).
        if (length > options_.maxFrameBytes) {
            closeLocked();
            throw DispatchError("Reply of the application server is too large");
        }
        body.resize(length);
        if (stream_->recvAll(body.data(), length, replyTimeoutMs, &timedOut))
            return body;
    }
    // A failed header read and a failed body read both end here; a partly read frame leaves the
    // stream unusable.
    closeLocked();
    if (timedOut)
        throw DispatchError("The application server did not answer within " + std::to_string(replyTimeoutMs) + " ms");
    throw DispatchError("Connection to the application server lost");
}

DispatchPtr RpcClient::createObject(std::string_view progId)
{
    // A local table, so the handles in the reply become proxies of this client.
    Handles handles(*this);
    Message request;
    request.type = MsgType::Create;
    request.text = std::string(progId);
    Message reply = exchange(request, &handles, options_.callTimeoutMs);
    if (!reply.ok)
        throw DispatchError(reply.value.toString());
    return reply.value.toDispatch();
}

Variant RpcClient::invoke(std::uint64_t handle, std::string_view name, InvokeKind kind, std::vector<Variant>& args)
{
    Handles handles(*this);
    Message request;
    request.type = MsgType::Invoke;
    request.handle = handle;
    request.text = std::string(name);
    request.kind = kind;
    // Copied, not moved, because the caller's vector is written back only when the reply matches
    // it in length.
    request.args = args;
    Message reply = exchange(request, &handles, options_.callTimeoutMs);
    if (!reply.ok)
        throw DispatchError(reply.value.toString());
    // A reply carrying a different number of arguments leaves the caller's args as they were.
    if (reply.args.size() == args.size())
        args = std::move(reply.args);
    return std::move(reply.value);
}

void RpcClient::release(std::uint64_t handle) noexcept
{
    try {
        Message request;
        request.type = MsgType::Release;
        request.handle = handle;
        // Encoded before taking the lock. Release is sent one way: nothing is read back, so the
        // request/reply pairing of exchange is not involved.
        const std::string frame = encodeFrame(request);
        std::lock_guard lock(mutex_);
        // A failed send closes the connection; later calls then raise "Not connected".
        if (fd_ >= 0 && !stream_->sendAll(frame.data(), frame.size(), options_.connectTimeoutMs))
            closeLocked();
    } catch (...) {
        // A proxy going away must never fail; the server frees the session when we disconnect.
    }
}

void RpcClient::close() noexcept
{
    std::lock_guard lock(mutex_);
    closeLocked();
}

void RpcClient::closeLocked() noexcept
{
    // The stream goes first because it works over fd_. Calling this again is harmless: reset on
    // null does nothing, and closeSocket ignores -1.
    stream_.reset();
    closeSocket(fd_);
    fd_ = -1;
}

bool RpcClient::isConnected() const
{
    std::lock_guard lock(mutex_);
    return fd_ >= 0;
}

namespace {

bool isYes(std::string text)
{
    // Lower-cased first, so "YES" or "True" count. Any other value, including an empty one, means
    // no.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "1" || text == "y" || text == "yes" || text == "true";
}

}  // namespace

RpcClient::Options withTlsEnvironment(RpcClient::Options options)
{
    // An empty trust variable is ignored and keeps whatever the options already had.
    if (const char* trustFile = std::getenv("VYK_APPSERVER_TRUST"); trustFile && *trustFile)
        options.tlsTrustFile = trustFile;
    // When set, the variable overrides the option both ways: "no" turns off an allowance the
    // options gave.
    if (const char* allow = std::getenv("VYK_APPSERVER_ALLOW_PLAIN"))
        options.allowPlainSecret = isYes(allow);
    return options;
}

RemoteDispatch::RemoteDispatch(std::shared_ptr<RpcClient> client, std::uint64_t handle, std::string className)
    : client_(std::move(client)), handle_(handle), className_(std::move(className))
{
}

// Each proxy sends its own Release. The client stays alive through this call because the proxy
// still holds it.
RemoteDispatch::~RemoteDispatch() { client_->release(handle_); }

Variant RemoteDispatch::invoke(std::string_view name, InvokeKind kind, std::vector<Variant>& args)
{
    return client_->invoke(handle_, name, kind, args);
}

std::string RemoteDispatch::className() const { return className_; }

}  // namespace vyk::rpc
