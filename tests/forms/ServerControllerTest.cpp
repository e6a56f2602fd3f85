// The report's server-controller library found on the server's work paths, or fetched there by
// the file updater when missing: a library built for these tests (PROBES.so) shows the whole path.
#include "FormFixture.h"
#include "ZipWriter.h"

#include <QDir>
#include <QFile>

using vyk::Variant;
using vyk::VarArrayOf;

namespace {

std::string readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

}  // namespace

namespace {

class ServerController : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        root = installation.rootPath();
        out = root + "probes.out";
        // The test library writes the arguments it receives to this file, and each test reads them
        // back through out.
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
            // Entries are numbered from Path1 and built as root, folder and a slash: {"w1", "w2"}
            // gives Path1=<root>w1/ and Path2=<root>w2/, so root must end in a separator.
            section += QStringLiteral("Path%1=%2%3/\n").arg(++i).arg(root, folder);
        }
        installation.serverProfile(section);
    }
    void place(const char* library, const QString& folder)
    {
        // The copy is always named PROBES.so, so a test chooses which build the controller finds
        // only by the folder it places it in.
        QFile::copy(QString::fromLatin1(library), root + folder + "/PROBES.so");
    }
    bool call(const char* name, const char* kind)
    {
        // Only name and kind vary; the other arguments are fixed markers, so the array the library
        // writes shows which of them each kind passes and in which order.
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
    // The library sits only in the second work path, so the lookup has to go past the first one.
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
        // Removing the output first keeps a file from the previous case from passing for this one.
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
    // Neither outcome raises: "raise" makes the call return false, "error" still returns true, and
    // each text is appended with a "; " separator.
    EXPECT_FALSE(call("raise", "a"));
    EXPECT_EQ(f->MessageTexts, QStringLiteral("controller raised; "));
    EXPECT_TRUE(call("error", "a"));
    EXPECT_EQ(f->MessageTexts, QStringLiteral("controller raised; controller reports an error; "));
    EXPECT_TRUE(call("run", "a"));  // an empty error text clears the messages
    EXPECT_EQ(f->MessageCodes, QString());
}

TEST_F(ServerController, LibraryWithoutTheExportOrNoPathsGiveFalse)
{
    workPaths({"w1"});
    place(NOEXPORTS_PATH, "w1");
    // The export is absent, so the call fails before the library could write any output.
    EXPECT_FALSE(call("run", "a"));
    EXPECT_FALSE(QFile::exists(out));
    QString file;
    EXPECT_FALSE(f->LocateServerLibrary("PROBE", {}, file));
    EXPECT_TRUE(file.isEmpty());
}

TEST_F(ServerController, MissingLibraryIsFetchedIntoThePackagePath)
{
    workPaths({"w1", "app/S_PKG"});
    installation.addRegistry(QStringLiteral("[Software\\Qemt\\Ostrun]\nGoAhead=1\n"));
    QDir().mkpath(root + "share");
    // The archive lies beside the listed path with a .zip suffix and holds the test library under
    // the name the lookup expects.
    writeZip((root + "share/probes.so.zip").toStdString(), {{"PROBES.so", readAll(PROBES_PATH)}});
    host->fileList = ("<Modify>20990101</Modify><Path>" + root + "share/probes.so</Path>").toStdString();

    EXPECT_TRUE(call("run", "a")) << f->MessageTexts.toStdString();
    // The fetched library lands in the work path ending in S_PKG, not in the first one.
    EXPECT_TRUE(QFile::exists(root + "app/S_PKG/PROBES.so"));
    EXPECT_FALSE(QFile::exists(root + "w1/PROBES.so"));
    // The host is asked for the lower-case file name, not the PROBES.so name used on disk.
    EXPECT_EQ(host->lastCall("Host.GetFileList"), "Host.GetFileList [\"probes.so\"]");
    EXPECT_FALSE(readAll(out).empty());
}

TEST_F(ServerController, UpdaterSwitchedOffUsesTheLocalCopy)
{
    workPaths({"w1"});
    place(PROBES_PATH, "w1");
    installation.addRegistry(QStringLiteral("[Software\\Qemt\\Ostrun]\nGoAhead=0\n"));
    // The listed path does not exist, so success shows that the copy in w1 ran with no download.
    host->fileList = "<Modify>20990101</Modify><Path>/nowhere/probes.so</Path>";
    EXPECT_TRUE(call("run", "a"));
}

TEST_F(ServerController, FailedUpdateTriesNoStaleCopy)
{
    workPaths({"w1"});
    place(PROBES_PATH, "w1");
    installation.addRegistry(QStringLiteral("[Software\\Qemt\\Ostrun]\nGoAhead=1\n"));
    host->fileList = ("<Modify>20990101</Modify><Path>" + root + "noshare/probes.so</Path>").toStdString();
    answer = mrAbort;  // the updater asks Abort or Retry
    // The download fails and Abort is chosen, so the call fails; the absent output file shows the
    // copy in w1 was not run either.
    EXPECT_FALSE(call("run", "a"));
    EXPECT_TRUE(f->MessageTexts.contains("DownLoad new file"));
    EXPECT_FALSE(QFile::exists(out));
}
