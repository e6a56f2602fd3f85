// DownLoadNewFile against the download library built in the tree, with a folder share or a
// loopback HTTP server as the server's share.

#include "ConfigFixture.h"
#include "LoopbackHttpServer.h"
#include "ZipWriter.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/VclTypes.h"
#include "services/VyDownLoadNewFileU.h"

#include <QDate>
#include <QDateTime>

#include <sys/time.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vyk {
namespace {

// Gives each test a fresh tree under root_ with its own temp folder, the update switched on, and a
// local library whose modification time is a day old, so any copy a test publishes with the
// current time counts as newer.
class FileUpdater : public ConfigFixture {
protected:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        // The fetched archive is written under TMPDIR; pointing it into root_ keeps it inside the
        // tree and lets a test read it back as root_ + "tmp/tarn52s.so.zip".
        std::filesystem::create_directories(root_ + "tmp");
        setenv("TMPDIR", (root_ + "tmp").c_str(), 1);
        // GoAhead=1 switches the update on, so the tests below that do not call switchTo
        // themselves reach the download.
        switchTo("GoAhead=1\n");
        write("client/lib/tarn52s.so", "old library");
        // Older than any stamp the tests publish.
        const std::time_t old = std::time(nullptr) - 86400;
        // utimes takes the access time and then the modification time; both are set to the same
        // past second.
        const timeval times[2] = {{old, 0}, {old, 0}};
        ASSERT_EQ(utimes(local().c_str(), times), 0);
    }
    void TearDown() override
    {
        // The responders set in the tests capture their locals by reference, so clearing the
        // responder here stops one from outliving its test.
        unsetenv("TMPDIR");
        SetMessageResponder({});
        ConfigFixture::TearDown();
    }

    // The machine's registry: the client folder, then the updater's switch section when given.
    void switchTo(const std::string& switchValues)
    {
        // An empty argument writes only ClientPath, with no switch section at all, which is the
        // "no switch key" case.
        registry("ClientPath=" + root_ + "client\n" +
                 (switchValues.empty() ? "" : "[Software\\Qemt\\Ostrun]\n" + switchValues));
    }
    std::string local() const { return root_ + "client/lib/tarn52s.so"; }
    // Builds the tagged form that ReadFileInfo reads, with the stamp written as yyyy/MM/dd
    // hh:mm:ss; by default the stamp is now, which is later than the fixture's day-old local file.
    static std::string info(const std::string& path,
                            const QDateTime& modified = QDateTime::currentDateTime())
    {
        return "<Modify>" + modified.toString("yyyy/MM/dd hh:mm:ss").toStdString() +
               "</Modify><Path>" + path + "</Path>";
    }
    std::string alerts() const
    {
        // The alert log is kept per day under the client's Log folder and is named after today's
        // date as yyyyMMdd.
        return read(root_ + "client/Log/Alert_VyDownLoadNewFileU_" +
                    QDate::currentDate().toString("yyyyMMdd").toStdString() + ".log");
    }
};

// The folder is the path up to and including its last separator, whether that is a slash, a
// backslash or part of a URL, and the tags may come in either order; an unclosed Modify tag and a
// path with no folder both give empty fields.
TEST(FileInfo, TaggedAndQuotedFormsGiveTheSameFields)
{
    const struct {
        const char* text;
        const char* modify;
        const char* folder;
    } cases[] = {
        {"<Modify>2026/12/01 08:00:00</Modify><Path>/srv/pkg/TARN52S.so</Path>", "2026/12/01 08:00:00",
         "/srv/pkg/"},
        {"Modify = '2026/12/01 08:00:00' Path = '/srv/pkg/TARN52S.so'", "2026/12/01 08:00:00", "/srv/pkg/"},
        {"Path = 'http://files/pkg/TARN52S.so'<Modify>20261201</Modify>", "20261201", "http://files/pkg/"},
        {"<Path>\\\\server\\pkg\\TARN52S.DLL</Path>", "", "\\\\server\\pkg\\"},
        {"<Modify>2026/12/01 <Path>tarn52s.so</Path>", "", ""},  // unclosed tag, folder-less path
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const TFileInfo info = ReadFileInfo(c.text);
        EXPECT_EQ(info.modify, c.modify);
        EXPECT_EQ(info.folder, c.folder);
    }
}

// Only a value that reads 1 after trimming makes DownLoadNewFile load the library; in the other
// cases it returns true with an empty message and the file untouched, and a missing section also
// leaves an alert.
TEST_F(FileUpdater, TheSwitchDecidesWhetherTheLibraryIsUsedAtAll)
{
    const struct {
        const char* label;
        std::string switchValues;
        bool result;
        std::string alert;
    } cases[] = {
        {"no switch key", "", true, "] Read Upgrader Registry Error: No UPGRADER_REGISTRY_PATH\n"},
        {"switched off", "GoAhead=0\n", true, ""},
        {"no value", "Other=1\n", true, ""},
        {"switched on, trimmed", "GoAhead= 1 \n", false, "] function VyDownLoad.CompareFileToDown not found!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The log is removed for each case so that alerts() holds only the lines of that case.
        std::filesystem::remove_all(root_ + "client/Log");
        switchTo(c.switchValues);
        std::string msg;
        // A library that cannot load: only an update that is switched on notices.
        EXPECT_EQ(DownLoadNewFile(info("/srv/pkg/tarn52s.so"), local(), msg, false, "NoSuchDownLoad.so"), c.result);
        EXPECT_EQ(msg, c.result ? "" : "function VyDownLoad.CompareFileToDown not found!");
        EXPECT_TRUE(alerts().ends_with(c.alert)) << alerts();
        EXPECT_EQ(read(local()), "old library");
    }
}

TEST_F(FileUpdater, ANetworkFileIsRefused)
{
    // Both slash forms of a share path are refused before any download: the call returns false and
    // the message is also written to the alert log.
    for (const std::string file : {"//server/share/tarn52s.so", "\\\\server\\share\\tarn52s.so"}) {
        SCOPED_TRACE(file);
        std::string msg;
        EXPECT_FALSE(DownLoadNewFile(info("/srv/pkg/tarn52s.so"), file, msg, false));
        EXPECT_EQ(msg, "Net File can't update![" + file + "]");
        EXPECT_TRUE(alerts().ends_with("] " + msg + "\n"));
    }
}

TEST_F(FileUpdater, ANewerCopyOnAFolderShareReplacesTheLocalFileOnce)
{
    writeZip(root_ + "share/pkg/tarn52s.so.zip", {{"tarn52s.so", "new library"}});
    // One stamp for both calls: a second call in a later second must still find the copy current.
    const QDateTime published = QDateTime::currentDateTime();
    std::string msg;
    // The info names the file in a different case from the one the share holds, yet the call still
    // finds share/pkg/tarn52s.so.zip.
    ASSERT_TRUE(DownLoadNewFile(info(root_ + "Share/PKG/TARN52S.so", published), local(), msg, false)) << msg;
    EXPECT_EQ(read(local()), "new library");
    EXPECT_FALSE(read(root_ + "tmp/tarn52s.so.zip").empty());

    // Now current: the share is not asked again.
    std::filesystem::remove_all(root_ + "share");
    EXPECT_TRUE(DownLoadNewFile(info(root_ + "share/pkg/tarn52s.so", published), local(), msg, false))
        << msg;
    EXPECT_EQ(read(local()), "new library");
    EXPECT_EQ(alerts(), "");
}

TEST_F(FileUpdater, ANewerCopyOverHttpIsAskedForInLowerCase)
{
    LoopbackHttpServer server;
    server.serve("/pkg/tarn52s.so.zip", {200, zipBytes({{"tarn52s.so", "new library"}})});
    std::string msg;
    ASSERT_TRUE(DownLoadNewFile(info(server.url("/Pkg/TARN52S.so")), local(), msg, false)) << msg;
    EXPECT_EQ(read(local()), "new library");
    // The server records each request path: there is exactly one, lower-cased, with .zip appended.
    EXPECT_EQ(server.requests(), std::vector<std::string>{"/pkg/tarn52s.so.zip"});
}

TEST_F(FileUpdater, ABrokenDownloadKeepsTheOldFileAndIsNotRetriedInBatch)
{
    LoopbackHttpServer server;
    const std::string archive = zipBytes({{"tarn52s.so", std::string(50000, 'n')}});
    // The third field cuts the body off after half of the archive, so the transfer ends early.
    server.serve("/pkg/tarn52s.so.zip", {200, archive, archive.size() / 2});
    // The last argument false runs the update in batch mode; a dialog asked for there would throw
    // and fail the test.
    SetMessageResponder([](const TMessageRequest&) -> int { throw std::logic_error("asked in batch"); });
    std::string msg;
    EXPECT_FALSE(DownLoadNewFile(info(server.url("/pkg/tarn52s.so")), local(), msg, false));
    EXPECT_TRUE(msg.starts_with("DownLoad new file[" + local() + "] failed. transfer closed")) << msg;
    EXPECT_TRUE(alerts().ends_with("] " + msg + "\n"));
    EXPECT_EQ(read(local()), "old library");
    // One request only: without interaction, a failure is not retried.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(FileUpdater, InteractiveRetryRepeatsTheDownloadAndAbortGivesUp)
{
    LoopbackHttpServer server;
    const std::string archive = zipBytes({{"tarn52s.so", "new library"}});
    // The first answer is 503, so the first attempt fails and the responder is asked.
    server.serve("/pkg/tarn52s.so.zip", {503, "busy"});
    std::vector<TMessageRequest> asked;
    // Retry after the first failure (the server has recovered by then), Abort after a second.
    SetMessageResponder([&](const TMessageRequest& request) {
        asked.push_back(request);
        // Serving the good archive from inside the responder makes the retried request succeed.
        server.serve("/pkg/tarn52s.so.zip", {200, archive});
        return asked.size() == 1 ? mrRetry : mrAbort;
    });
    std::string msg;
    ASSERT_TRUE(DownLoadNewFile(info(server.url("/pkg/tarn52s.so")), local(), msg, true)) << msg;
    EXPECT_EQ(read(local()), "new library");
    // The retry succeeded, so the responder was never asked a second time and never reached Abort.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text.toStdString(), "DownLoad new file[" + local() + "] failed. HTTP status 503 for " +
                                               server.url("/pkg/tarn52s.so.zip"));
    EXPECT_EQ(asked[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(asked[0].buttons, mbAbort | mbRetry);

    // A hostile archive: Retry gets the same refusal, Abort ends the update with it.
    write("client/lib/tarn52s.so", "old library");
    // The rewritten file carries the current time, so back-dating it again makes the published
    // copy newer.
    std::filesystem::last_write_time(local(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
    server.serve("/pkg/tarn52s.so.zip", {200, zipBytes({{"../escaped.so", "evil"}})});
    asked.clear();
    SetMessageResponder([&](const TMessageRequest& request) {
        asked.push_back(request);
        return asked.size() == 1 ? mrRetry : mrAbort;
    });
    // The ../ entry is refused on each attempt, so Retry meets the same error and the following
    // Abort returns false with it.
    EXPECT_FALSE(DownLoadNewFile(info(server.url("/pkg/tarn52s.so")), local(), msg, true));
    EXPECT_EQ(msg, "Unzip new file[" + local() + "] failed. unsafe archive entry refused: ../escaped.so (leaves "
                   "the folder)");
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(read(local()), "old library");
    // Nothing was written outside the lib folder.
    EXPECT_FALSE(std::filesystem::exists(root_ + "client/escaped.so"));
}

}  // namespace
}  // namespace vyk
