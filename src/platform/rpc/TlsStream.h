#pragma once
// TLS (1.2 at least) for the application-server connection, with OpenSSL. A context holds the
// server's certificate and key or the client's trusted certificates; a session wraps one
// connected socket as a ByteStream.

#include "platform/rpc/ByteStream.h"

#include <memory>
#include <string>

using SSL_CTX = struct ssl_ctx_st;

namespace vyk::rpc {

class TlsContext {
public:
    // The server side: certificate chain and private key, both PEM files. Raises
    // std::runtime_error naming the file and OpenSSL's reason when either cannot be used.
    static std::shared_ptr<TlsContext> forServer(const std::string& certificateFile, const std::string& keyFile);
    // The client side: accepts only servers whose certificate chains to one in trustFile (PEM).
    // Raises std::runtime_error when the file holds no usable certificate.
    static std::shared_ptr<TlsContext> forClient(const std::string& trustFile);

    ~TlsContext();
    TlsContext(const TlsContext&) = delete;
    TlsContext& operator=(const TlsContext&) = delete;

    SSL_CTX* native() const { return ctx_; }

private:
    explicit TlsContext(SSL_CTX* ctx) : ctx_(ctx) {}
    SSL_CTX* ctx_;
};

// Completes the server side of the handshake within timeoutMs; nullptr when the peer fails it,
// goes away or is too slow (reason, when given, says which).
std::unique_ptr<ByteStream> acceptTls(const TlsContext& context, int fd, int timeoutMs, std::string* reason = nullptr);

// Completes the client side within timeoutMs and checks the server's certificate: it must chain
// to a trusted one and, when it names hosts or addresses, name `host`. Raises DispatchError with
// the reason otherwise.
std::unique_ptr<ByteStream> connectTls(const TlsContext& context, int fd, const std::string& host, int timeoutMs);

// True when the first byte waiting on fd opens a TLS handshake record; false when it is anything
// else or nothing arrives within timeoutMs (timedOut then set). Reads nothing.
bool startsTlsHandshake(int fd, int timeoutMs, bool* timedOut);

}  // namespace vyk::rpc
