// vyhost driving the plug-in built with the test option form: a whole script session from Init
// to release, how a raising call and a bad line end a script, and the modal GUI mode.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// output is the whole of standard output. status is the exit code, or -1 when the process did not
// exit normally or the pipe could not be opened.
struct HostRun {
    std::string output;
    int status = -1;
};

// Runs a shell command and collects its standard output and exit status.
HostRun RunCommand(const std::string& command)
{
    HostRun run;
    // popen runs the command through the shell, which lets callers use environment prefixes,
    // redirections and here-documents.
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    char buffer[4096];
    // Reads until fread returns 0 (end of output or error). With a null pipe the loop never runs.
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    const int raw = pipe ? pclose(pipe) : -1;
    // A process killed by a signal is not WIFEXITED and is reported as -1.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A run that waits for a user fails after the time limit instead of stalling the tests.
std::string Vyhost(const std::string& plugin)
{
    // Single quotes keep the program and plug-in paths as one shell word each, even when they
    // contain spaces.
    return std::string("timeout 60 '") + VYHOST_PROGRAM + "' --plugin '" + plugin + "'";
}

// Runs vyhost on the script, from a file or on standard input.
HostRun RunVyhost(const std::string& plugin, const std::string& script, bool fromStdin,
                  const std::string& options = "", const std::string& environment = "")
{
    // The process id and test name keep files apart between concurrently running test processes.
    // Within a test, each call writes and then removes the file, so a loop can reuse the same
    // name.
    const auto file = std::filesystem::temp_directory_path()
                      / ("vyhost-" + std::to_string(::getpid()) + "-"
                         + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    // The temporary stream is flushed and closed at the end of this statement, before vyhost reads
    // the file.
    std::ofstream(file) << script;
    // With fromStdin, "--script" is followed by a "<" redirection instead of a path, so vyhost
    // reads the script from standard input. environment is a prefix such as "VAR=x ", which sets
    // variables for this command only. Standard error is dropped, so only standard output is
    // compared.
    const HostRun run = RunCommand(environment + Vyhost(plugin) + options + " --script " + (fromStdin ? "< '" : "'") + file.string()
                                   + "' 2>/dev/null");
    std::filesystem::remove(file);
    return run;
}

// The session also shows state rules: a second Init on the same form returns -1, and after
// CloseForm the form reads as freed with ReturnCode 7. The last Init is never closed, so its
// OnDestroy and notify 304 come from the release when the script ends.
TEST(VyhostScript, SessionRunsFromInitToRelease)
{
    const std::string script = R"(# a host session
IsFormFreed
GetFormInfo
Init 796 SDTest60 SDTest60
GetVersion
GetFormInfo
SetVisible true
GetVisible
SetCondition [env, [TJ001 TJ002]]
Execute 5 false
Execute 6 true [5801 "20240101001"]
Execute 11 [5801] 3 "/tmp/slip" "300 dpi"
Execute 9 true
CloseDesigner
Init 796 SDTest60 SDTest60
CloseForm
IsFormFreed
ReturnCode
ReturnValue
Init 796 SDTest60 SDTest60
)";
    // Lines of the form "Name = value" are the host's report of each command's result, in variant
    // text. "form ..." and "notify ..." lines come from the plug-in and its notifications, in the
    // order they happen.
    const std::string expected = R"(IsFormFreed = true
GetFormInfo = -1 empty
notify 256
form Init [796, "SDTest60", "SDTest60", 0, ""]
Init = 0
GetVersion = "test-1.0"
GetFormInfo = 0 ["796", "SDTest60", "TARN52", "Test form"]
form OnShow
notify 272
SetVisible = ok
GetVisible = -1
form SetHostConditions ["TJ001", "TJ002"]
SetCondition = 0
form Run false
Execute = 0
form RunForKeys [5801, "20240101001"] true
Execute = 0
form OutputForKeys [5801] kind=3 dpi=96 file=/tmp/slip extra=
Execute = 0
Execute = -1
form CloseDesigner
CloseDesigner = ok
form Init [796, "SDTest60", "SDTest60", 0, ""]
Init = -1
form OnHide
notify 288
CloseForm = ok
form OnDestroy
notify 304
IsFormFreed = true
ReturnCode = 7
ReturnValue = "closed by user"
notify 256
form Init [796, "SDTest60", "SDTest60", 0, ""]
Init = 0
form OnDestroy
notify 304
)";
    // Both ways of feeding the script must give the same output and exit status 0.
    for (const bool fromStdin : {false, true}) {
        SCOPED_TRACE(fromStdin ? "standard input" : "file");
        const HostRun run = RunVyhost(TARN52_TEST_FORM_PLUGIN, script, fromStdin);
        EXPECT_EQ(run.output, expected);
        EXPECT_EQ(run.status, 0);
    }
}

// Exit status 1 means a call into the plug-in raised; status 2 means the host rejected a script
// line itself. In both cases nothing after the failing line runs, yet a form that was created is
// still released, as the OnDestroy lines show. The column for the bad value is counted on the
// whole script line, not on the value alone.
TEST(VyhostScript, RunStopsAtTheFirstFailingLine)
{
    const struct {
        const char* name;
        const char* plugin;
        const char* script;
        const char* output;
        int status;
    } cases[] = {
        {"plug-in raises", TARN52_NO_FORM_PLUGIN, "GetVisible\nInit 796 SDTest60 SDTest60\nGetVisible\n",
         "GetVisible = 0\nInit raised: Vyk DLL Internal Error :\\rNot Assign \\\"frmVRBaseOptClass\\\" varible\n", 1},
        {"params raise", TARN52_TEST_FORM_PLUGIN, "Init 796 SDTest60 SDTest60\nExecute 11 [K]\nGetVisible\n",
         "notify 256\nform Init [796, \"SDTest60\", \"SDTest60\", 0, \"\"]\nInit = 0\n"
         "Execute raised: Variant or safe array index out of bounds\nform OnDestroy\nnotify 304\n",
         1},
        {"unknown command", TARN52_TEST_FORM_PLUGIN, "GetVisible\nRunReport\nGetVisible\n",
         "GetVisible = 0\nline 2: unknown command RunReport\n", 2},
        {"bad value", TARN52_TEST_FORM_PLUGIN, "SetCondition [a\n", "line 1: missing ']' at column 16\n", 2},
        {"missing argument", TARN52_TEST_FORM_PLUGIN, "SetVisible\n", "line 1: SetVisible takes 1 argument(s)\n", 2},
        {"no form window", TARN52_TEST_FORM_PLUGIN, "CloseForm\n", "line 1: the controller has no form window\n", 2},
        {"freed controller", TARN52_TEST_FORM_PLUGIN, "FreeController\nGetVisible\n",
         "FreeController = ok\nline 2: no controller (run GetController first)\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun run = RunVyhost(c.plugin, c.script, false);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.status, c.status);
    }
}

// Without --plugin the built library is loaded, and a here-document feeds the script on standard
// input.
TEST(VyhostScript, PluginIsChosenByPathWithTheBuiltLibraryAsDefault)
{
    const std::string script = "'" + std::string(VYHOST_PROGRAM) + "' --script 2>/dev/null <<'EOF'\nGetVisible\nIsFormFreed\nEOF";
    const HostRun byDefault = RunCommand(script);
    EXPECT_EQ(byDefault.output, "GetVisible = 0\nIsFormFreed = true\n");
    EXPECT_EQ(byDefault.status, 0);

    const HostRun missing = RunCommand(Vyhost("/nonexistent/Tarn52C.so") + " --script </dev/null 2>/dev/null");
    // rfind from position 0 returns 0 only when the output starts with the message. The message is
    // checked on standard output, since standard error is discarded.
    EXPECT_EQ(missing.output.rfind("vyhost: cannot load plug-in: /nonexistent/Tarn52C.so", 0), 0u) << missing.output;
    EXPECT_EQ(missing.status, 1);
}

// Control and property names match regardless of case (edttj002, EDTTJ002, edtTJ002; btnQuery,
// btnquery; text, Text). The traced statements show the single quote in O'Neil doubled and the
// MaxLength value 8 used by the query. --trace-sql is what prints the "sql" lines.
TEST(VyhostScript, ControlsAreSetAndClickedByNameAndStatementsTraced)
{
    const std::string script = R"(Init 796 SDTest60 SDTest60
SetControl edttj002 text "O'Neil"
SetControl EDTTJ002 MaxLength 8
Click btnQuery
Click lblNote
SetControl edtTJ002 Text "a\r\nb"
Click btnquery
)";
    const std::string expected = R"(notify 256
form Init [796, "SDTest60", "SDTest60", 0, ""]
Init = 0
SetControl = ok
SetControl = ok
sql SELECT TJ001 FROM $$MOCTJ WHERE TJ002 = 'O''Neil' AND TJ009 < 8
form rows 1
Click = ok
form lblNote clicked
Click = ok
SetControl = ok
sql SELECT TJ001 FROM $$MOCTJ WHERE TJ002 = 'a\r\nb' AND TJ009 < 8
form rows 1
Click = ok
form OnDestroy
notify 304
)";
    const HostRun traced = RunVyhost(TARN52_HOST_FORM_PLUGIN, script, false, " --trace-sql");
    EXPECT_EQ(traced.output, expected);
    EXPECT_EQ(traced.status, 0);

    // Without the option the same run prints no statement.
    const HostRun quiet = RunVyhost(TARN52_HOST_FORM_PLUGIN, script, false);
    // The quiet run is only checked for the absence of any "sql " text and for its exit status.
    EXPECT_EQ(quiet.output.find("sql "), std::string::npos) << quiet.output;
    EXPECT_EQ(quiet.status, 0);
}

// Every case exits with status 2. Each case that ran Init ends with the form released, while "no
// form yet" never created one.
TEST(VyhostScript, ControlLinesThatCannotRunStopTheScript)
{
    const std::string init = "Init 796 SDTest60 SDTest60\n";
    const std::string initLines = "notify 256\nform Init [796, \"SDTest60\", \"SDTest60\", 0, \"\"]\nInit = 0\n";
    const std::string released = "form OnDestroy\nnotify 304\n";
    const struct {
        const char* name;
        std::string script;
        std::string output;
    } cases[] = {
        {"no form yet", "Click btnQuery\n", "line 1: the controller has no form window\n"},
        {"unknown control", init + "Click btnPrint\n", initLines + "line 2: the form has no control btnPrint\n" + released},
        {"unknown property", init + "SetControl edtTJ002 Caption x\n",
         initLines + "line 2: edtTJ002 has no property Caption\n" + released},
        {"unknown property to read", init + "GetControl edtTJ002 Caption\n",
         initLines + "line 2: edtTJ002 has no property Caption\n" + released},
        {"value of the wrong type", init + "SetControl edtTJ002 MaxLength many\n",
         initLines + "line 2: edtTJ002.MaxLength does not take the value \"many\"\n" + released},
        {"array value", init + "SetControl edtTJ002 Text [a]\n",
         initLines + "line 2: a property value is a single value, not [\"a\"]\n" + released},
        {"disabled control", init + "Click btnLocked\n", initLines + "line 2: btnLocked is disabled\n" + released},
        {"no widget", init + "Click cdsSlip\n", initLines + "line 2: cdsSlip is no control that can be clicked\n" + released},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun run = RunVyhost(TARN52_HOST_FORM_PLUGIN, c.script, false);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.status, 2);
    }
}

// The message follows the language of the client's user interface, which without a client
// profile is the system's code page.
TEST(VyhostScript, HostWindowsTakeTheScriptsAnswersFromTheDemoCompany)
{
    // Answers are queued and taken by the next host window. btnPick with none picks S0001, Answer
    // 3 picks S0003, and Answer empty picks nothing and shows a message. btnDate with none returns
    // 20240131, and with the queued "20250704" returns that date.
    const std::string script = R"(Init DS DEMO ctx
Click btnPick
Answer 3
Click btnPick
Answer empty
Click btnPick
Click btnDate
Answer "20250704"
Click btnDate
)";
    const std::string expected = R"(notify 256
form Init ["DS", "DEMO", "ctx", 0, ""]
Init = 0
form picked S0001
Click = ok
Answer = ok
form picked S0003
Click = ok
Answer = ok
form picked none: MESSAGE
Click = ok
form date "20240131"
Click = ok
Answer = ok
form date "20250704"
Click = ok
form OnDestroy
notify 304
)";
    // The pid keeps this SQLite file apart from other runs. Both languages share it, and it is
    // removed after the loop.
    const std::filesystem::path data = std::filesystem::temp_directory_path()
                                       / ("vyhost-demo-" + std::to_string(::getpid()));
    const struct {
        const char* codePage;
        const char* message;
    } languages[] = {{"936", "没有符合条件的资料！"}, {"437", "No data match the conditions!"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.codePage);
        // VYK_REGISTRY points at a missing file, so there is no client profile, and
        // VYK_SYSCODEPAGE alone chooses the message language.
        const HostRun run = RunVyhost(TARN52_HOST_FORM_PLUGIN, script, false, "",
                                      "VYK_DB='sqlite:" + data.string() + "' VYK_REGISTRY=/nonexistent VYK_SYSCODEPAGE="
                                          + language.codePage + " ");
        std::string output = expected;
        // Replaces the 7-character placeholder "MESSAGE" with the text expected for this code
        // page.
        output.replace(output.find("MESSAGE"), 7, language.message);
        EXPECT_EQ(run.output, output);
        EXPECT_EQ(run.status, 0);
    }
    std::filesystem::remove_all(data);
}

// Without a user the plug-in's questions are printed and answered from the script, and the
// session goes on; a button word in the queue waits for the next message.
TEST(VyhostScript, MessagesOfThePluginArePrintedAndAnsweredFromTheScript)
{
    // The first btnAsk has no queued answer and takes the message's default button, which deletes.
    // The queued "no" keeps, and "YES" matches regardless of case and deletes. btnName's input
    // prompt has no answer, and the name used is the value printed after the prompt. A word naming
    // no button of the message, or one met by a host window instead of a message, makes the Click
    // raise, so the exit status is 1.
    const std::string init = "Init DS DEMO ctx\n";
    const std::string initLines = "notify 256\nform Init [\"DS\", \"DEMO\", \"ctx\", 0, \"\"]\nInit = 0\n";
    const std::string asked = "message confirmation 删除单据 5801？\\r\\n删除后不能恢复\n";
    const std::string released = "form OnDestroy\nnotify 304\n";
    const struct {
        const char* name;
        std::string script;
        std::string output;
        int status;
    } cases[] = {
        {"default button, then queued answers",
         init + "Click btnAsk\nAnswer no\nClick btnAsk\nAnswer YES\nClick btnAsk\nClick btnName\n",
         initLines + asked + "form deleted\nClick = ok\nAnswer = ok\n" + asked + "form kept\nClick = ok\nAnswer = ok\n"
             + asked + "form deleted\nClick = ok\ninput \"名称\" \"方案A\"\nform name 方案A\nClick = ok\n" + released,
         0},
        {"button the message does not have", init + "Answer retry\nClick btnAsk\n",
         initLines + "Answer = ok\n" + asked
             + "Click raised: The script's answer \\\"retry\\\" names no button of the message (yes, no)\n" + released,
         1},
        {"button word met by a host window", init + "Answer cancel\nClick btnDate\n",
         initLines + "Answer = ok\nClick raised: The script's answer \\\"cancel\\\" is meant for a message, not for a "
                     "host window\n" + released,
         1},
    };
    // A different file name from the demo test keeps the two tests' databases apart.
    const std::filesystem::path data = std::filesystem::temp_directory_path()
                                       / ("vyhost-messages-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HostRun run = RunVyhost(TARN52_HOST_FORM_PLUGIN, c.script, false, "",
                                      "VYK_DB='sqlite:" + data.string() + "' VYK_REGISTRY=/nonexistent ");
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(run.status, c.status);
    }
    std::filesystem::remove_all(data);
}

// With --modal the host runs Init, then ShowModal, whose result 1 is printed after the form's show
// and hide events; the form is freed last. --user 5 replaces the first Init argument, which is
// otherwise 796.
TEST(VyhostGui, ModalFormIsShownThenFormAndControllerFreed)
{
    const HostRun shown = RunCommand(Vyhost(TARN52_TEST_FORM_PLUGIN) + " --modal --user 5 2>/dev/null");
    EXPECT_EQ(shown.output, "notify 256\nform Init [\"5\", \"SDTest60\", \"SDTest60\", 0, \"\"]\nInit = 0\n"
                            "form ShowModal\nform OnShow\nnotify 272\nform OnHide\nnotify 288\nShowModal = 1\n"
                            "form OnDestroy\nnotify 304\n");
    EXPECT_EQ(shown.status, 0);

    // A failed Init: the form is not shown, only released.
    const HostRun failed = RunCommand(Vyhost(TARN52_TEST_FORM_PLUGIN) + " --modal --company '' 2>/dev/null");
    EXPECT_EQ(failed.output, "notify 256\nform Init [\"796\", \"\", \"SDTest60\", 0, \"\"]\nInit = -1\n"
                             "form OnDestroy\nnotify 304\n");
    EXPECT_EQ(failed.status, 1);
}

}  // namespace
