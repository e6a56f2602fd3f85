#pragma once
// A tiny HTTP server on 127.0.0.1 for the download tests: answers each GET with the reply set
// for its path (404 for any other path) and records the paths asked for. One connection at a
// time, on its own thread.

#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        // Bytes of the body really sent before the connection is closed (the header announces
        // the whole body): fewer makes a broken download.
        std::size_t sent = std::string::npos;
        // Send the header, then nothing until the client gives up.
        bool stall = false;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    void serve(const std::string& path, const Reply& reply);
    std::string url(const std::string& path) const;
    std::vector<std::string> requests() const;

private:
    void run();
    void answer(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, Reply> replies_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
