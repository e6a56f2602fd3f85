// Opening a run's data in the format form: rebuilt statements, fall-backs and messages.
#include "report/FormatRun.h"
#include "report/ReportQuery.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vyk::report;

namespace {

// A format form whose answers a test chooses; records what was asked of it.
class FakeStage : public TFormatStage {
public:
    // OpenReportData returns rebuiltResult when asked for exactly the rebuilt statement and
    // plainResult for anything else. In the cases, 1 means rows, 0 no rows and -1 failure.
    int plainResult = 1, rebuiltResult = 1;
    bool extended = false, relations = false, throwOnExtend = false, throwOnOpen = false;
    std::string rebuilt;
    std::vector<std::string> calls;

    int OpenReportData(const std::string& sql) override
    {
        calls.push_back("open " + sql);
        if (throwOnOpen)
            throw std::runtime_error("server gone");
        return sql == rebuilt ? rebuiltResult : plainResult;
    }
    bool HasExtendedFields() override { return extended; }
    bool CheckRelations(const std::vector<std::string>& pieces) override
    {
        // Logs the first and sixth query pieces, which the cases show as the select and join
        // texts, each with a trailing blank. at() throws if fewer than six pieces are passed.
        calls.push_back("check " + pieces.at(0) + "|" + pieces.at(5));
        return relations;
    }
    void ApplyRelations(const std::vector<std::string>& pieces) override
    {
        // Logs the third piece, which is "0" for the query built in pieces().
        calls.push_back("apply " + pieces.at(2));
    }
    void RunFieldWizard() override { calls.push_back("wizard"); }
    std::string ExtendSQL(const std::string&) override
    {
        if (throwOnExtend)
            throw std::runtime_error("bad extension");
        return rebuilt;
    }
    void DisableAddedControls() override { calls.push_back("disable"); }
};

// Collects, in order, what the three prompts show. A coded message is stored as
// text;number;arguments, an error gets the prefix "error ", and a question gets the prefix "ask "
// and is answered with answerYes.
struct Shown {
    std::vector<std::string> messages;
    bool answerYes = true;
    TRunPrompts prompts()
    {
        return {[this](const std::string& t, const std::string& n, const std::vector<std::string>& a) {
                    std::string m = t + ";" + n;
                    for (const auto& x : a)
                        m += ";" + x;
                    messages.push_back(m);
                },
                [this](const std::string& text) { messages.push_back("error " + text); },
                [this](const std::string& text) {
                    messages.push_back("ask " + text);
                    return answerYes;
                }};
    }
};

// Only the select and join pieces are set. OpenFormatData receives them alongside the plain
// statement "S".
TReportQuery pieces()
{
    TReportQuery q;
    q.SetSelect("SELECT TJ001");
    q.SetJoin("LEFT JOIN X");
    return q;
}

}  // namespace

TEST(FormatRun, OutcomesAndTheirMessages)
{
    const std::string error = std::string("error ") + kExtendedFieldsFailed;
    const std::string ask = std::string("ask ") + kRunWithoutExtendedFields;
    struct Case {
        const char* name;
        std::function<void(FakeStage&, Shown&, TFormatRunSettings&)> setUp;
        TFormatResult result;
        std::vector<std::string> calls;
        std::vector<std::string> messages;
    };
    // A plain open returning 0 gives frNoData with message 000006, and -1 gives frFailed with a
    // message carrying the two strings from the settings. If opening throws, the builder flag
    // decides: with it off the run fails silently; with it on the user is asked and the retry
    // throws again. Extended fields with relations apply them and run the wizard before opening
    // "R"; a blank rebuilt statement falls back to "S"; a failing "R" shows only its own error; an
    // exception while rebuilding asks whether to run the plain statement, and declining fails with
    // the server message.
    const std::vector<Case> cases = {
        {"rows", [](FakeStage&, Shown&, TFormatRunSettings&) {}, frReady, {"open S"}, {}},
        {"no rows", [](FakeStage& s, Shown&, TFormatRunSettings&) { s.plainResult = 0; }, frNoData, {"open S"},
         {"W;000006"}},
        {"failure names the server", [](FakeStage& s, Shown&, TFormatRunSettings&) { s.plainResult = -1; }, frFailed,
         {"open S"}, {"E;000025;10.0.0.5;211"}},
        {"builder off, exception while opening: no message",
         [](FakeStage& s, Shown&, TFormatRunSettings& t) { s.throwOnOpen = true; t.SQLBuilderOn = false; }, frFailed,
         {"open S"}, {}},
        {"builder on, exception while opening: asked, the retry raises again",
         [](FakeStage& s, Shown&, TFormatRunSettings&) { s.throwOnOpen = true; }, frFailed, {"open S", "open S"}, {ask}},
        {"builder off, disabled in the configuration",
         [](FakeStage&, Shown&, TFormatRunSettings& t) { t.SQLBuilderOn = false; t.SQLBuilderEnabled = false; },
         frReady, {"disable", "open S"}, {}},
        {"extended fields with relations",
         [](FakeStage& s, Shown&, TFormatRunSettings&) { s.extended = s.relations = true; s.rebuilt = "R"; }, frReady,
         {"check SELECT TJ001 |LEFT JOIN X ", "apply 0", "wizard", "open R"}, {}},
        {"extended fields, nothing rebuilt",
         [](FakeStage& s, Shown&, TFormatRunSettings&) { s.extended = true; s.rebuilt = "  "; }, frReady,
         {"check SELECT TJ001 |LEFT JOIN X ", "open S"}, {}},
        {"rebuilt statement fails: own message only",
         [](FakeStage& s, Shown&, TFormatRunSettings&) { s.extended = true; s.rebuilt = "R"; s.rebuiltResult = -1; },
         frFailed, {"check SELECT TJ001 |LEFT JOIN X ", "open R"}, {error}},
        {"rebuilding raises, user runs plainly",
         [](FakeStage& s, Shown&, TFormatRunSettings&) { s.extended = true; s.throwOnExtend = true; }, frReady,
         {"check SELECT TJ001 |LEFT JOIN X ", "open S"}, {ask}},
        {"rebuilding raises, user declines",
         [](FakeStage& s, Shown& m, TFormatRunSettings&) { s.extended = true; s.throwOnExtend = true; m.answerYes = false; },
         frFailed, {"check SELECT TJ001 |LEFT JOIN X "}, {ask, "E;000025;10.0.0.5;211"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeStage stage;
        Shown shown;
        // Both builder flags start on, followed by the two strings that appear in the failure
        // message.
        TFormatRunSettings settings{true, true, "10.0.0.5", "211"};
        c.setUp(stage, shown, settings);
        EXPECT_EQ(OpenFormatData(stage, pieces(), "S", settings, shown.prompts()), c.result);
        EXPECT_EQ(stage.calls, c.calls);
        EXPECT_EQ(shown.messages, c.messages);
    }
}

TEST(FormatRun, PageFileNamesArePaddedToTheDigitsOfTheCount)
{
    // The number is padded to the digit count of the total: 3 of 9 stays "3", 3 of 10 becomes
    // "03", and 12 of 120 becomes "012".
    EXPECT_EQ(PageFileName("/tmp/slip", 3, 9), "/tmp/slip3");
    EXPECT_EQ(PageFileName("/tmp/slip", 3, 10), "/tmp/slip03");
    EXPECT_EQ(PageFileName("/tmp/slip", 12, 120), "/tmp/slip012");
    EXPECT_EQ(PageFileName("p", 1, 1), "p1");
}
