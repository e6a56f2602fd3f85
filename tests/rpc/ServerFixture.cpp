#include "ServerFixture.h"

#include "TestObjects.h"

namespace vyk::rpc::test {

void ServerFixture::SetUp()
{
    registerTestClasses();
    config.secret = kSecret;
    config.maxFrameBytes = 1 << 20;
    server = std::make_unique<RpcServer>(config);
    port = server->listen();
    thread_ = std::thread([this] { server->run(); });
}

void ServerFixture::TearDown()
{
    server->stop();
    thread_.join();
}

std::shared_ptr<RpcClient> ServerFixture::connect() const { return RpcClient::connect("127.0.0.1", port, kSecret); }

}  // namespace vyk::rpc::test
