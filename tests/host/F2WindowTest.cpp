// vyhost's F2 window object: the candidates come from the server's object, the choice from the
// prompts, and the rows picked go back as the server sent them. Script prompts answer from the
// script's queue or with their fixed defaults.

#include "F2Window.h"
#include "HostPrompts.h"

#include <gtest/gtest.h>

using namespace vyk;
using vyhost::TF2Window;
using vyhost::TPickRequest;
using vyhost::TScriptPrompts;

namespace {

// The server's side: three supplier rows (one in traditional characters and one in legacy bytes,
// which must come back untouched), an empty list for source "NONE", and two phrases.
class ServerF2Window : public DispatchObject {
public:
    // F2GetData ignores everything but the source, the first element of its first argument. "NONE"
    // gets Unassigned, and any other source gets the same three rows.
    ServerF2Window() : DispatchObject("TVykF2Window")
    {
        addMethod("F2GetData", [](Args& a) -> Variant {
            if (VarToStr(a[0][0]) == "NONE")
                return {};
            return VarArrayOf({VarArrayOf({"S001", "東方機械"}), VarArrayOf({"S002", ByteString{"\xb6\xab"}}),
                               VarArrayOf({"S003", "华南五金"})});
        });
        // Records its first argument so a test can check which user the window passed on.
        addMethod("Phrases", [](Args& a) {
            lastUser = VarToStr(a[0]);
            return VarArrayOf({"品质不良", "规格不符"});
        });
    }
    // Inline static, shared by every instance and every test, and never reset.
    static inline std::string lastUser;
};

// Builds the nineteen-element request, in the same layout the host form sends. The source is first
// and the key second, multiple choice is fourth, there is no host object, and "DS" comes last.
Variant PickRequest(const char* source, bool multi)
{
    return VarArrayOf({source, "01", Variant(), multi, "", "DEMO", "ctx", 0, 1, false, 1, "", "", "", "", true, true,
                       Variant(), "DS"});
}

Variant Pick(TF2Window& window, const char* source, bool multi)
{
    // The whole request travels as the single argument of F2GetData.
    return window.call("F2GetData", {PickRequest(source, multi)});
}

TEST(VyhostF2Window, PickListsAnswerTheChosenRowsAsTheServerSentThem)
{
    const auto server = std::make_shared<ServerF2Window>();
    const Variant row1 = VarArrayOf({"S001", "東方機械"});
    const Variant row2 = VarArrayOf({"S002", ByteString{"\xb6\xab"}});
    const Variant row3 = VarArrayOf({"S003", "华南五金"});
    const struct {
        const char* name;
        bool multi;
        Variant answer;  // Unassigned with `queued` false: no answer queued
        bool queued;
        Variant expected;
    } cases[] = {
        {"no answer: the first row", false, {}, false, VarArrayOf({row1})},
        {"no answer in multiple choice: the first row", true, {}, false, VarArrayOf({row1})},
        {"row 2 keeps its legacy bytes", false, 2, true, VarArrayOf({row2})},
        {"several rows, in list order", true, VarArrayOf({3, 1, 3}), true, VarArrayOf({row1, row3})},
        {"cancelled", false, Variant(), true, Variant()},
        {"cancelled with null", true, Variant::null(), true, Variant()},
    };
    // Answers are 1-based row numbers. 2 picks the second row, and {3, 1, 3} gives rows 1 and 3 in
    // list order, the repeat dropped. Unassigned or null cancels and yields Unassigned.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh prompts per case, so no answer is left over from an earlier case.
        const auto prompts = std::make_shared<TScriptPrompts>();
        // With nothing queued the script prompts fall back to their default, the first row, in
        // single and multiple choice alike.
        if (c.queued)
            prompts->QueueAnswer(c.answer);
        TF2Window window(server, prompts);
        EXPECT_EQ(Pick(window, "PURMA", c.multi), c.expected);
        // Every queued answer is consumed by exactly one pick.
        EXPECT_EQ(prompts->PendingAnswers(), 0u);
    }
}

TEST(VyhostF2Window, AnswersThatDoNotFitTheListRaiseAndAnEmptyListAsksNothing)
{
    const auto server = std::make_shared<ServerF2Window>();
    const struct {
        const char* name;
        bool multi;
        Variant answer;
    } cases[] = {
        {"row beyond the list", false, 4},
        {"row 0", false, 0},
        {"a fraction", false, 1.5},
        {"text", false, "S001"},
        {"several rows of a single choice", false, VarArrayOf({1, 2})},
    };
    // Each answer is queued for a three-row list and must raise DispatchError from the call. These
    // are a number outside 1 to 3, zero, a fraction, text, or an array for a single choice.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto prompts = std::make_shared<TScriptPrompts>();
        prompts->QueueAnswer(c.answer);
        TF2Window window(server, prompts);
        EXPECT_THROW(Pick(window, "PURMA", c.multi), DispatchError);
    }
    const auto prompts = std::make_shared<TScriptPrompts>();
    prompts->QueueAnswer(1);
    TF2Window window(server, prompts);
    EXPECT_TRUE(Pick(window, "NONE", false).isEmpty());
    EXPECT_EQ(prompts->PendingAnswers(), 1u);  // no window, so the answer waits for the next one
}

TEST(VyhostF2Window, DatesAndPhrasesComeFromTheScriptOrTheDefaults)
{
    const auto server = std::make_shared<ServerF2Window>();
    const auto prompts = std::make_shared<TScriptPrompts>();
    TF2Window window(server, prompts);
    // ShowInputDay takes one array: the Republic-years flag, the initial date text and the
    // context.
    const auto day = [&](bool republic) { return window.call("ShowInputDay", {VarArrayOf({republic, "20240131", "ctx"})}); };
    // GetPhrase takes the user, the context and 0. The window passes the user to the server's
    // Phrases, as lastUser shows.
    const auto phrase = [&] { return window.call("GetPhrase", {"DS", "ctx", 0}); };

    // With an empty queue the date defaults to the initial text and the phrase to empty text.
    EXPECT_EQ(day(true), Variant("20240131"));
    EXPECT_EQ(phrase(), Variant(""));
    EXPECT_EQ(ServerF2Window::lastUser, "DS");
    // Consumed in order by the calls below. They are a date, a cancelled date, phrase 2 (1-based),
    // free text taken as typed, a cancelled phrase, and 3, beyond the two phrases.
    for (const Variant& answer : {Variant("20250704"), Variant(), Variant(2), Variant("自己的话"), Variant(), Variant(3)})
        prompts->QueueAnswer(answer);
    EXPECT_EQ(day(false), Variant("20250704"));
    EXPECT_EQ(day(false), Variant(""));
    EXPECT_EQ(phrase(), Variant("规格不符"));
    EXPECT_EQ(phrase(), Variant("自己的话"));
    EXPECT_EQ(phrase(), Variant(""));
    EXPECT_THROW(phrase(), DispatchError);  // there is no phrase 3
}

// Prompts that record what the window asked them.
class RecordingPrompts : public vyhost::THostPrompts {
public:
    // The index here is 0-based, so 2 makes the window return the third row, S003.
    std::optional<std::vector<std::size_t>> PickRows(const TPickRequest& request) override
    {
        asked = request;
        return std::vector<std::size_t>{2};
    }
    std::string PickDate(const std::string& initial, bool republicYears) override
    {
        // Records the initial text plus a marker when Republic years are asked for.
        dateAsked = initial + (republicYears ? " republic" : "");
        return "20240101";
    }
    std::string PickPhrase(const std::vector<std::string>&) override { return ""; }
    void ShowHelp(const std::string&, const std::string&) override {}

    TPickRequest asked;
    std::string dateAsked;
};

TEST(VyhostF2Window, PromptsSeeTheRequestAndEveryCandidateRow)
{
    const auto prompts = std::make_shared<RecordingPrompts>();
    TF2Window window(std::make_shared<ServerF2Window>(), prompts);
    EXPECT_EQ(Pick(window, "PURMA", true), VarArrayOf({VarArrayOf({"S003", "华南五金"})}));
    EXPECT_EQ(prompts->asked.source, "PURMA");
    EXPECT_EQ(prompts->asked.key, "01");
    EXPECT_TRUE(prompts->asked.multi);
    // The prompts receive all three candidate rows, not only the one picked.
    EXPECT_EQ(prompts->asked.rows.size(), 3u);
    // A two-element array without the context is accepted. A bare string instead of an array
    // raises.
    window.call("ShowInputDay", {VarArrayOf({true, "20240131"})});
    EXPECT_EQ(prompts->dateAsked, "20240131 republic");
    EXPECT_THROW(window.call("ShowInputDay", {"20240131"}), DispatchError);
}

}  // namespace
