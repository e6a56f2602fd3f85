/*
 * Supplies the plain-socket ByteStream. PlainStream forwards each send and receive, with its time
 * limit and timeout flag, to the socket helpers on the descriptor it was built with, and
 * plainStream returns it boxed.
 */
#include "platform/rpc/ByteStream.h"

#include "platform/rpc/SocketIo.h"

namespace vyk::rpc {

namespace {

class PlainStream : public ByteStream {
public:
    explicit PlainStream(int fd) : ByteStream(fd) {}

    bool sendAll(const char* data, std::size_t size, int timeoutMs) override
    {
        return rpc::sendAll(fd(), data, size, timeoutMs);
    }

    bool recvAll(char* data, std::size_t size, int timeoutMs, bool* timedOut) override
    {
        return rpc::recvAll(fd(), data, size, timeoutMs, timedOut);
    }
};

}  // namespace

std::unique_ptr<ByteStream> plainStream(int fd) { return std::make_unique<PlainStream>(fd); }

}  // namespace vyk::rpc
