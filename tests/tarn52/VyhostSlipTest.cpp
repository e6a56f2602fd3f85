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
        // A run that waits for a user fails after the time limit instead of stalling the tests.
        const std::string command = "VYK_REGISTRY='" + d + "/registry.ini' VYK_DB='sqlite:" + d + "/db' timeout 60 '" +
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

#ifndef TARN52_EDITION_CHT
// The save button opens the condition editor as a modal window; the script's next lines fill in
// its name and press OK. Later vyhost processes on the same company replace and open the scheme.
TEST_F(VyhostSlip, ASchemeSavedInOneSessionOpensInTheNext)
{
    const std::string start = "Init U003 DEMO ctx1 0 \"options\"\nSetVisible true\n";
    const HostRun saved = run(start +
                              "SetControl splTJ005.edBegin Text \"2026/12/01\"\n"
                              "SetControl splTJ005.edFinal Text \"2026/12/31\"\n"
                              "SetControl splTJ001.edBegin Text \"S0001\"\n"
                              "SetControl splTJ001.edFinal Text \"S0003\"\n"
                              "Click btnInsert\n"
                              "SetControl edConName Text \"月结\"\n"
                              "GetControl edConName MaxLength\n"
                              "Click btnOk\n"
                              "FreeForm\n");
    EXPECT_EQ(saved.status, 0) << saved.output;
    // The editor's lines run before the click that opened it returns.
    EXPECT_NE(saved.output.find("SetControl = ok\nGetControl = \"20\"\nClick = ok\nClick = ok\n"), std::string::npos)
        << saved.output;

    // The same name again: the editor asks whether to replace the scheme, and the script's
    // queued answer presses OK, inside the editor, inside the click on the save button.
    const HostRun replaced = run(start +
                                 "SetControl splTJ005.edBegin Text \"2026/12/01\"\n"
                                 "SetControl splTJ005.edFinal Text \"2026/12/30\"\n"
                                 "SetControl splTJ001.edBegin Text \"S0001\"\n"
                                 "SetControl splTJ001.edFinal Text \"S0003\"\n"
                                 "Click btnInsert\n"
                                 "SetControl edConName Text \"月结\"\n"
                                 "Answer ok\n"
                                 "Click btnOk\n"
                                 "FreeForm\n");
    EXPECT_EQ(replaced.status, 0) << replaced.output;
    EXPECT_NE(replaced.output.find("SetControl = ok\nAnswer = ok\nmessage confirmation 此方案名已存在！"), std::string::npos)
        << replaced.output;

    const HostRun opened = run(start +
                               "SetControl lstCondition ItemIndex 0\n"
                               "Click btnOpen\n"
                               "GetControl splTJ005.edBegin Text\n"
                               "GetControl splTJ005.edFinal Text\n"
                               "GetControl splTJ001.edBegin Text\n"
                               "GetControl splTJ001.edFinal Text\n"
                               "FreeForm\n");
    EXPECT_EQ(opened.status, 0) << opened.output;
    EXPECT_NE(opened.output.find("Click = ok\nGetControl = \"2026/12/01\"\nGetControl = \"2026/12/30\"\n"
                                 "GetControl = \"S0001\"\nGetControl = \"S0003\"\n"),
              std::string::npos)
        << opened.output;
}

// A script that ends or fails while the editor is open closes it, so vyhost never waits for a
// user who is not there; nothing is saved.
TEST_F(VyhostSlip, AScriptThatLeavesTheEditorOpenClosesIt)
{
    const std::string start = "Init U003 DEMO ctx1 0 \"options\"\nSetVisible true\nClick btnInsert\n";
    const struct {
        const char* name;
        std::string lines;
        int status;
        const char* last;
    } cases[] = {
        {"the script ends", "", 0, "Click = ok\nnotify 304\n"},
        {"a line fails", "Click btnPrintNothing\nFreeForm\n", 2, "line 4: the form has no control btnPrintNothing\nnotify 304\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun r = run(start + c.lines);
        EXPECT_EQ(r.status, c.status) << r.output;
        const std::string last(c.last);
        ASSERT_GE(r.output.size(), last.size()) << r.output;
        EXPECT_EQ(r.output.substr(r.output.size() - last.size()), last) << r.output;
    }
    const HostRun listed = run("Init U003 DEMO ctx1 0 \"options\"\nSetVisible true\nSetControl lstCondition ItemIndex 0\n"
                               "GetControl lstCondition ItemIndex\n");
    EXPECT_NE(listed.output.find("GetControl = \"-1\"\n"), std::string::npos) << listed.output;
}
#endif

// The slip form's own message for a run without rows is printed and answered; the script goes on.
TEST_F(VyhostSlip, RunWithoutRowsPrintsTheMessageAndGoesOn)
{
    const HostRun r = run("Init U003 DEMO ctx1 0 \"options\"\n"
                          "SetControl edtTJ002 Text \"O'Br\"\n"
                          "Click btnOk\n"
                          "Answer ok\n"
                          "Click btnOk\n"
                          "GetVisible\n");
    EXPECT_EQ(r.status, 0) << r.output;
    const std::string message = "message warning 没有符合条件的资料！\nClick = ok\n";
    EXPECT_NE(r.output.find("TJ002='O''Br'"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(message + "Answer = ok\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(message + "GetVisible = 0\n"), std::string::npos) << r.output;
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
