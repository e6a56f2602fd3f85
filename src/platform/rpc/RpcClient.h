#pragma once
// One authenticated connection to an application server. Calls are synchronous and
// serialised (one request in flight); server objects appear as RemoteDispatch proxies that
// keep the connection alive and release their object when they go.

#include "platform/Dispatch.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace vyk::rpc {

class ByteStream;
struct Message;
class HandleTable;

class RpcClient : public std::enable_shared_from_this<RpcClient> {
public:
    struct Options {
        int connectTimeoutMs = 10000;
        // A call not answered within this time fails and closes the connection (-1: no limit).
        // Above the server's statement time limit, so that a slow statement reports its own error.
        int callTimeoutMs = 120000;
        std::size_t maxFrameBytes = std::size_t(1) << 30;
        // A PEM file of trusted certificates. When set, the connection uses TLS and goes on only
        // with a server whose certificate chains to one of them and names this host, if it names any.
        std::string tlsTrustFile;
        // Without TLS a secret goes only to a loopback peer, unless this allows it in clear text.
        bool allowPlainSecret = false;
    };

    // Connects (over TLS when options name a trust file), sends the protocol version and the
    // secret; raises DispatchError with the server's message when it refuses, and before sending
    // anything when the secret would travel in clear text beyond loopback.
    static std::shared_ptr<RpcClient> connect(const std::string& host, int port, const std::string& secret);
    static std::shared_ptr<RpcClient> connect(const std::string& host, int port, const std::string& secret,
                                              const Options& options);
    ~RpcClient();
    RpcClient(const RpcClient&) = delete;
    RpcClient& operator=(const RpcClient&) = delete;

    // Creates the server object registered under progId in this connection's session.
    DispatchPtr createObject(std::string_view progId);

    // Calls a member of a server object; by-reference arguments come back into args.
    // Raises DispatchError with the server's message when the call fails there.
    Variant invoke(std::uint64_t handle, std::string_view name, InvokeKind kind, std::vector<Variant>& args);

    // Tells the server that one proxy of the object is gone. Never raises.
    void release(std::uint64_t handle) noexcept;

    void close() noexcept;
    bool isConnected() const;

private:
    RpcClient(int fd, std::unique_ptr<ByteStream> stream, Options options);
    class Handles;
    // Numbers and sends a request, waits for its reply and decodes it outside the lock (decoding
    // may drop proxies, whose release sends). Raises DispatchError when the connection fails;
    // a refused call comes back as a reply with ok false.
    Message exchange(Message& request, HandleTable* handles, int replyTimeoutMs);
    std::string roundTrip(const std::string& frame, int replyTimeoutMs);
    void closeLocked() noexcept;

    Options options_;
    mutable std::mutex mutex_;
    int fd_ = -1;
    std::unique_ptr<ByteStream> stream_;  // plain or TLS, over fd_
    std::uint64_t nextId_ = 1;
    std::string spare_;  // a received frame's buffer, kept for the next reply
};

// The environment over the TLS settings of options: VYK_APPSERVER_TRUST names the trusted
// certificate file, VYK_APPSERVER_ALLOW_PLAIN (1, y, yes or true) allows a secret in clear text.
RpcClient::Options withTlsEnvironment(RpcClient::Options options);

// A server object seen from the client: every member call goes over the connection.
class RemoteDispatch : public Dispatch {
public:
    RemoteDispatch(std::shared_ptr<RpcClient> client, std::uint64_t handle, std::string className);
    ~RemoteDispatch() override;

    Variant invoke(std::string_view name, InvokeKind kind, std::vector<Variant>& args) override;
    std::string className() const override;

    std::uint64_t handle() const { return handle_; }
    const RpcClient* client() const { return client_.get(); }

private:
    std::shared_ptr<RpcClient> client_;
    std::uint64_t handle_;
    std::string className_;
};

}  // namespace vyk::rpc
