#pragma once
// Small blocking helpers over POSIX TCP sockets, shared by the client and the server.

#include <chrono>
#include <cstddef>
#include <string>

struct sockaddr;

namespace vyk::rpc {

// Connects to host:port within timeoutMs; returns the socket. Raises DispatchError on failure.
int connectTcp(const std::string& host, int port, int timeoutMs);

// Writes all bytes, waiting at most timeoutMs for the peer to accept more each time.
// Returns false when the peer is gone or too slow. Never raises SIGPIPE.
bool sendAll(int fd, const char* data, std::size_t size, int timeoutMs);

// Reads exactly size bytes within timeoutMs in all (timeoutMs < 0: no limit); false on end of
// stream, error or timeout; timedOut (when given) is set when the time ran out.
bool recvAll(int fd, char* data, std::size_t size, int timeoutMs, bool* timedOut = nullptr);

// Waits until fd is ready for events (POLLIN, POLLOUT) within timeoutMs (< 0: no limit); false
// with errno ETIMEDOUT when the time ran out.
bool waitFor(int fd, short events, int timeoutMs);

// Milliseconds left until deadline for poll(); -1 (no limit) when timeoutMs is negative.
int remainingMs(std::chrono::steady_clock::time_point deadline, int timeoutMs);

// True for a loopback address: 127.0.0.0/8, ::1, or 127.0.0.0/8 mapped into IPv6.
bool isLoopbackAddress(const sockaddr* address);
// True when the connected peer of fd has a loopback address.
bool peerIsLoopback(int fd);

void closeSocket(int fd) noexcept;

}  // namespace vyk::rpc
