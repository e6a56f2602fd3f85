/*
 * Wraps a connected socket in an OpenSSL session, for either end of the application server link.
 * Each session uses a custom BIO that reads and writes the descriptor with recv and send, and
 * every OpenSSL call runs through progress(), which polls the socket on WANT_READ or WANT_WRITE
 * until a time limit runs out. TlsContext builds the server context from a certificate chain and
 * key, or the client context from a trust file with peer verification. acceptTls and connectTls
 * then run the handshake and return a TlsSession stream; the client side also checks the
 * certificate's host names. startsTlsHandshake peeks at the first byte so a server can tell TLS
 * clients from plain ones.
 */
#include "platform/rpc/TlsStream.h"

#include "platform/Dispatch.h"
#include "platform/rpc/SocketIo.h"

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <new>
#include <stdexcept>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

namespace vyk::rpc {

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned char kHandshakeRecord = 0x16;  // TLS record content type "handshake"

// OpenSSL's oldest queued error as text (the queue is then cleared), or fallback when none.
std::string sslReason(const std::string& fallback)
{
    // Clearing discards the remaining queued errors as well, so they cannot turn up in a later
    // message.
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return fallback;
    const char* reason = ERR_reason_error_string(code);
    return reason ? reason : fallback;
}

// The socket BIO of OpenSSL writes with write(), which raises SIGPIPE on a closed connection;
// a plug-in cannot ignore that signal for its host, so the session goes through send() with
// MSG_NOSIGNAL instead.
int socketOf(BIO* bio) { return static_cast<int>(reinterpret_cast<std::intptr_t>(BIO_get_data(bio))); }

// EINTR is treated like would-block, so OpenSSL reports WANT_READ or WANT_WRITE and progress()
// retries instead of failing.
bool retryable(ssize_t n) { return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR); }

int bioWrite(BIO* bio, const char* data, int size)
{
    // Clears any retry flag left from an earlier call before this result sets it again.
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::send(socketOf(bio), data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
    if (retryable(n))
        BIO_set_retry_write(bio);
    // A 0 from recv (peer closed) or a negative value that is not retryable is passed on without a
    // retry flag, so OpenSSL takes it as a failure.
    return static_cast<int>(n);
}

int bioRead(BIO* bio, char* data, int size)
{
    BIO_clear_retry_flags(bio);
    const ssize_t n = ::recv(socketOf(bio), data, static_cast<std::size_t>(size), 0);
    if (retryable(n))
        BIO_set_retry_read(bio);
    return static_cast<int>(n);
}

// send() keeps nothing buffered in the BIO, so a flush succeeds at once; every other control
// command answers 0.
long bioControl(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

BIO_METHOD* socketMethod()
{
    // Built once on first use and shared by all sessions; it is never freed.
    static BIO_METHOD* const method = [] {
        // BIO_get_new_index gives a fresh type number, and the source/sink flag marks it as the
        // end of a BIO chain.
        BIO_METHOD* m = BIO_meth_new(BIO_get_new_index() | BIO_TYPE_SOURCE_SINK, "vyk socket");
        if (!m)
            throw std::bad_alloc();
        BIO_meth_set_write(m, bioWrite);
        BIO_meth_set_read(m, bioRead);
        BIO_meth_set_ctrl(m, bioControl);
        return m;
    }();
    return method;
}

struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};
using SslPtr = std::unique_ptr<SSL, SslFree>;

SslPtr newSession(const TlsContext& context, int fd)
{
    SslPtr ssl(SSL_new(context.native()));
    // When SSL_new fails no BIO is made; both cases throw, and the SslPtr frees a session that was
    // created.
    BIO* bio = ssl ? BIO_new(socketMethod()) : nullptr;
    if (!bio)
        throw std::bad_alloc();
    // The descriptor travels in the BIO's data pointer as an integer; socketOf converts it back.
    BIO_set_data(bio, reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
    BIO_set_init(bio, 1);
    // One BIO serves both directions; the session owns it from here and frees it with itself.
    SSL_set_bio(ssl.get(), bio, bio);
    return ssl;
}

// Repeats an OpenSSL operation until it makes progress (> 0), waiting on the socket whenever
// OpenSSL asks to, at most waitMs() each time. Returns the operation's result, or 0 when it
// failed or the time ran out (timedOut, when given, says which).
template <class Operation, class WaitMs>
int progress(SSL* ssl, int fd, Operation operation, WaitMs waitMs, bool* timedOut)
{
    for (;;) {
        // Clears the queue so SSL_get_error judges only this call.
        ERR_clear_error();
        const int r = operation();
        if (r > 0)
            return r;
        const int error = SSL_get_error(ssl, r);
        // A clean close, a protocol error or a system error leaves events at 0 and ends the loop
        // with 0.
        const short events = error == SSL_ERROR_WANT_READ ? POLLIN : error == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
        if (events == 0)
            return 0;
        // waitFor failing with errno ETIMEDOUT means the time ran out; any other errno means a
        // socket failure.
        if (!waitFor(fd, events, waitMs())) {
            if (timedOut)
                *timedOut = errno == ETIMEDOUT;
            return 0;
        }
    }
}

// Uses the steady clock, so changes to the system clock do not shorten or stretch a time limit.
Clock::time_point deadlineAfter(int timeoutMs) { return Clock::now() + std::chrono::milliseconds(timeoutMs); }

class TlsSession : public ByteStream {
public:
    TlsSession(SslPtr ssl, int fd) : ByteStream(fd), ssl_(std::move(ssl)) {}

    ~TlsSession() override
    {
        // Tells a peer that is still there that the session ends; never waits for it.
        if (!failed_)
            SSL_shutdown(ssl_.get());
    }

    // Unlike recvAll, each wait here may take the full timeoutMs, so the limit applies per stall
    // rather than to the whole send.
    bool sendAll(const char* data, std::size_t size, int timeoutMs) override
    {
        while (size > 0) {
            // SSL_write takes an int length, so anything above INT_MAX goes out in several chunks.
            const int chunk = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
            const int n = progress(
                ssl_.get(), fd(), [&] { return SSL_write(ssl_.get(), data, chunk); }, [&] { return timeoutMs; },
                nullptr);
            // On failure the rest of the data stays unsent and the session is marked failed.
            if (!succeeded(n))
                return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

    bool recvAll(char* data, std::size_t size, int timeoutMs, bool* timedOut) override
    {
        // As on a plain socket, the time limit covers the whole read.
        const auto deadline = deadlineAfter(timeoutMs);
        while (size > 0) {
            const int chunk = static_cast<int>(std::min<std::size_t>(size, INT_MAX));
            const int n = progress(
                ssl_.get(), fd(), [&] { return SSL_read(ssl_.get(), data, chunk); },
                [&] { return remainingMs(deadline, timeoutMs); }, timedOut);
            if (!succeeded(n))
                return false;
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    // After a failure the session must not be used again, not even to say goodbye.
    bool succeeded(int n)
    {
        // Once set, the flag stays set, so the destructor skips SSL_shutdown after any failure.
        failed_ = failed_ || n <= 0;
        // Discards queued errors so they do not leak into the next operation or into sslReason.
        ERR_clear_error();
        return n > 0;
    }

    SslPtr ssl_;
    bool failed_ = false;
};

SSL_CTX* newContext(const SSL_METHOD* method)
{
    SSL_CTX* ctx = SSL_CTX_new(method);
    if (!ctx)
        throw std::runtime_error("Cannot set up TLS: " + sslReason("out of memory"));
    // Both contexts refuse protocol versions older than TLS 1.2.
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    return ctx;
}

bool isIpAddress(const std::string& host)
{
    // Sized for an IPv6 address, which also holds an IPv4 one.
    unsigned char address[sizeof(in6_addr)];
    // An address literal is not sent as the server name indication in connectTls, and namesHost
    // matches it as an address.
    return ::inet_pton(AF_INET, host.c_str(), address) == 1 || ::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// True when the certificate names any host or address (subject alternative names or a common name).
bool namesAnyHost(X509* certificate)
{
    auto* names =
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate, NID_subject_alt_name, nullptr, nullptr));
    bool any = false;
    // names is null when the certificate has no subject alternative name extension; the loop is
    // then skipped.
    for (int i = 0; names && i < sk_GENERAL_NAME_num(names); ++i) {
        const int type = sk_GENERAL_NAME_value(names, i)->type;
        any = any || type == GEN_DNS || type == GEN_IPADD;
    }
    GENERAL_NAMES_free(names);
    // A common name counts as naming a host too.
    return any || X509_NAME_get_index_by_NID(X509_get_subject_name(certificate), NID_commonName, -1) >= 0;
}

bool namesHost(X509* certificate, const std::string& host)
{
    // The host is tried as an IP address first and then as a DNS name; either match is enough.
    return X509_check_ip_asc(certificate, host.c_str(), 0) == 1
        || X509_check_host(certificate, host.data(), host.size(), 0, nullptr) == 1;
}

void checkServerName(SSL* ssl, const std::string& host)
{
    X509* certificate = SSL_get0_peer_certificate(ssl);
    if (!certificate)
        throw DispatchError("Application server " + host + " presented no TLS certificate");
    // A certificate that names no host at all passes; only one made out for other names is
    // refused. Trust in the chain has already been checked during the handshake.
    if (namesAnyHost(certificate) && !namesHost(certificate, host))
        throw DispatchError("The TLS certificate of application server " + host + " is made out for another host");
}

// Runs the TLS handshake within timeoutMs in all; false when it failed or the time ran out.
bool handshake(SSL* ssl, int fd, int timeoutMs, bool* timedOut)
{
    // One deadline covers every round of the handshake, not each wait.
    const auto deadline = deadlineAfter(timeoutMs);
    return progress(
               ssl, fd, [ssl] { return SSL_do_handshake(ssl); },
               [&] { return remainingMs(deadline, timeoutMs); }, timedOut)
           > 0;
}

std::string handshakeFailure(SSL* ssl, bool timedOut, int timeoutMs)
{
    if (timedOut)
        return "no answer within " + std::to_string(timeoutMs) + " ms";
    // With peer verification on, an untrusted chain ends the handshake; the verify result tells
    // that case apart from a plain close.
    const long verified = SSL_get_verify_result(ssl);
    if (verified != X509_V_OK)
        return std::string("its certificate is not trusted (") + X509_verify_cert_error_string(verified) + ")";
    // Used when no verification error was recorded and OpenSSL queued no reason.
    return sslReason("the server closed the connection (does it serve TLS?)");
}

}  // namespace

std::shared_ptr<TlsContext> TlsContext::forServer(const std::string& certificateFile, const std::string& keyFile)
{
    // From here the context owns the SSL_CTX, so a throw below frees it through ~TlsContext.
    std::shared_ptr<TlsContext> context(new TlsContext(newContext(TLS_server_method())));
    SSL_CTX* ctx = context->native();
    // The file holds the server certificate followed by any intermediate certificates, in PEM.
    if (SSL_CTX_use_certificate_chain_file(ctx, certificateFile.c_str()) != 1)
        throw std::runtime_error("Cannot use the TLS certificate " + certificateFile + ": "
                                 + sslReason("unreadable"));
    // Also refuses a key that does not belong to the certificate ("key values mismatch").
    if (SSL_CTX_use_PrivateKey_file(ctx, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        throw std::runtime_error("Cannot use the TLS key " + keyFile + ": " + sslReason("unreadable"));
    return context;
}

std::shared_ptr<TlsContext> TlsContext::forClient(const std::string& trustFile)
{
    std::shared_ptr<TlsContext> context(new TlsContext(newContext(TLS_client_method())));
    // Only the file is used; no directory of certificates is searched.
    if (SSL_CTX_load_verify_locations(context->native(), trustFile.c_str(), nullptr) != 1)
        throw std::runtime_error("Cannot read the trusted certificate file " + trustFile + ": "
                                 + sslReason("unreadable"));
    // The handshake fails unless the server's chain leads to a certificate from the trust file.
    SSL_CTX_set_verify(context->native(), SSL_VERIFY_PEER, nullptr);
    return context;
}

TlsContext::~TlsContext() { SSL_CTX_free(ctx_); }

std::unique_ptr<ByteStream> acceptTls(const TlsContext& context, int fd, int timeoutMs, std::string* reason)
{
    SslPtr ssl = newSession(context, fd);
    // The handshake runs as the server side.
    SSL_set_accept_state(ssl.get());
    bool timedOut = false;
    if (handshake(ssl.get(), fd, timeoutMs, &timedOut))
        return std::make_unique<TlsSession>(std::move(ssl), fd);
    // A failure is reported through reason and a null result instead of an exception.
    const std::string why = timedOut ? "TLS handshake not completed in time" : sslReason("connection closed");
    if (reason)
        *reason = why;
    return nullptr;
}

std::unique_ptr<ByteStream> connectTls(const TlsContext& context, int fd, const std::string& host, int timeoutMs)
{
    SslPtr ssl = newSession(context, fd);
    SSL_set_connect_state(ssl.get());
    // Sent only for host names, never for address literals.
    if (!isIpAddress(host))
        SSL_set_tlsext_host_name(ssl.get(), host.c_str());  // lets a server with several names pick
    bool timedOut = false;
    if (!handshake(ssl.get(), fd, timeoutMs, &timedOut))
        throw DispatchError("TLS handshake with application server " + host + " failed: "
                            + handshakeFailure(ssl.get(), timedOut, timeoutMs));
    // The handshake checks only the chain, so the host name is checked here afterwards.
    checkServerName(ssl.get(), host);
    return std::make_unique<TlsSession>(std::move(ssl), fd);
}

bool startsTlsHandshake(int fd, int timeoutMs, bool* timedOut)
{
    *timedOut = false;
    // Waits up to timeoutMs for the first byte; on a time-out timedOut is set.
    if (!waitFor(fd, POLLIN, timeoutMs)) {
        *timedOut = errno == ETIMEDOUT;
        return false;
    }
    unsigned char first = 0;
    ssize_t n;
    // MSG_PEEK leaves the byte in the socket, so the handshake or the plain protocol still reads
    // it; EINTR is retried.
    do
        n = ::recv(fd, &first, 1, MSG_PEEK);
    while (n < 0 && errno == EINTR);
    // A closed connection (n == 0) or a receive error returns false with timedOut still false.
    return n == 1 && first == kHandshakeRecord;
}

}  // namespace vyk::rpc
