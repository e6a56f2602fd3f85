#pragma once
// Starts an application server on an ephemeral loopback port for the length of one test.

#include "net/RpcServer.h"
#include "platform/rpc/RpcClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace vyk::rpc::test {

class ServerFixture : public ::testing::Test {
protected:
    static constexpr const char* kSecret = "correct horse";

    void SetUp() override;
    void TearDown() override;
    std::shared_ptr<RpcClient> connect() const;

    ServerConfig config;
    std::unique_ptr<RpcServer> server;
    int port = 0;

private:
    std::thread thread_;
};

}  // namespace vyk::rpc::test
