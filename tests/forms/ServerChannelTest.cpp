// The server channel against the demo company: the application server in-process and over TCP,
// the permission record, validator and pick-list lookups through the host services, and the
// server-controller library found on the work paths (fetched by the updater when missing).
#include "FormFixture.h"
#include "TestDatabases.h"
#include "ZipWriter.h"

#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/rpc/TSocketConnection.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "server/net/RpcServer.h"
#include "server/object/ServerObjects.h"
#include "services/LibStrs.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <fstream>
#include <thread>

using vyk::Variant;
using vyk::VarArrayOf;

namespace {

std::string readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty string, so tests on missing output compare
    // with "".
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// A demo company with the server objects registered; the form's host object is the host
// services object of the same database.
class DemoServer : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        std::string reason;
        // Each test gets a new SQLite database; if none can be made, the reason is printed.
        url = vyk::test::freshDatabaseUrl(vyk::test::Backend::Sqlite, &reason);
        ASSERT_FALSE(url.empty()) << reason;
        ASSERT_EQ(vyk::server::initDemo(url, 3, 2), 0);
        vyk::server::registerServerObjects({url, false, ""});
        // The host object comes from the same registered server objects, so its lookups read the
        // demo data.
        services = vyk::CreateOleObject("VykHost.Services");
    }
    TfrmProbeReport* initDemoForm(const char* user = "U001")
    {
        // Replaces the fixture's form with one whose server name points at the demo data module.
        // Init gets [user, company "DEMO", context "ctx1", 0, "options"], and its result goes to
        // initResult.
        form.reset(CreateForm<TfrmProbeReport>(false));
        form->serverName = "TARN52S.TARN52RDM";
        form->HostObject = Variant(services);
        form->SetModuleFileName(QStringLiteral("/opt/vyk/Tarn52C.so"));
        initResult = form->Init(VarArrayOf({user, "DEMO", "ctx1", 0, "options"}));
        return form.get();
    }
    // The report option base's part: register the program with the server, read the record.
    void readPermissions(const char* user)
    {
        vyk::DispatchPtr rdm = form->AppServer.toDispatch();
        // The program first registers with the data module; the PowerData property read afterwards
        // holds the user's permission record.
        rdm->call("Connect", {VarArrayOf({"TARN52", user, "DEMO", "ctx1", "MOCTJ"})});
        form->ReadPermissions(rdm->get("PowerData"));
    }

    std::string url;
    vyk::DispatchPtr services;
};

}  // namespace

TEST_F(DemoServer, LocalAddressCreatesTheDataModuleInProcess)
{
    TfrmProbeReport* f = initDemoForm();
    ASSERT_TRUE(initResult) << f->MessageTexts.toStdString();
    EXPECT_TRUE(f->LocalServer);
    // Without server information in the profile, the data module is created in process and no
    // socket opens.
    EXPECT_FALSE(f->MainMidas->connected());
    EXPECT_EQ(f->AppServer.toDispatch()->className(), f->MainMidas->appServer().toDispatch()->className());
    EXPECT_EQ(f->FormTitle, QStringLiteral("委外验退件退回单"));
    EXPECT_FALSE(f->WantLog);
    EXPECT_FALSE(f->CompanyName.isEmpty());
    EXPECT_EQ(f->DateSeparator(), QStringLiteral("/"));

    readPermissions("U001");
    EXPECT_EQ(f->PermissionToken1, QStringLiteral("U001"));
    EXPECT_TRUE(f->PermissionFlag2);
    // U001 has every permission letter set.
    EXPECT_EQ(f->PermissionLetters, QStringLiteral("YYYYYYYY"));
    EXPECT_TRUE(f->PickFlag7);
    EXPECT_TRUE(f->PickFlag8);
}

TEST_F(DemoServer, RemoteAddressOpensTheSocketAndTheFormClosesIt)
{
    vyk::rpc::ServerConfig config;
    config.secret = "form-secret";
    vyk::rpc::RpcServer server(config);
    // listen returns the bound port; run blocks, so it is given its own thread.
    const int port = server.listen();
    std::thread serving([&] { server.run(); });
    // QFile's WriteOnly truncates, so the profile now holds only the server section with the port
    // just bound.
    installation.write(installation.clientPath() + "TolvaneC.ini",
                       QStringLiteral("[Server Information]\nComputerName=localhost\nServerPort=%1\n").arg(port));
    // The client's secret must equal config.secret, or the server refuses the connection.
    setenv(vyk::TSocketConnection::kSecretVariable, "form-secret", 1);

    TfrmProbeReport* f = initDemoForm("U003");
    EXPECT_TRUE(initResult) << f->MessageTexts.toStdString();
    EXPECT_FALSE(f->LocalServer);
    EXPECT_TRUE(f->MainMidas->connected());
    EXPECT_EQ(f->MainMidas->address(), QStringLiteral("localhost"));
    EXPECT_EQ(server.connectionCount(), 1u);

    readPermissions("U003");  // the restricted demo user
    EXPECT_EQ(f->PermissionLetters, QStringLiteral("YNNYYYYY"));
    EXPECT_FALSE(f->PermissionFlag2);
    EXPECT_FALSE(f->PermissionFlag3);
    EXPECT_TRUE(f->PickFlag7);
    EXPECT_EQ(f->PermissionText.toStdString(),
              vyk::BLVariantToWideString("Y", VarArrayOf({1, "PURMA PURMA.MA001 IN ('S0001','S0002')"})));

    form.reset();
    // Polls up to 100 times 20 ms, about two seconds, for the server to see the form's connection
    // close.
    for (int i = 0; i < 100 && server.connectionCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(server.connectionCount(), 0u);
    // The server is stopped before join, since run only returns after stop.
    server.stop();
    serving.join();
    unsetenv(vyk::TSocketConnection::kSecretVariable);
}

TEST_F(DemoServer, UnreachableServerFailsInitWithE000006)
{
    // Nothing listens on port 1, so Init fails.
    installation.write(installation.clientPath() + "TolvaneC.ini",
                       QStringLiteral("[Server Information]\nComputerName=localhost\nServerPort=1\n"));
    TfrmProbeReport* f = initDemoForm();
    EXPECT_FALSE(initResult);
    // The failed connection is recorded as E;-1, and then E;000006 follows.
    EXPECT_TRUE(f->MessageCodes.endsWith(QStringLiteral("E;-1; E;000006; ")));
}

TEST_F(DemoServer, ValidatorLooksUpTheDemoData)
{
    TfrmProbeReport* f = initDemoForm();
    ASSERT_TRUE(initResult);
    Variant row;
    // The query's row starts with the code, so row[0] is "S0001".
    ASSERT_TRUE(f->ValidatorQuery("PURMA", "01", false, row, VarArrayOf({"S0001"})));
    EXPECT_EQ(row[0], Variant("S0001"));
    Variant shortName;
    // Index 1 picks the second element of the found row, the short name.
    EXPECT_TRUE(f->ValidateCode("PURMA", "01", VarArrayOf({"S0001"}), "E", 1, shortName));
    EXPECT_EQ(shortName, row[1]);

    Variant none = "unchanged";
    // A code that is not found gives false and leaves the output alone. With an E letter the entry
    // is E;000001 plus the I;000008 text.
    EXPECT_FALSE(f->ValidateCode("PURMA", "01", VarArrayOf({"ZZZZ"}), "E", 0, none));
    const QString notFound = f->MessageText("I", "000008");
    EXPECT_FALSE(notFound.startsWith(QStringLiteral("Can not Get Message")));
    EXPECT_EQ(f->MessageCodes, QStringLiteral("E;000001;") + notFound + QStringLiteral("; "));
    // The codes are cleared so the W case starts empty; with a W letter the entry becomes
    // W;000004.
    f->ShowMessageCode({});
    EXPECT_FALSE(f->ValidateCode("PURMA", "01", VarArrayOf({"ZZZZ"}), "W", 0, none));
    EXPECT_EQ(f->MessageCodes, QStringLiteral("W;000004;") + notFound + QStringLiteral("; "));

    // An empty value is not looked up: the call returns true and empties the output.
    EXPECT_TRUE(f->ValidateCode("PURMA", "01", Variant(""), "E", 0, none));  // nothing to check
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(FormFixture, ValidateCodePicksTheRowElementOrTheWholeAnswer)
{
    host->tables["CMSMQ"] = {VarArrayOf({"A01", "委外验退单"})};
    TfrmProbeReport* f = initForm();
    const struct {
        int index;
        Variant row;
    } cases[] = {
        {1, "委外验退单"},
        {2, VarArrayOf({"A01", "委外验退单"})},  // outside the one-row answer: all of it
        {-2, VarArrayOf({VarArrayOf({"A01", "委外验退单"})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Variant row;
        EXPECT_TRUE(f->ValidateCode("CMSMQ", "22", VarArrayOf({"A01"}), "E", c.index, row));
        EXPECT_EQ(row, c.row);
        // Index -2 goes through QueryData and returns every row; the other indices go through
        // CheckValue.
        EXPECT_NE(host->lastCall(c.index == -2 ? "Validator.QueryData" : "Validator.CheckValue"), "");
    }
    EXPECT_EQ(host->lastCall("Validator.ProductID="), "Validator.ProductID= 1");
}

TEST_F(FormFixture, PickListCallCarriesTheNineteenElements)
{
    TfrmProbeReport* f = initForm();
    f->ServiceFlags = 0x04;
    f->CreateF2Window();
    // The second element is split on commas: "DS" comes first and "YYYYYYNY" is the letter string.
    f->ReadPermissions(VarArrayOf({"", "DS,Y,N,YYYYYYNY,,", "f2", "f3", "N", VarArrayOf({0})}));
    host->pickAnswer = VarArrayOf({VarArrayOf({"S0001", "华新"})});
    Variant result;
    f->F2GetData("PURMA", "01", result, true, "extra", VarArrayOf({"S%"}));
    EXPECT_EQ(result, host->pickAnswer);
    const std::string call = host->lastCall("F2Window.F2GetData");
    // The nineteen elements include company, context, window id, permission text, letters 8 and 7
    // as true and false, the host object and "DS".
    const std::string expected = "F2Window.F2GetData [\"PURMA\", \"01\", [\"S%\"], true, \"extra\", \"DEMO\", "
                                 "\"ctx1\", " + Variant(std::int64_t(f->effectiveWinId())).debugString()
                                 + ", 1, false, 1, \"\", \"\", \"\", \"" + f->PermissionText.toStdString()
                                 + "\", true, false, Dispatch(FakeHost), \"DS\"]";  // letter 8 Y, letter 7 N
    EXPECT_EQ(call, expected);

    // Without the window object, the pick returns empty instead of keeping "old".
    f->F2WindowObject = Variant();
    result = "old";
    f->F2GetData("PURMA", "01", result, false, {}, Variant());
    EXPECT_TRUE(result.isEmpty());
}

TEST_F(DemoServer, PanelPickFillsTheListAndTheEdits)
{
    TfrmProbeReport* f = initDemoForm();
    ASSERT_TRUE(initResult);
    f->ServiceFlags = 0x04;
    f->CreateF2Window();
    auto* panel = new TSelectPanel(f, f->tsOption1);
    panel->SetStyle(TSelectPanel::sp_Discrete);
    // In discrete style the list gets one item per demo row, with the code as caption.
    f->PanelPick(panel->ListBox(), "PURMA", "01", false, {}, Variant());
    ASSERT_GT(panel->ListBox()->ItemCount(), 1);
    EXPECT_EQ(panel->ListBox()->Caption(0), QStringLiteral("S0001"));
    EXPECT_EQ(panel->ListBox()->SubItems(0).size(), 3);  // code and three description columns

    panel->SetStyle(TSelectPanel::sp_Range);
    // In range style the first picked code goes into the begin edit.
    f->PanelPick(panel->edBegin(), "PURMA", "01", false, {}, Variant());
    EXPECT_EQ(panel->edBegin()->Text(), QStringLiteral("S0001"));

    auto* loose = new TEdit(f, f->tsOption1);
    // An edit outside a TSelectPanel gets an error dialog naming the class, and its text stays
    // unchanged.
    f->PanelPick(loose, "PURMA", "01", false, {}, Variant());
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(dialogs[0].text.contains("TSelectPanel"));
    EXPECT_EQ(loose->Text(), QString());
}

TEST_F(FormFixture, PhraseAndCounterCalls)
{
    TfrmProbeReport* f = initForm();
    f->ServiceFlags = 0x04;
    f->CreateF2Window();
    auto* memo = new TMemo(f, f->tsOption1);
    memo->SetText("old");
    // An empty phrase keeps the memo's text; a non-empty one replaces it.
    host->phrase = "";
    f->PickPhrase(memo);
    EXPECT_EQ(memo->Text(), QStringLiteral("old"));
    host->phrase = "急件, 请尽快处理";
    f->PickPhrase(memo);
    EXPECT_EQ(memo->Text(), QStringLiteral("急件, 请尽快处理"));
    EXPECT_EQ(host->lastCall("F2Window.GetPhrase"),
              "F2Window.GetPhrase \"DS\" \"ctx1\" " + Variant(std::int64_t(f->effectiveWinId())).debugString());

    Variant answer;
    // The counter name is sent in upper case, "getServerDate" becomes "GETSERVERDATE", with the
    // company and context appended.
    f->CounterCall("getServerDate", VarArrayOf({"x"}), answer);
    EXPECT_EQ(answer, Variant("counted GETSERVERDATE"));
    EXPECT_EQ(host->lastCall("Counter.GetCounter"),
              "Counter.GetCounter \"GETSERVERDATE\" [\"x\"] [\"DEMO\", \"ctx1\"]");
}

// --- The server-controller library ---

namespace {

class ServerController : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        root = installation.rootPath();
        out = root + "probes.out";
        // The probe library writes the parameters it receives to this file; TearDown removes the
        // variable again.
        setenv("PROBES_OUT", out.toUtf8().constData(), 1);
        f = initForm();
        ASSERT_TRUE(initResult);
    }
    void TearDown() override
    {
        unsetenv("PROBES_OUT");
        FormFixture::TearDown();
    }
    // Work paths of the server profile, each created.
    void workPaths(const QStringList& folders)
    {
        QString section = QStringLiteral("[WorkDLLPath]\n");
        int i = 0;
        for (const QString& folder : folders) {
            QDir().mkpath(root + folder);
            // Paths are numbered from 1. For {"w1", "w2"} this gives Path1=<root>w1/ and
            // Path2=<root>w2/.
            section += QStringLiteral("Path%1=%2%3/\n").arg(++i).arg(root, folder);
        }
        installation.serverProfile(section);
    }
    void place(const char* library, const QString& folder)
    {
        // QFile::copy does not overwrite, so each test places a library only once per folder.
        QFile::copy(QString::fromLatin1(library), root + folder + "/PROBES.so");
    }
    bool call(const char* name, const char* kind)
    {
        // Fixed placeholder arguments, so the expected parameter arrays can show where each one
        // goes.
        return f->CallServerController(name, "PROBE", "t3", 7, VarArrayOf({"d"}), "t6", kind, "t8", "t9", "t10",
                                       "t11");
    }

    QString root, out;
    TfrmProbeReport* f = nullptr;
};

}  // namespace

TEST_F(ServerController, ProcessGetsTheArrayOfItsKind)
{
    workPaths({"w1", "w2"});
    // The library is only in w2, so the search must go past w1.
    place(PROBES_PATH, "w2");
    f->FieldFillFlag = 1;
    const struct {
        const char* kind;
        std::string params;
    } cases[] = {
        {"a", "[\"run\", \"t11\", \"t10\", \"t9\", \"t6\", [\"d\"], 7, \"A\", \"t3\", 1, 1, \"936\"]"},
        {"b", "[\"run\", \"t10\", \"t9\", [\"d\"], \"t6\", \"t3\", 1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // The old output is removed, so each case reads only its own parameters.
        QFile::remove(out);
        EXPECT_TRUE(call("run", c.kind));
        EXPECT_EQ(readAll(out), c.params);
    }
    EXPECT_EQ(f->MessageCodes, QString());
}

TEST_F(ServerController, FailuresAreRecordedNeverRaised)
{
    workPaths({"w1"});
    place(PROBES_PATH, "w1");
    // An exception from Process gives false and records its text; nothing propagates to the test.
    EXPECT_FALSE(call("raise", "a"));
    EXPECT_EQ(f->MessageTexts, QStringLiteral("controller raised; "));
    // An error text reported by the controller is recorded, but the call still counts as done.
    EXPECT_TRUE(call("error", "a"));
    EXPECT_EQ(f->MessageTexts, QStringLiteral("controller raised; controller reports an error; "));
    EXPECT_TRUE(call("run", "a"));  // an empty error text clears the messages
    EXPECT_EQ(f->MessageCodes, QString());
}

TEST_F(ServerController, LibraryWithoutTheExportOrNoPathsGiveFalse)
{
    workPaths({"w1"});
    place(NOEXPORTS_PATH, "w1");
    // A library without GetSvrController gives false, and the controller never runs, so no output
    // file appears.
    EXPECT_FALSE(call("run", "a"));
    EXPECT_FALSE(QFile::exists(out));
    QString file;
    // With no paths to search, the lookup fails and leaves the file name empty.
    EXPECT_FALSE(f->LocateServerLibrary("PROBE", {}, file));
    EXPECT_TRUE(file.isEmpty());
}

TEST_F(ServerController, MissingLibraryIsFetchedIntoThePackagePath)
{
    workPaths({"w1", "app/S_PKG"});
    installation.addRegistry(QStringLiteral("[Software\\Qemt\\Ostrun]\nGoAhead=1\n"));
    QDir().mkpath(root + "share");
    // The archive holds the probe library's bytes as PROBES.so; the file list names probes.so, and
    // the archive sits next to it as probes.so.zip.
    writeZip((root + "share/probes.so.zip").toStdString(), {{"PROBES.so", readAll(PROBES_PATH)}});
    host->fileList = ("<Modify>20990101</Modify><Path>" + root + "share/probes.so</Path>").toStdString();

    EXPECT_TRUE(call("run", "a")) << f->MessageTexts.toStdString();
    // The fetched copy goes into the S_PKG work path, not the first path.
    EXPECT_TRUE(QFile::exists(root + "app/S_PKG/PROBES.so"));
    EXPECT_FALSE(QFile::exists(root + "w1/PROBES.so"));
    // The host is asked for the file list by the lower-case name.
    EXPECT_EQ(host->lastCall("Host.GetFileList"), "Host.GetFileList [\"probes.so\"]");
    EXPECT_FALSE(readAll(out).empty());
}

TEST_F(ServerController, UpdaterSwitchedOffUsesTheLocalCopy)
{
    workPaths({"w1"});
    place(PROBES_PATH, "w1");
    installation.addRegistry(QStringLiteral("[Software\\Qemt\\Ostrun]\nGoAhead=0\n"));
    host->fileList = "<Modify>20990101</Modify><Path>/nowhere/probes.so</Path>";
    // With GoAhead=0 the file list pointing nowhere is ignored, and the copy in w1 runs.
    EXPECT_TRUE(call("run", "a"));
}

TEST_F(ServerController, FailedUpdateTriesNoStaleCopy)
{
    workPaths({"w1"});
    place(PROBES_PATH, "w1");
    installation.addRegistry(QStringLiteral("[Software\\Qemt\\Ostrun]\nGoAhead=1\n"));
    host->fileList = ("<Modify>20990101</Modify><Path>" + root + "noshare/probes.so</Path>").toStdString();
    // The download fails because noshare does not exist; Abort ends the retries.
    answer = mrAbort;  // the updater asks Abort or Retry
    EXPECT_FALSE(call("run", "a"));
    EXPECT_TRUE(f->MessageTexts.contains("DownLoad new file"));
    // The old copy in w1 is not run after the failed update.
    EXPECT_FALSE(QFile::exists(out));
}
