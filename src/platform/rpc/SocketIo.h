#pragma once
// Small blocking helpers over POSIX TCP sockets, shared by the client and the server.

#include <cstddef>
#include <string>

namespace vyk::rpc {

// Connects to host:port within timeoutMs; returns the socket. Raises DispatchError on failure.
int connectTcp(const std::string& host, int port, int timeoutMs);

// Writes all bytes, waiting at most timeoutMs for the peer to accept more each time.
// Returns false when the peer is gone or too slow. Never raises SIGPIPE.
bool sendAll(int fd, const char* data, std::size_t size, int timeoutMs);

// Reads exactly size bytes within timeoutMs in all (timeoutMs < 0: no limit); false on end of
// stream, error or timeout; timedOut (when given) is set when the time ran out.
bool recvAll(int fd, char* data, std::size_t size, int timeoutMs, bool* timedOut = nullptr);

void closeSocket(int fd) noexcept;

}  // namespace vyk::rpc
