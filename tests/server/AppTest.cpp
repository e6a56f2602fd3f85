#include "TestCertificates.h"
#include "TestDatabases.h"

#include "platform/DataPacket.h"
#include "platform/rpc/RpcClient.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <future>

using namespace vyk;

namespace {

// Every program of the build lands in one bin folder, this test included.
QString program()
{
    // /proc/self/exe resolves to the running test binary on Linux, and the server program sits
    // beside it.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe");
    return QString::fromStdString((exe.parent_path() / "vyappserver").string());
}

struct ProgramRun {
    int code;
    QString out, err;
};

ProgramRun runOnce(const QStringList& args)
{
    QProcess p;
    p.start(program(), args);
    // Waits up to 60 s; both output streams are read only after the process ends.
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// The port the started program reports it listens on; 0 when it ends without listening.
int listeningPort(QProcess& server)
{
    QString seen;
    // Output can arrive split over several reads, so it accumulates until the announcement and its
    // newline have both come; waitForReadyRead returns false after 30 s of silence or when the
    // program ends.
    while (server.waitForReadyRead(30000)) {
        seen += QString::fromUtf8(server.readAllStandardOutput());
        const qsizetype at = seen.indexOf(QStringLiteral("listening on 127.0.0.1:"));
        if (at >= 0 && seen.indexOf('\n', at) > 0)
            return seen.mid(at + 23, seen.indexOf('\n', at) - at - 23).toInt();
    }
    return 0;
}

// Uses (+) outer-join syntax and $$ table prefixes, which the server is run with --dialect1 to
// accept; every client runs it to compare results.
const char kDialect1Slip[] =
    "SELECT TJ001,TJ002,TJ003,TJ004,TJ005,TI004,PURMA.MA002 AS PURMA002 FROM $$MOCTJ MOCTJ,$$MOCTI MOCTI,$$PURMA "
    "PURMA,$$MOCTH MOCTH  WHERE  TJ002=TI001(+) AND TJ003=TI002(+) AND TJ004=TI003(+)  AND TJ001=MA001(+) AND  "
    "TJ002=TH001(+) AND TJ003=TH002(+)  Order by TJ001,TJ005,TJ003,TJ004";

}  // namespace

TEST(VyAppServerProgramTest, ReportsUsageAndBadArguments)
{
    // --help succeeds with exit code 0 and lists --init-demo.
    const ProgramRun help = runOnce({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("--init-demo")) << help.out.toStdString();
    struct Case {
        QStringList args;
        const char* message;
    };
    // Each case must exit with 2 and name its problem: no action, a negative voucher count, an
    // address without a port, an unknown option, a certificate without a key.
    const Case cases[] = {{{}, "Nothing to do"},
                          {{"--vouchers", "-3", "--init-demo", "/tmp/x"}, "--vouchers"},
                          {{"--listen", "127.0.0.1"}, "HOST:PORT"},
                          {{"--frobnicate"}, "Unknown option"},
                          {{"--listen", "127.0.0.1:0", "--tls-cert", "server.crt"}, "--tls-cert and --tls-key go together"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProgramRun r = runOnce(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    // The arguments parse here but the database URL fails later, which gives exit code 1 instead
    // of 2.
    const ProgramRun broken = runOnce({"--init-demo", "mysql://nobody/db"});
    EXPECT_EQ(broken.code, 1);
    EXPECT_TRUE(broken.err.contains("Database URL")) << broken.err.toStdString();
    const ProgramRun noCertificate =
        runOnce({"--listen", "127.0.0.1:0", "--tls-cert", "/nonexistent.crt", "--tls-key", "/nonexistent.key"});
    EXPECT_EQ(noCertificate.code, 1);
    EXPECT_TRUE(noCertificate.err.contains("Cannot use the TLS certificate /nonexistent.crt"))
        << noCertificate.err.toStdString();
}

TEST(VyAppServerProgramTest, ServesOverTlsWithTheNamedCertificate)
{
    QTemporaryDir dir;
    rpc::test::CertificateFolder folder;
    const auto files = folder.make("server", "vyappserver", "IP:127.0.0.1");
    QProcess server;
    server.start(program(), {"--listen", "127.0.0.1:0", "--init-demo", dir.filePath("db"), "--vouchers", "1",
                             "--tls-cert", QString::fromStdString(files.certificate), "--tls-key",
                             QString::fromStdString(files.key)});
    ASSERT_TRUE(server.waitForStarted());
    QString seen;
    // With TLS the announcement ends in " (TLS)", so the loop waits for that suffix instead of a
    // bare newline.
    while (!seen.contains(" (TLS)\n") && server.waitForReadyRead(30000))
        seen += QString::fromUtf8(server.readAllStandardOutput());
    const qsizetype at = seen.indexOf(QStringLiteral("listening on 127.0.0.1:"));
    ASSERT_GE(at, 0) << seen.toStdString() << server.readAllStandardError().toStdString();
    // The port ends at the space before "(TLS)".
    const int port = seen.mid(at + 23, seen.indexOf(' ', at + 23) - at - 23).toInt();

    rpc::RpcClient::Options options;
    // The client trusts exactly the server's own certificate.
    options.tlsTrustFile = files.certificate;
    auto connection = rpc::RpcClient::connect("127.0.0.1", port, "", options);
    DispatchPtr rdm = connection->createObject("TARN52S.TARN52RDM");
    rdm->call("Connect", {VarArrayOf({"TARN52", "DS", "DEMO", "c", "MOCTJ"})});
    // Without --dialect1 the session reports SQLType 0; the dialect test below expects 1.
    EXPECT_EQ(rdm->get("SQLType"), Variant(0));
    // Without a trust file, connecting to the TLS server throws.
    EXPECT_THROW(rpc::RpcClient::connect("127.0.0.1", port, "", {}), DispatchError);

    server.terminate();
    ASSERT_TRUE(server.waitForFinished(30000));
}

// The program once kept leading blanks of the secret and ran without a secret when the file's
// first line was blank; it reads the file as the transport's reader and the README say.
TEST(VyAppServerProgramTest, ReadsTheSecretFileAsDocumented)
{
    QTemporaryDir dir;
    const QString secretFile = dir.filePath("secret");
    // Blanks and CR around the secret are dropped; a blank first line, or only blanks, makes the
    // program refuse to start.
    const struct {
        const char* content;
        const char* secret;  // nullptr: the program refuses to start
    } cases[] = {{"  s3cret \t\r\n", "s3cret"}, {"\ns3cret\n", nullptr}, {"   \n", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        {
            QFile f(secretFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.content);
        }
        QProcess server;
        server.start(program(), {"--listen", "127.0.0.1:0", "--init-demo", dir.filePath("db"), "--vouchers", "1",
                                 "--secret-file", secretFile});
        ASSERT_TRUE(server.waitForStarted());
        // A refusing program never announces a port, so listeningPort returns 0 once its output
        // ends.
        const int port = listeningPort(server);
        if (!c.secret) {
            EXPECT_EQ(port, 0);
            server.waitForFinished(30000);  // false when it has already ended
            ASSERT_EQ(server.state(), QProcess::NotRunning);
            EXPECT_EQ(server.exitCode(), 1);
            const QByteArray err = server.readAllStandardError();
            EXPECT_TRUE(err.contains("holds no secret")) << err.toStdString();
            continue;
        }
        ASSERT_GT(port, 0);
        // The trimmed secret is the one the server expects.
        EXPECT_NO_THROW(rpc::RpcClient::connect("127.0.0.1", port, c.secret)->close());
        server.terminate();
        ASSERT_TRUE(server.waitForFinished(30000));
    }
}

TEST(VyAppServerProgramTest, ServesTheDemoCompanyToSeveralClients)
{
    QTemporaryDir dir;
    const QString secretFile = dir.filePath("secret");
    {
        QFile f(secretFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("s3cret\n");
    }
    QProcess server;
    // Six vouchers of three lines each; --dialect1 makes the session report SQLType 1.
    server.start(program(), {"--listen", "127.0.0.1:0", "--init-demo", dir.filePath("db"), "--vouchers", "6",
                             "--lines", "3", "--dialect1", "--secret-file", secretFile});
    ASSERT_TRUE(server.waitForStarted());
    const int port = listeningPort(server);
    ASSERT_GT(port, 0) << server.readAllStandardError().toStdString();

    // A wrong secret is refused at connect time.
    EXPECT_THROW(rpc::RpcClient::connect("127.0.0.1", port, "wrong"), DispatchError);

    // Each client opens its own connection and remote data module. Four run on separate threads at
    // once, and all must return the same rows as the first.
    auto client = [port] {
        auto connection = rpc::RpcClient::connect("127.0.0.1", port, "s3cret");
        DispatchPtr rdm = connection->createObject("TARN52S.TARN52RDM");
        rdm->call("Connect", {VarArrayOf({"TARN52", "DS", "DEMO", "c", "MOCTJ"})});
        EXPECT_EQ(rdm->get("SQLType"), Variant(1));
        return DataPacket::fromVariant(rdm->call("AS_GetRecords", {"Provider2", kDialect1Slip, Variant()})).rows;
    };
    std::vector<std::future<std::vector<std::vector<Variant>>>> runs;
    for (int i = 0; i < 4; ++i)
        runs.push_back(std::async(std::launch::async, client));
    const auto first = runs[0].get();
    EXPECT_FALSE(first.empty());
    for (std::size_t i = 1; i < runs.size(); ++i)
        EXPECT_EQ(runs[i].get(), first);

    // By-reference results and sub-objects cross the wire.
    auto connection = rpc::RpcClient::connect("127.0.0.1", port, "s3cret");
    DispatchPtr rdm = connection->createObject("TARN52S.TARN52RDM");
    rdm->call("Connect", {VarArrayOf({"TARN52", "DS", "DEMO", "c", "MOCTJ"})});
    // Writes the form text under TfrmTarn52Fmt and a name, which GetBlobField reads back by the
    // same two keys.
    rdm->call("RunInsUpdSQL", {false, VarArrayOf({"object a: TQRLabel", "end"}),
                               VarArrayOf({"DEMO", "DS", "", "TfrmTarn52Fmt", "远程", "", ""}), 0});
    std::vector<Variant> fetch{VarArrayOf({"TfrmTarn52Fmt", "远程"}), Variant()};
    // callRef writes the by-reference argument back into fetch, so fetch[1] holds the result
    // array; the stored lines come back joined with CR LF.
    EXPECT_EQ(rdm->callRef("GetBlobField", fetch), Variant(1));
    EXPECT_EQ(fetch[1][1], Variant("object a: TQRLabel\r\nend"));
    // A sub-object outlives the proxy of the object that handed it out.
    DispatchPtr services = connection->createObject("VykHost.Services");
    DispatchPtr counter = services->get("Com_Counter").toDispatch();
    // Dropping the services proxy first shows the counter stays usable on its own.
    services.reset();
    EXPECT_TRUE(counter->call("GetSysInfo", {"DEMO"}).isArray());
    // A free DELETE on the voucher table is refused and reaches the client as a DispatchError.
    EXPECT_THROW(rdm->call("RunFreeSQL", {"DELETE FROM $$MOCTJ"}), DispatchError);

    connection->close();
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(30000));
    // SIGTERM leads to a normal exit with code 0.
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
}

namespace {

class VyAppServerStopTest : public ::testing::TestWithParam<vyk::test::Backend> {};

}  // namespace

// SIGTERM in the middle of a statement that would run for ever: the statement is stopped, the
// client hears of it and the server exits at once.
TEST_P(VyAppServerStopTest, TerminateStopsARunningStatementAndExits)
{
    std::string reason;
    // An empty URL means the backend is not available here; the reason is reported with the skip.
    const std::string url = vyk::test::freshDatabaseUrl(GetParam(), &reason);
    if (url.empty())
        GTEST_SKIP() << reason;
    QProcess server;
    server.start(program(), {"--listen", "127.0.0.1:0", "--init-demo", QString::fromStdString(url), "--vouchers", "3",
                             "--lines", "2"});
    ASSERT_TRUE(server.waitForStarted());
    const int port = listeningPort(server);
    ASSERT_GT(port, 0) << server.readAllStandardError().toStdString();

    // No secret is given, because this server was started without --secret-file.
    auto connection = rpc::RpcClient::connect("127.0.0.1", port, "");
    DispatchPtr rdm = connection->createObject("TARN52S.TARN52RDM");
    rdm->call("Connect", {VarArrayOf({"TARN52", "DS", "DEMO", "c", "MOCTJ"})});
    // The recursive query has no end condition, so it never finishes. It runs on another thread so
    // that the test can terminate the server while the call blocks, and the error text becomes the
    // future's value.
    auto endless = std::async(std::launch::async, [&] {
        try {
            rdm->call("AS_GetRecords",
                      {"pvdTemp", "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT MAX(x) FROM c",
                       Variant()});
        } catch (const DispatchError& e) {
            return std::string(e.what());
        }
        return std::string("(no error)");
    });
    // Still running after 500 ms, so the statement is underway when SIGTERM is sent.
    EXPECT_EQ(endless.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000)) << "still running 10 s after SIGTERM";
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0);
    // The blocked client must hear of the stop within 5 s of the server's exit.
    ASSERT_EQ(endless.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(endless.get(), "The statement was stopped: the application server is shutting down");
}

// Names each instance after its backend.
INSTANTIATE_TEST_SUITE_P(Backends, VyAppServerStopTest,
                         ::testing::Values(vyk::test::Backend::Sqlite, vyk::test::Backend::Postgres),
                         [](const auto& info) { return vyk::test::backendName(info.param); });
