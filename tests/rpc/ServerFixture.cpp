/*
 * Builds a test server that always uses the shared test secret and a 1 MiB frame limit, listens on
 * a loopback port, and runs its loop on a background thread until destroyed.
 */
#include "ServerFixture.h"

#include "TestObjects.h"

namespace vyk::rpc::test {

namespace {

ServerConfig withTestDefaults(ServerConfig config)
{
    registerTestClasses();
    config.secret = kSecret;
    config.maxFrameBytes = 1 << 20;
    return config;
}

}  // namespace

TestServer::TestServer(ServerConfig config) : server_(withTestDefaults(std::move(config)))
{
    // listen() runs before the thread starts, so the port is known and accepting when the
    // constructor returns.
    port_ = server_.listen();
    thread_ = std::thread([this] { server_.run(); });
}

TestServer::~TestServer()
{
    // stop() must come first, or run() never returns and the join blocks forever.
    server_.stop();
    thread_.join();
}

std::shared_ptr<RpcClient> TestServer::connect() const { return RpcClient::connect("127.0.0.1", port_, kSecret); }

}  // namespace vyk::rpc::test
