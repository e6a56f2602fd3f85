/*
 * Turns the address, port, server name and secret settings into a live application server object.
 * setConnected(true) opens an RPC client and creates the named object through it, while
 * setLocalServer installs an in-process object instead. Either way the object is wrapped by
 * TraceStatements before it goes into server_, which appServer hands out. Disconnecting releases
 * that object before it closes the client.
 */
#include "platform/rpc/TSocketConnection.h"

#include "platform/Dispatch.h"
#include "platform/rpc/RpcClient.h"
#include "platform/rpc/StatementTrace.h"

#include <cstdlib>

namespace vyk {

TSocketConnection::TSocketConnection(QObject* owner) : QObject(owner)
{
    // Read once, at construction; setSecret replaces it afterwards.
    if (const char* secret = std::getenv(kSecretVariable))
        secret_ = secret;
}

TSocketConnection::~TSocketConnection() { setConnected(false); }

bool TSocketConnection::connected() const { return client_ && client_->isConnected(); }

void TSocketConnection::setConnected(bool on)
{
    if (!on) {
        // The proxy goes first so that its release still reaches the server.
        server_.reset();
        if (client_)
            client_->close();
        client_.reset();
        return;
    }
    // Connecting again while the socket is open does nothing.
    if (connected())
        return;
    if (address_.trimmed().isEmpty())
        throw DispatchError("Application server address is not set");
    if (serverName_.trimmed().isEmpty())
        throw DispatchError("Application server name is not set");
    rpc::RpcClient::Options options;
    options.tlsTrustFile = tlsTrustFile_;
    options.allowPlainSecret = allowPlainSecret_;
    auto client =
        rpc::RpcClient::connect(address_.trimmed().toStdString(), port_, secret_, rpc::withTlsEnvironment(options));
    server_ = rpc::TraceStatements(client->createObject(serverName_.trimmed().toStdString()));
    // client_ is set only after createObject has succeeded; if it throws, the new client is
    // dropped and client_ stays unset.
    client_ = std::move(client);
}

Variant TSocketConnection::appServer() const { return server_ ? Variant(server_) : Variant(); }

void TSocketConnection::setLocalServer(DispatchPtr server)
{
    // Drops any socket and remote proxy first, so connected() is false while a local server is in
    // use.
    setConnected(false);
    server_ = rpc::TraceStatements(std::move(server));
}

}  // namespace vyk
