#pragma once
// Starts an application server on an ephemeral loopback port for the length of one test.

#include "net/RpcServer.h"
#include "platform/rpc/RpcClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace vyk::rpc::test {

inline constexpr const char* kSecret = "correct horse";

// Waits (bounded) until cond holds; the server reacts on its own thread.
template <typename Cond>
bool eventually(Cond cond)
{
    for (int i = 0; i < 400; ++i) {
        if (cond())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return cond();
}

// A server running on its own thread; registers the test classes.
class TestServer {
public:
    explicit TestServer(ServerConfig config = {});
    ~TestServer();

    std::shared_ptr<RpcClient> connect() const;
    int port() const { return port_; }
    RpcServer& server() { return server_; }

private:
    RpcServer server_;
    int port_ = 0;
    std::thread thread_;
};

class ServerFixture : public ::testing::Test {
protected:
    std::shared_ptr<RpcClient> connect() const { return running.connect(); }

    TestServer running;
    RpcServer* server = &running.server();
    const int port = running.port();
};

}  // namespace vyk::rpc::test
