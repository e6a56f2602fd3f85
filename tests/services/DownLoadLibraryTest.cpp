// The download library's three entry points, called as the updater calls them.

#include "LoopbackHttpServer.h"
#include "ZipWriter.h"

#include "platform/SharedLibrary.h"
#include "services/vydownload/VyDownLoad.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Loads the download library from VYDOWNLOAD_PATH and resolves its three entry points by name.
// Each test works in its own temporary folder, with tmp/ made beforehand.
class DownLoadLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library_.loaded()) << library_.loadError();
        // Each entry's type is taken from the header declaration, so a changed signature breaks
        // the build rather than the call.
        compare_ = library_.entry<decltype(&CompareFileToDown)>("CompareFileToDown");
        download_ = library_.entry<decltype(&VyDownLoadFileEx)>("VyDownLoadFileEx");
        unzip_ = library_.entry<decltype(&UnZipFilesOrDir)>("UnZipFilesOrDir");
        ASSERT_TRUE(compare_ && download_ && unzip_);
        root_ = dir_.path().toStdString() + "/";
        fs::create_directory(root_ + "tmp");
    }

    void write(const std::string& relative, const std::string& text)
    {
        fs::create_directories(fs::path(root_ + relative).parent_path());
        std::ofstream(root_ + relative, std::ios::binary) << text;
    }
    std::string read(const std::string& relative) const
    {
        std::ifstream in(root_ + relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::set<std::string> namesIn(const std::string& relative) const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(root_ + relative))
            names.insert(fs::relative(entry.path(), root_ + relative).string());
        return names;
    }

    // Downloads with the fixed arguments of the updater, the given time-out, into "tmp/x.zip".
    int download(const std::string& source, const char* timeout = "60")
    {
        // Only the time-out, source, destination and out fields vary; the other arguments are the
        // fixed values the updater passes.
        return download_(0, "", "Qemt", timeout, source.c_str(), (root_ + "tmp/x.zip").c_str(), &result_, message_,
                         &status_, 0);
    }
    int unzip(const std::string& zipFile, const std::string& folder)
    {
        // message_ receives the reason and count_ the number of files written.
        return unzip_((root_ + zipFile).c_str(), (root_ + folder).c_str(), message_, &count_);
    }

    vyk::SharedLibrary library_{VYDOWNLOAD_PATH};
    decltype(&CompareFileToDown) compare_ = nullptr;
    decltype(&VyDownLoadFileEx) download_ = nullptr;
    decltype(&UnZipFilesOrDir) unzip_ = nullptr;
    QTemporaryDir dir_;
    std::string root_;
    char message_[VYDOWNLOAD_MESSAGE_SIZE] = {};
    // Out fields start at 99 so a test can tell whether the library wrote them.
    unsigned short result_ = 99;
    unsigned short status_ = 99;
    unsigned short count_ = 99;
};

// Formats t in local time with strftime; 32 bytes hold every format used below.
std::string localStamp(std::time_t t, const char* format)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, format, &tm);
    return text;
}

TEST_F(DownLoadLibrary, CompareAsksForAMissingOrOlderFile)
{
    write("lib/tarn52s.so", "old");
    // The file is backdated three days so stamps a minute or a day on either side of its time can
    // be built.
    const std::time_t modified = std::time(nullptr) - 3 * 86400;
    const timeval times[2] = {{modified, 0}, {modified, 0}};
    ASSERT_EQ(utimes((root_ + "lib/tarn52s.so").c_str(), times), 0);
    const struct {
        std::string stamp;
        const char* file;
        int needed;
    } cases[] = {
        {localStamp(modified + 60, "%Y/%m/%d %H:%M:%S"), "lib/tarn52s.so", 1},
        {localStamp(modified, "%Y/%m/%d %H:%M:%S"), "lib/tarn52s.so", 0},
        {localStamp(modified - 60, "%Y-%m-%dT%H:%M:%S"), "lib/tarn52s.so", 0},
        {localStamp(modified + 86400, "%Y%m%d"), "lib/tarn52s.so", 1},
        {localStamp(modified - 86400, "%Y%m%d"), "lib/tarn52s.so", 0},
        {"", "lib/tarn52s.so", 0},            // the server lists no copy: keep ours
        {"yesterday", "lib/tarn52s.so", 1},   // unreadable: only the server copy is known
        {"2026/13/01 00:00:00", "lib/tarn52s.so", 1},
        {"", "lib/missing.so", 1},
    };
    // A stamp later than the file's time asks for the download, and an equal or earlier one does
    // not. Slash and ISO forms and a bare date are all read. An empty stamp keeps our copy, while
    // an unreadable stamp or a missing file asks for the server's.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stamp + " " + c.file);
        // compare_ returns non-zero when the download is needed.
        EXPECT_EQ(compare_(c.stamp.c_str(), (root_ + c.file).c_str()) != 0, c.needed);
    }
}

TEST_F(DownLoadLibrary, FetchesFromAFolderShareIgnoringLetterCase)
{
    write("share/Pkg/TARN52S.SO.ZIP", "zipped copy");
    // The share's letter case differs from the request, yet the fetch succeeds; a non-zero return
    // means success.
    ASSERT_NE(download(root_ + "share/pkg/tarn52s.so.zip"), 0) << message_;
    EXPECT_EQ(read("tmp/x.zip"), "zipped copy");
    EXPECT_EQ(result_, VYDL_OK);
    // A share fetch reports status 0, since there is no HTTP status.
    EXPECT_EQ(status_, 0);
    // Nothing but the destination is left in tmp.
    EXPECT_EQ(namesIn("tmp"), std::set<std::string>{"x.zip"});
}

TEST_F(DownLoadLibrary, FetchesOverHttp)
{
    LoopbackHttpServer server;
    server.serve("/pkg/tarn52s.so.zip", {200, std::string(200000, 'z')});
    // The earlier content must be replaced whole by the served body.
    write("tmp/x.zip", "previous download");
    ASSERT_NE(download(server.url("/pkg/tarn52s.so.zip")), 0) << message_;
    EXPECT_EQ(read("tmp/x.zip"), std::string(200000, 'z'));
    EXPECT_EQ(status_, 200);
}

TEST_F(DownLoadLibrary, AFailedFetchLeavesTheDestinationAsItWas)
{
    LoopbackHttpServer server;
    // One body is cut short (expected "transfer closed") and one stalls (expected "Operation too
    // slow" under a one-second time-out).
    server.serve("/broken.zip", {200, std::string(100000, 'b'), 5000});
    server.serve("/silent.zip", {200, "never sent", std::string::npos, true});
    const struct {
        std::string source;
        const char* timeout;
        unsigned short result;
        std::string reason;
    } cases[] = {
        {server.url("/broken.zip"), "60", VYDL_TRANSFER, "transfer closed"},
        {server.url("/missing.zip"), "60", VYDL_NOT_FOUND, "HTTP status 404 for " + server.url("/missing.zip")},
        {server.url("/silent.zip"), "1", VYDL_TRANSFER, "Operation too slow"},
        {root_ + "share/none.zip", "60", VYDL_NOT_FOUND, "no such file on the share: " + root_ + "share/none.zip"},
        {"ftp://127.0.0.1/x.zip", "60", VYDL_BAD_ARGUMENT, "unsupported address: ftp://127.0.0.1/x.zip"},
        {server.url("/broken.zip"), "soon", VYDL_BAD_ARGUMENT, "the time-out must be a positive number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        // The destination is reset before each case, so a failed fetch must leave exactly this
        // text.
        write("tmp/x.zip", "previous download");
        // Zero means failure; result_ gives the kind and message_ the reason.
        EXPECT_EQ(download(c.source, c.timeout), 0);
        EXPECT_EQ(result_, c.result);
        EXPECT_NE(std::string(message_).find(c.reason), std::string::npos) << message_;
        EXPECT_EQ(read("tmp/x.zip"), "previous download");
        EXPECT_EQ(namesIn("tmp"), std::set<std::string>{"x.zip"});  // no partial file left
    }
}

TEST_F(DownLoadLibrary, UnpacksByRenameSoAnOpenOldFileKeepsItsContent)
{
    write("lib/tarn52s.so", "old library");
    chmod((root_ + "lib/tarn52s.so").c_str(), 0750);
    writeZip(root_ + "new.zip", {{"tarn52s.so", "new library"}, {"doc/", ""}, {"doc/readme.txt", "read me"}});
    // Opened before unpacking: because the new file arrives by rename, this stream still reads the
    // old content.
    std::ifstream mapped(root_ + "lib/tarn52s.so", std::ios::binary);  // as a loaded library holds it

    ASSERT_NE(unzip("new.zip", "lib"), 0) << message_;
    // Two files are written; the doc/ folder entry is not counted.
    EXPECT_EQ(count_, 2);
    EXPECT_EQ(read("lib/tarn52s.so"), "new library");
    EXPECT_EQ(read("lib/doc/readme.txt"), "read me");
    // The replaced file's 0750 permissions carry over to the new one.
    EXPECT_EQ(fs::status(root_ + "lib/tarn52s.so").permissions() & fs::perms::all,
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mapped), {}), "old library");
}

TEST_F(DownLoadLibrary, RefusedArchivesChangeNothing)
{
    // Every case must leave this file and the outside folder exactly as they were.
    write("outside/kept.txt", "outside");
    const struct {
        const char* label;
        std::vector<ZipEntry> entries;
        std::string reason;
    } cases[] = {
        {"parent folder", {{"tarn52s.so", "new"}, {"../outside/kept.txt", "evil"}},
         "unsafe archive entry refused: ../outside/kept.txt (leaves the folder)"},
        {"parent folder with backslashes", {{"tarn52s.so", "new"}, {"..\\outside\\kept.txt", "evil"}},
         "(leaves the folder)"},
        {"absolute path", {{root_ + "outside/kept.txt", "evil"}, {"tarn52s.so", "new"}}, "(absolute path)"},
        {"drive letter", {{"C:/outside/kept.txt", "evil"}}, "(drive letter)"},
        {"symbolic link", {{"tarn52s.so", root_ + "outside/kept.txt", S_IFLNK | 0777}}, "(symbolic link)"},
        {"through a linked folder", {{"tarn52s.so", "new"}, {"sub/kept.txt", "evil"}},
         "unsafe archive entry refused: sub/kept.txt (goes through a linked folder)"},
        {"no file", {{"empty/", ""}}, "holds no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // lib is rebuilt each case with sub linking to outside, so the linked-folder case has a
        // real symbolic link to go through.
        fs::remove_all(root_ + "lib");
        write("lib/tarn52s.so", "old");
        fs::create_symlink(root_ + "outside", root_ + "lib/sub");
        writeZip(root_ + "hostile.zip", c.entries);

        // Refusal covers the whole archive: even a harmless tarn52s.so entry is not written, and
        // count_ stays 0.
        EXPECT_EQ(unzip("hostile.zip", "lib"), 0);
        EXPECT_NE(std::string(message_).find(c.reason), std::string::npos) << message_;
        EXPECT_EQ(count_, 0);
        EXPECT_EQ(read("lib/tarn52s.so"), "old");
        EXPECT_EQ(read("outside/kept.txt"), "outside");
        EXPECT_EQ(namesIn("outside"), std::set<std::string>{"kept.txt"});
    }
}

TEST_F(DownLoadLibrary, ABrokenArchiveChangesNothing)
{
    // Half of a valid archive, so it cannot be opened at all.
    const std::string whole = zipBytes({{"tarn52s.so", std::string(5000, 'n')}});
    write("cut.zip", whole.substr(0, whole.size() / 2));
    write("lib/tarn52s.so", "old");
    EXPECT_EQ(unzip("cut.zip", "lib"), 0);
    EXPECT_NE(std::string(message_).find("cannot open archive " + root_ + "cut.zip"), std::string::npos)
        << message_;
    // A missing destination folder is refused as well, not created.
    EXPECT_EQ(unzip("cut.zip", "no-such-folder"), 0);
    EXPECT_NE(std::string(message_).find("no such folder"), std::string::npos) << message_;
    EXPECT_EQ(read("lib/tarn52s.so"), "old");
    // No temporary or partial files are left beside the old library.
    EXPECT_EQ(namesIn("lib"), std::set<std::string>{"tarn52s.so"});
}

TEST_F(DownLoadLibrary, ALongReasonIsCutToTheBufferAtACharacterBoundary)
{
    const std::string lead = "no such file on the share: " + root_ + "share/";
    // Padding that puts the buffer's last byte one byte into a three-byte character.
    std::size_t padding = 100;
    // Counts the bytes left for the tail after the terminator, lead and padding. A remainder of 1
    // mod 3 means the last byte that fits falls one byte into a three-byte 检; for example, 301
    // bytes left fit 100 whole characters plus one byte.
    while ((VYDOWNLOAD_MESSAGE_SIZE - 1 - lead.size() - padding) % 3 != 1)
        ++padding;
    std::string name = root_ + "share/" + std::string(padding, 'x');
    for (int i = 0; i < 40; ++i)
        name += "检";
    const std::string full = "no such file on the share: " + name;

    EXPECT_EQ(download(name), 0);
    const std::string reason = message_;
    // Two less than the buffer: one byte for the terminator, and the lone first byte of the split
    // character is dropped.
    EXPECT_EQ(reason.size(), std::size_t{VYDOWNLOAD_MESSAGE_SIZE - 2});
    EXPECT_EQ(reason, full.substr(0, reason.size()));
    // The first byte not kept is no continuation byte (10xxxxxx), so the cut falls on a character
    // start.
    EXPECT_NE(static_cast<unsigned char>(full[reason.size()]) & 0xC0, 0x80);
}

}  // namespace
