#pragma once
// The byte channel under the frame code: a plain TCP socket or a TLS session over one. Both keep
// the time limits of the socket helpers, so handshake deadlines, idle timeouts and call timeouts
// hold whichever channel a connection uses. The socket itself belongs to the caller.

#include <cstddef>
#include <memory>
#include <string>

namespace vyk::rpc {

class ByteStream {
public:
    virtual ~ByteStream() = default;
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    // Writes all bytes, waiting at most timeoutMs for the peer each time; false when it is gone
    // or too slow.
    virtual bool sendAll(const char* data, std::size_t size, int timeoutMs) = 0;
    // Reads exactly size bytes within timeoutMs in all (< 0: no limit); timedOut (when given) is
    // set when the time ran out.
    virtual bool recvAll(char* data, std::size_t size, int timeoutMs, bool* timedOut = nullptr) = 0;

    int fd() const { return fd_; }

protected:
    explicit ByteStream(int fd) : fd_(fd) {}

private:
    int fd_;
};

// The socket as it is.
std::unique_ptr<ByteStream> plainStream(int fd);

}  // namespace vyk::rpc
