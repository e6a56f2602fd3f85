#pragma once
// A client speaking raw frames to a test server, to send what RpcClient never would.

#include "platform/rpc/SocketIo.h"
#include "platform/rpc/WireFormat.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

namespace vyk::rpc::test {

class RawClient {
public:
    explicit RawClient(int port) : fd_(connectTcp("127.0.0.1", port, 2000)) {}
    // Connects from another loopback address, as a second host would.
    RawClient(int port, const char* from) : fd_(connectFrom(from, port)) {}
    ~RawClient() { closeSocket(fd_); }

    void send(const std::string& bytes) { ASSERT_TRUE(sendAll(fd_, bytes.data(), bytes.size(), 2000)); }
    void send(const Message& m) { send(encodeFrame(m)); }
    // Sends without asserting: the server may have closed the connection already.
    bool trySend(const std::string& bytes) { return sendAll(fd_, bytes.data(), bytes.size(), 2000); }

    enum class Outcome { Replied, Closed, Silent };
    // Reads frames until the reply to request id; Closed when the server closes the connection
    // first, Silent when nothing comes for five seconds.
    Outcome awaitReply(std::uint64_t id)
    {
        for (;;) {
            char header[kFrameHeaderBytes];
            bool timedOut = false;
            if (!recvAll(fd_, header, sizeof header, 5000, &timedOut))
                return timedOut ? Outcome::Silent : Outcome::Closed;
            std::string body(frameBodyLength(header), '\0');
            if (!recvAll(fd_, body.data(), body.size(), 5000, &timedOut))
                return timedOut ? Outcome::Silent : Outcome::Closed;
            if (decodeBody(body.data(), body.size(), &ignored_).id == id)
                return Outcome::Replied;
        }
    }

    // The next reply, or nullopt when the server closed the connection.
    std::optional<Message> receive()
    {
        char header[kFrameHeaderBytes];
        if (!recvAll(fd_, header, sizeof header, 5000))
            return std::nullopt;
        std::string body(frameBodyLength(header), '\0');
        if (!recvAll(fd_, body.data(), body.size(), 5000))
            return std::nullopt;
        return decodeBody(body.data(), body.size(), &ignored_);
    }

    // True when the server closes the connection (end of stream or reset) within a few
    // seconds, after at most the frame that says why; false when nothing happens.
    bool closedByServer()
    {
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5000) != 1)
                return false;
            char chunk[256];
            if (::recv(fd_, chunk, sizeof chunk, 0) <= 0)
                return true;
        }
    }

    void hello(const std::string& secret, std::uint32_t version = kProtocolVersion)
    {
        Message m;
        m.type = MsgType::Hello;
        m.id = 1;
        m.version = version;
        m.text = secret;
        send(m);
    }

    // Drops the connection with a reset, as a killed process does.
    void kill()
    {
        const linger hard{1, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        closeSocket(fd_);
        fd_ = -1;
    }

private:
    static int connectFrom(const char* from, int port)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &addr.sin_addr);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        return fd;
    }

    struct IgnoreHandles : HandleTable {
        std::uint64_t handleOf(const DispatchPtr&) override { return 0; }
        DispatchPtr objectOf(std::uint64_t, const std::string&) override { return nullptr; }
    } ignored_;
    int fd_;
};

}  // namespace vyk::rpc::test
