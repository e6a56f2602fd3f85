#pragma once
// An application server on an ephemeral loopback port, serving on its own thread for the
// lifetime of the object; the benchmarks connect to `port` with `secret`.

#include "net/RpcServer.h"

#include <memory>
#include <string>
#include <thread>

struct BenchServer {
    explicit BenchServer(std::string secret, vyk::rpc::ServerConfig config = {})
    {
        config.secret = std::move(secret);
        server = std::make_unique<vyk::rpc::RpcServer>(config);
        port = server->listen();
        thread = std::thread([this] { server->run(); });
    }
    ~BenchServer()
    {
        server->stop();
        thread.join();
    }
    BenchServer(const BenchServer&) = delete;
    BenchServer& operator=(const BenchServer&) = delete;

    std::unique_ptr<vyk::rpc::RpcServer> server;
    int port = 0;
    std::thread thread;
};
