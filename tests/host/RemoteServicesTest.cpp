// vyhost's host object answering from an application server that the client profile names.
#include "TestCertificates.h"
#include "WorkCenterManager.h"

#include "platform/Dispatch.h"
#include "server/net/RpcServer.h"
#include "server/object/ServerObjects.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <thread>

using namespace vyk;
using vyhost::TWorkCenterManager;

namespace {

// A failed open marks the test failed and returns from this helper without writing; QFile closes
// and flushes the file when f is destroyed at the end of the call.
void writeFile(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A demo company served by an in-process application server, and a client installation whose
// profile names that server by a non-local address.
class RemoteServices : public ::testing::Test {
protected:
    // Lets a variant of the fixture add to the server's configuration and the profile's
    // "Server Information" section.
    virtual void configure(rpc::ServerConfig&, QByteArray&) {}

    // The order matters: the database must exist and its objects be registered before the server
    // starts serving. The configure hook must run before RpcServer is built so its settings take
    // effect. listen must return the port before the profile that names it is written.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // dir_ is created fresh for each test, so every test gets its own SQLite database under
        // it.
        const std::string url = "sqlite:" + dir_.filePath("db").toStdString();
        ASSERT_EQ(server::initDemo(url, 3, 2), 0);
        server::registerServerObjects({url});

        rpc::ServerConfig config;
        config.secret = "host-secret";
        QByteArray serverSection;
        // configure runs after the secret is set, and its profile text is appended after
        // ServerPort, under the same "Server Information" section.
        configure(config, serverSection);
        server_ = std::make_unique<rpc::RpcServer>(config);
        // listen returns the port the server bound, and that port goes into the client profile
        // below.
        const int port = server_->listen();
        // run blocks until stop is called, so it serves from its own thread. The lambda captures
        // this, which is why TearDown joins the thread before the fixture and server_ go away.
        serving_ = std::thread([this] { server_->run(); });

        ASSERT_TRUE(QDir(dir_.path()).mkpath("client"));
        // The registry file's ClientPath points vyhost at the client folder, where the
        // TolvaneC.ini profile is written next. VYK_REGISTRY makes the host read this file.
        writeFile(dir_.filePath("registry.ini"),
                  "[Software\\Vyk\\Tolvane]\nClientPath=" + dir_.filePath("client").toUtf8() + "\n");
        writeFile(dir_.filePath("client/TolvaneC.ini"),
                  "[Server Information]\nComputerName=localhost\nServerPort=" + QByteArray::number(port) + "\n"
                      + serverSection);
        ::setenv("VYK_REGISTRY", dir_.filePath("registry.ini").toUtf8().constData(), 1);
    }

    // stop must come before join, or join would wait forever on run. The environment variables are
    // cleared so that a secret or trust file set by one test does not carry over to the next.
    void TearDown() override
    {
        server_->stop();
        serving_.join();
        ::unsetenv("VYK_REGISTRY");
        ::unsetenv("VYK_APPSERVER_SECRET");
        ::unsetenv("VYK_APPSERVER_TRUST");
    }

    // Holds the database, registry file and client profile. It is removed when the fixture is
    // destroyed, after TearDown.
    QTemporaryDir dir_;
    std::unique_ptr<rpc::RpcServer> server_;
    std::thread serving_;
};

TEST_F(RemoteServices, HostObjectAnswersFromTheNamedServer)
{
    ::setenv("VYK_APPSERVER_SECRET", "host-secret", 1);
    TWorkCenterManager host(&vyhost::CreateHostServices, [](const std::string&) {});
    host.SetCompany(server::kDemoCompany);

    // Com_Counter is the first call that needs the server, and by the time it returns the host has
    // opened exactly one connection.
    const DispatchPtr counter = host.call("Com_Counter").toDispatch();
    ASSERT_TRUE(counter);
    EXPECT_EQ(server_->connectionCount(), 1u);
    const Variant info = counter->call("GetSysInfo", {server::kDemoCompany});
    std::map<std::string, std::string> values;
    // The result is a two-dimensional array: first index 0 holds the keys and 1 the values, paired
    // over the count of the second dimension.
    for (int i = 0; i < info.array().count(2); ++i)
        values[info.at(0, i).toString()] = info.at(1, i).toString();
    EXPECT_EQ(values["Sys002"], "/");
    // GetMessage goes through the same host object to the server; the expected text is the demo
    // company's message for type W, number 000006.
    EXPECT_EQ(host.call("GetMessage", {"W", "000006"}), Variant("没有符合条件的资料！"));
}

// The secret differs from the server's "host-secret", so the server refuses the connection and the
// failure surfaces as a DispatchError from call.
TEST_F(RemoteServices, RefusedServerRaisesToTheCaller)
{
    ::setenv("VYK_APPSERVER_SECRET", "wrong", 1);
    TWorkCenterManager host(&vyhost::CreateHostServices, [](const std::string&) {});
    EXPECT_THROW(host.call("Com_Counter"), DispatchError);
}

// The server speaks TLS only; the profile names the certificate to trust.
class RemoteServicesOverTls : public RemoteServices {
protected:
    void configure(rpc::ServerConfig& config, QByteArray& serverSection) override
    {
        const auto files = certificates_.make("appserver", "vyappserver", "IP:127.0.0.1,DNS:localhost");
        config.tlsCertificateFile = files.certificate;
        config.tlsKeyFile = files.key;
        serverSection += "TLSTrustFile=" + QByteArray::fromStdString(files.certificate) + "\n";
    }

    // As a member, this is constructed with the fixture and before SetUp, so it already exists
    // when configure is called.
    rpc::test::CertificateFolder certificates_;
};

// The first host sits in its own block so it is destroyed before the second is made. It trusts the
// certificate named by the profile and gets its answer. The second host is made with
// VYK_APPSERVER_TRUST naming a different certificate, which takes precedence over the profile, so
// the TLS handshake with the real server fails.
TEST_F(RemoteServicesOverTls, ProfileTrustsTheServerAndTheEnvironmentOverridesIt)
{
    ::setenv("VYK_APPSERVER_SECRET", "host-secret", 1);
    {
        TWorkCenterManager host(&vyhost::CreateHostServices, [](const std::string&) {});
        EXPECT_EQ(host.call("GetMessage", {"W", "000006"}), Variant("没有符合条件的资料！"));
    }
    // The stranger certificate carries the same names as the server's, so the trust file is the
    // only thing that differs.
    const auto stranger = certificates_.make("stranger", "vyappserver", "IP:127.0.0.1,DNS:localhost");
    ::setenv("VYK_APPSERVER_TRUST", stranger.certificate.c_str(), 1);
    TWorkCenterManager host(&vyhost::CreateHostServices, [](const std::string&) {});
    EXPECT_THROW(host.call("Com_Counter"), DispatchError);
}

}  // namespace
