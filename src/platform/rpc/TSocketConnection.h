#pragma once
// The connection component through which a form reaches its application server: over TCP to
// vyappserver, or in-process when the caller hands it a local server object.

#include "platform/Variant.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

namespace vyk::rpc {
class RpcClient;
}

namespace vyk {

class TSocketConnection : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Address READ address WRITE setAddress)
    Q_PROPERTY(int Port READ port WRITE setPort)
    Q_PROPERTY(QString ServerName READ serverName WRITE setServerName)
    Q_PROPERTY(bool Connected READ connected WRITE setConnected)

public:
    // The environment variable that supplies the shared secret when none is set explicitly.
    static constexpr const char* kSecretVariable = "VYK_APPSERVER_SECRET";

    explicit TSocketConnection(QObject* owner = nullptr);
    ~TSocketConnection() override;

    QString address() const { return address_; }
    void setAddress(const QString& address) { address_ = address; }
    int port() const { return port_; }
    void setPort(int port) { port_ = port; }
    // The ProgID of the object the server creates for this connection (the remote data module).
    QString serverName() const { return serverName_; }
    void setServerName(const QString& name) { serverName_ = name; }
    void setSecret(std::string secret) { secret_ = std::move(secret); }
    // TLS from the client profile: the PEM file of certificates to trust (empty: plain TCP), and
    // whether a secret may go in clear text beyond loopback. The environment overrides both
    // (rpc::withTlsEnvironment).
    void setTlsTrustFile(std::string file) { tlsTrustFile_ = std::move(file); }
    void setAllowPlainSecret(bool allow) { allowPlainSecret_ = allow; }

    // True while the socket is open. Setting it connects (creating the server object named by
    // ServerName) or disconnects; a failed connect raises DispatchError.
    bool connected() const;
    void setConnected(bool on);
    void open() { setConnected(true); }
    void close() { setConnected(false); }

    // The application server object, Unassigned when there is none. Calls through it are seen by
    // the statement trace (StatementTrace.h), remote and in-process alike, so a form takes its
    // application server from here.
    Variant appServer() const;
    // Makes an in-process object the application server; the socket stays closed.
    void setLocalServer(DispatchPtr server);

private:
    QString address_;
    int port_ = 0;
    QString serverName_;
    std::string secret_;
    std::string tlsTrustFile_;
    bool allowPlainSecret_ = false;
    std::shared_ptr<rpc::RpcClient> client_;
    DispatchPtr server_;
};

}  // namespace vyk
