#pragma once
// The application server's network transport: accepts TCP clients, checks the protocol version
// and the shared secret, keeps one session of server objects per connection and runs at most
// `workers` calls at a time. The program (vyappserver) owns signal handling and calls stop().

#include <cstddef>
#include <memory>
#include <string>

namespace vyk::rpc {

struct ServerConfig {
    std::string host = "127.0.0.1";  // loopback unless told otherwise
    int port = 0;                     // 0: an ephemeral port, reported by listen()
    // Clients must present this secret before any call. An empty secret is accepted only on a
    // loopback address (listen() refuses otherwise).
    std::string secret;
    int workers = 4;                  // calls that run at the same time; handshakes do not count
    std::size_t maxConnections = 512;  // further clients are closed at once
    // One address holds at most this many connections, so that one host cannot take them all.
    std::size_t maxConnectionsPerAddress = 64;
    // A client must complete the handshake this soon after connecting, or it is closed.
    int handshakeTimeoutMs = 5000;
    // An authenticated client must send its next whole request within this time after the last
    // reply, or it is closed (0: no limit).
    int idleTimeoutMs = 30 * 60 * 1000;
    // A larger request is answered with an error and closes its connection. Requests carry
    // statements, keys and stored layouts; rows only travel in replies.
    std::size_t maxFrameBytes = 8u * 1024u * 1024u;
    // A request holding more values than this (arrays and their elements) is refused the same
    // way before it is decoded: decoded, every value costs tens of bytes whatever its size.
    std::size_t maxFrameElements = 1000000;
    int sendTimeoutMs = 30000;  // a client that does not read its reply for this long is dropped
    // After three failed handshakes from one address, its further handshakes are taken one at a
    // time, this far apart, until it has been quiet for a minute.
    int failedHandshakeDelayMs = 1000;
    // PEM files of the server's certificate (chain) and private key. Given, every client must
    // speak TLS (1.2 at least); a plain client is told so and closed. Both or neither.
    std::string tlsCertificateFile;
    std::string tlsKeyFile;
};

// The shared secret kept in a file (vyappserver --secret-file): the first line without surrounding
// blanks. Raises std::runtime_error when the file cannot be read or holds no secret.
std::string readSecretFile(const std::string& path);

class RpcServer {
public:
    // Raises std::runtime_error when the TLS certificate or key cannot be used.
    explicit RpcServer(ServerConfig config);
    ~RpcServer();
    RpcServer(const RpcServer&) = delete;
    RpcServer& operator=(const RpcServer&) = delete;

    // Binds and listens; returns the bound port. Raises std::runtime_error on failure.
    int listen();
    // Serves until stop(); then closes every connection, finishes the calls in progress and
    // releases all sessions. listen() must have succeeded.
    void run();
    // Asks run() to return. Thread-safe and async-signal-safe (writes to an eventfd).
    void stop();

    // Connections currently open (for tests and monitoring).
    std::size_t connectionCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace vyk::rpc
