// vyhost driving the real plug-in: Init opens the slip report's option form on the embedded
// default (an in-process server on a demo SQLite company), and a host-driven picture run sends
// the slip statement, traced by --trace-sql, and writes every page (BMP and PDF, which need no
// picture library in the client folder).
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

struct HostRun {
    std::string output;
    int status = -1;
};

class VyhostSlip : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.path() + QStringLiteral("/client"));
        write(QStringLiteral("registry.ini"),
              QStringLiteral("[Software\\Vyk\\Tolvane]\nClientPath=%1/client/\nServerPath=%1/client/\n").arg(dir.path()));
        write(QStringLiteral("client/TolvaneC.ini"), QStringLiteral("[CodePage]\nUICodePage=936\nDBCodePage=936\n"));
    }
    void write(const QString& name, const QString& text)
    {
        QFile f(dir.path() + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    HostRun run(const std::string& script)
    {
        write(QStringLiteral("script.txt"), QString::fromStdString(script));
        const std::string d = dir.path().toStdString();
        // A run that waits for a window nobody answers counts as failed, not as a hung test.
        const std::string command = "timeout 60 env VYK_REGISTRY='" + d + "/registry.ini' VYK_DB='sqlite:" + d + "/db' '" +
                                    VYHOST_PROGRAM + "' --plugin '" + TARN52_PLUGIN + "' --trace-sql --script '" + d +
                                    "/script.txt' 2>/dev/null";
        HostRun result;
        FILE* pipe = popen(command.c_str(), "r");
        EXPECT_NE(pipe, nullptr);
        char buffer[4096];
        for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            result.output.append(buffer, n);
        const int raw = pipe ? pclose(pipe) : -1;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        return result;
    }
    QStringList pages(const QString& prefix) const
    {
        return QDir(dir.path()).entryList({prefix + QStringLiteral("*")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir dir;
};

TEST_F(VyhostSlip, InitOpensTheSlipFormAndHostKeysWriteTheirPages)
{
    const std::string d = dir.path().toStdString();
    const HostRun r = run("Init U003 DEMO ctx1 0 \"options\"\n"
                          "GetVersion\n"
                          "GetFormInfo\n"
                          "Execute 11 [\"5901\", \"\", \"\", \"\"] 0 \"" + d + "/receipt\" 96\n"
                          "Execute 11 [\"5902\", \"\", \"\", \"\"] 3 \"" + d + "/pdf\" 96\n"
                          "FreeForm\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Init = 0\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("GetVersion = \"890901-1.4.1.0\"\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("GetFormInfo = 0 [\"U003\", \"DEMO\", \"TARN52\""), std::string::npos) << r.output;
    // The host's keys and the user's row permission, without the per-table permission of form runs.
    EXPECT_NE(r.output.find("FROM $$MOCTJ AS MOCTJ LEFT JOIN $$MOCTI AS MOCTI"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("WHERE (1=1  and (TJ002='5901')) and (MOCTJ.TJ001 IN ('S0001','S0002'))"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("(TJ002='5902')"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Execute = -1"), std::string::npos) << r.output;
    EXPECT_FALSE(pages(QStringLiteral("receipt")).isEmpty());
    EXPECT_TRUE(pages(QStringLiteral("receipt")).first().endsWith(QStringLiteral(".bmp")));
    EXPECT_FALSE(pages(QStringLiteral("pdf")).isEmpty());
    EXPECT_TRUE(pages(QStringLiteral("pdf")).first().endsWith(QStringLiteral(".pdf")));
}

// JPG and GIF pages go through the picture library of the client folder: the format form of a
// host-driven run, never shown, must still know that folder.
TEST_F(VyhostSlip, HostKeysWriteJpgAndGifPagesThroughTheClientsPictureLibrary)
{
    QDir().mkpath(dir.path() + QStringLiteral("/client/C_VYBIN"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(PICTURE_LIBRARY), dir.path() + QStringLiteral("/client/C_VYBIN/VyBmpToFile.so")));
    const std::string d = dir.path().toStdString();
    const HostRun r = run("Init U003 DEMO ctx1 0 \"options\"\n"
                          "Execute 11 [\"5901\", \"\", \"\", \"\"] 1 \"" + d + "/jpg\" 96\n"
                          "Execute 11 [\"5901\", \"\", \"\", \"\"] 2 \"" + d + "/gif\" 96\n"
                          "FreeForm\n");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("Execute = -1"), std::string::npos) << r.output;
    for (const char* kind : {"jpg", "gif"}) {
        SCOPED_TRACE(kind);
        const QStringList written = pages(QString::fromLatin1(kind));
        ASSERT_FALSE(written.isEmpty());
        EXPECT_TRUE(written.first().endsWith(QLatin1Char('.') + QLatin1String(kind)));
    }
}

}  // namespace
