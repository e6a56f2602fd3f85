/*
 * Runs a small HTTP/1.1 responder on a free loopback port. The constructor binds the socket and
 * starts run() on thread_, and run() accepts one connection at a time and passes each to answer().
 * answer() reads the request up to the blank line, keeps the request target, records it and looks
 * up the Reply set by serve(). mutex_ guards replies_ and requests_ because serve() and requests()
 * run on the test's thread. The header always announces the whole body, but only `sent` bytes
 * follow, or none while stall is set, so clients see truncated or hanging downloads.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace {

// Appends chunks until the header terminator arrives and returns empty on EOF or a receive error.
// The result is the text between the first two spaces, so "GET /a.zip HTTP/1.1" gives "/a.zip".
// Bytes after the header are ignored.
std::string readRequestPath(int client)
{
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return {};
        request.append(buffer, static_cast<std::size_t>(n));
    }
    const std::size_t start = request.find(' ') + 1;
    return request.substr(start, request.find(' ', start) - start);
}

// Loops because send may take only part of the data, and stops quietly on error. MSG_NOSIGNAL
// makes a write to a client that already hung up return an error instead of raising SIGPIPE in the
// test process.
void sendAll(int client, const std::string& data)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = send(client, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// Waits until the client closes its side (it gives up) or the server stops.
void waitForClose(int client, const std::atomic<bool>& stopping)
{
    char byte;
    while (!stopping) {
        pollfd p{client, POLLIN, 0};
        // The 100 ms timeout makes the loop check stopping_ again at least ten times a second. A
        // recv of 0 means the peer closed and a negative value means an error; either ends the
        // wait, while any data byte is dropped and the wait goes on.
        if (poll(&p, 1, 100) > 0 && recv(client, &byte, 1, 0) <= 0)
            return;
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    // The port stays 0 in the zeroed address, so bind takes any free port, and getsockname reads
    // back which one.
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    port_ = ntohs(address.sin_port);
    // The thread starts only after port_ is set and the listener is ready.
    thread_ = std::thread([this] { run(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    stopping_ = true;
    // Shutting down the listener makes a blocked accept fail, so run() sees stopping_ and returns
    // before join. A stalled answer notices stopping_ within one poll timeout.
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
}

void LoopbackHttpServer::serve(const std::string& path, const Reply& reply)
{
    const std::lock_guard lock(mutex_);
    // A later reply for the same path replaces the earlier one.
    replies_[path] = reply;
}

std::string LoopbackHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackHttpServer::requests() const
{
    const std::lock_guard lock(mutex_);
    // Returns a copy, so the caller can read it while the server thread keeps appending.
    return requests_;
}

void LoopbackHttpServer::run()
{
    while (!stopping_) {
        const int client = accept(listener_, nullptr, nullptr);
        // Failed accepts are retried until stopping_ is set.
        if (client < 0)
            continue;
        answer(client);
        close(client);
    }
}

void LoopbackHttpServer::answer(int client)
{
    const std::string path = readRequestPath(client);
    // Used for any path with no reply set. Its sent is npos, so the whole body goes out.
    Reply reply{404, "not found"};
    {
        const std::lock_guard lock(mutex_);
        // Every request is recorded, including an empty path when reading the request failed.
        requests_.push_back(path);
        if (const auto it = replies_.find(path); it != replies_.end())
            reply = it->second;
    }
    // The reason phrase is a fixed "X". Content-Length is the full body size even when fewer bytes
    // are sent.
    sendAll(client, "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                        std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n");
    if (reply.stall)
        return waitForClose(client, stopping_);
    // substr clips `sent` to the body length, so npos or any larger value sends the whole body.
    sendAll(client, reply.body.substr(0, reply.sent));
}
