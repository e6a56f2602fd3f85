/*
 * Tests TSelectPanel's range check. CheckRange swaps the begin and end edits when they are out of
 * order under the panel's value type, date type, mask and discard settings. ReadDate turns text
 * into an eight-digit year-month-day string. A table of cases drives the exchange test with a
 * fresh form and panel per row. Further tests cover how float texts are rewritten, that masked
 * text is not trimmed, and that leaving the panel runs the check before OnExit.
 */
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/Form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

using P = TSelectPanel;

// One row of the exchange table. The last three fields default to no discard value and to dates
// being exchanged automatically.
struct LeaveCase {
    const char* name;
    P::TValueType valueType;
    P::TDateType dateType;
    const char* mask;
    const char* begin;
    const char* end;
    bool exchanged;
    bool useDiscard = false;
    const char* discard = "";
    bool autoChangeDateSite = true;
};

// As examples of the rows: with vt_Number, begin 20 and end 3 compare as numbers and swap, though
// as text "3" and "20" order the other way. A month alone like 2024/05 reads as 2024/05/01, which
// falls before 2024/05/10.
const LeaveCase kCases[] = {
    {"number below begin", P::vt_Number, P::dt_NoneCare, "", "20", "3", true},
    {"number with end empty", P::vt_Number, P::dt_NoneCare, "", "20", "", false},
    {"numbers compare as numbers", P::vt_Number, P::dt_NoneCare, "", "3", "20", false},
    {"unreadable end counts as 0", P::vt_Number, P::dt_NoneCare, "", "5", "x", true},
    {"month alone is its first day", P::vt_Date, P::dt_YYYYMMDD, "", "2024/05/10", "2024/05",
     true},
    {"dates in order", P::vt_Date, P::dt_YYYYMMDD, "", "2024/05/01", "2024/05", false},
    {"month-day-year", P::vt_Date, P::dt_MMDDYYYY, "", "05/10/2024", "12/31/2023", true},
    {"day-month-year month alone", P::vt_Date, P::dt_DDMMYYYY, "", "15/05/2024", "05/2024",
     true},
    {"republic three-digit years", P::vt_Date, P::dt_YYYMMDD, "", "113/01/05", "112/12/31",
     true},
    {"republic two-digit years", P::vt_Date, P::dt_YYMMDD, "", "99/01/05", "98/12/31", true},
    {"impossible begin is earliest", P::vt_Date, P::dt_YYYYMMDD, "", "2024/02/30", "2024/01/01",
     false},
    {"impossible end is earliest", P::vt_Date, P::dt_YYYYMMDD, "", "2024/01/01", "2024/13/01",
     true},
    {"date kind ignored compares text", P::vt_Date, P::dt_NoneCare, "", "20240510", "20240501",
     true},
    {"date exchange switched off", P::vt_Date, P::dt_YYYYMMDD, "", "2024/05/10", "2024/05/01",
     false, false, "", false},
    {"date discard value", P::vt_Date, P::dt_YYYYMMDD, "", "9999/12/31", "2024/05/01", false, true,
     "9999/12/31"},
    {"masked date with empty end", P::vt_Date, P::dt_YYYYMMDD, "9999/99/99;1; ", "2024/05/10",
     "", false},
    {"masked dates", P::vt_Date, P::dt_YYYYMMDD, "9999/99/99;1; ", "2024/05/10", "2024/05/01",
     true},
    {"text values", P::vt_String, P::dt_NoneCare, "", "B01", "A01", true},
    {"text discard equal to begin", P::vt_String, P::dt_NoneCare, "", "B01", "A01", false, true,
     "B01"},
    {"discard only when used", P::vt_String, P::dt_NoneCare, "", "B01", "A01", true, false,
     "B01"},
    {"blanks trimmed before comparing", P::vt_String, P::dt_NoneCare, "", "  A01", "A01 ", false},
    {"times as text", P::vt_Time, P::dt_NoneCare, "", "12:30", "08:00", true},
    {"floats as numbers", P::vt_Float, P::dt_NoneCare, "", "10.5", "9.75", true},
    {"floats not as text", P::vt_Float, P::dt_NoneCare, "", "2.50", "10", false},
    {"other mask never", P::vt_OtherMask, P::dt_NoneCare, "", "B", "A", false},
};

} // namespace

TEST(SelectPanelLeaveCheck, ExchangesBeginAndEndByValueType)
{
    for (const LeaveCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // A new form and panel for each row, so settings from one case cannot carry over into the
        // next.
        TForm form;
        auto* panel = new TSelectPanel(&form, &form);
        panel->SetValueType(c.valueType);
        panel->SetDateType(c.dateType);
        panel->SetEditMask(c.mask);
        panel->SetUseDiscard(c.useDiscard);
        panel->SetDiscard(c.discard);
        panel->SetAutoChangeDateSite(c.autoChangeDateSite);
        panel->edBegin()->SetText(c.begin);
        panel->edFinal()->SetText(c.end);
        // The texts are read back after setting them, since a mask may reformat what was typed.
        // The expectations compare against these read-back values.
        const QString begin = panel->edBegin()->Text();
        const QString end = panel->edFinal()->Text();
        panel->CheckRange();
        if (c.exchanged) {
            // Compared after trimming so that blanks left by the mask or typed around the value do
            // not decide the outcome.
            EXPECT_EQ(panel->edBegin()->Text().trimmed(), end.trimmed());
            EXPECT_EQ(panel->edFinal()->Text().trimmed(), begin.trimmed());
        } else {
            EXPECT_EQ(panel->edBegin()->Text().trimmed(), begin.trimmed());
            EXPECT_EQ(panel->edFinal()->Text().trimmed(), end.trimmed());
        }
    }
}

TEST(SelectPanelLeaveCheck, FloatTextsKeepTheNumberTyped)
{
    struct Case {
        const char* name;
        const char* begin;
        const char* end;
        const char* beginAfter;
        const char* endAfter;
    };
    // Example: " 3.50 " and "-.5" are tidied to 3.50 and -0.5; since -0.5 is smaller, the two are
    // exchanged. Texts with an exponent, grouping commas or full-width digits keep their typed
    // form but are ordered by their value.
    const Case cases[] = {
        {"plain decimals are tidied, then exchanged", " 3.50 ", "-.5", "-0.5", "3.50"},
        {"an exponent stays as typed and counts its value", "1e3", "999", "999", "1e3"},
        {"grouped thousands stay as typed and count their value", "1,234.5", "999", "999", "1,234.5"},
        {"grouped thousands in order", "1,234.5", "2,000", "1,234.5", "2,000"},
        {"full-width digits are read", "１２.５", "３", "３", "１２.５"},
        {"full-width digits in order", "３", "１２.５", "３", "１２.５"},
        {"text that is no number stays and nothing is exchanged", "abc", "-5", "abc", "-5"},
        {"a comma out of place makes no number", "1,23", "5", "1,23", "5"},
    };
    // One panel serves every row here, since each row sets both texts before checking.
    TForm form;
    auto* panel = new TSelectPanel(&form, &form);
    panel->SetValueType(P::vt_Float);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        panel->edBegin()->SetText(QString::fromUtf8(c.begin));
        panel->edFinal()->SetText(QString::fromUtf8(c.end));
        panel->CheckRange();
        EXPECT_EQ(panel->edBegin()->Text(), QString::fromUtf8(c.beginAfter));
        EXPECT_EQ(panel->edFinal()->Text(), QString::fromUtf8(c.endAfter));
    }
}

TEST(SelectPanelLeaveCheck, MaskedTextIsNotShiftedByTrimming)
{
    TForm form;
    auto* panel = new TSelectPanel(&form, &form);
    panel->SetValueType(P::vt_String);
    panel->SetEditMask("9999/99/99;1; ");
    // The leading blanks are part of the masked text; trimming them would shift the digits against
    // the mask's literal slashes.
    panel->edBegin()->SetText("  24/05/10");
    panel->edFinal()->SetText("9999/01/01");
    panel->CheckRange();
    // The begin text must come back exactly as set, leading blanks included.
    EXPECT_EQ(panel->edBegin()->Text(), "  24/05/10");
}

TEST(SelectPanelLeaveCheck, ReadsDatesByDateTypeAndSign)
{
    struct Case {
        P::TDateType type;
        const char* sign;
        const char* text;
        const char* date;
    };
    // Each result is year, month and day as eight digits, and a missing day becomes 01. A
    // three-digit year is shifted as the row 113/02 giving 20240201 shows. Too few or too many
    // parts, non-digits, a day that does not exist, or blank text all give an empty string.
    const Case cases[] = {
        {P::dt_YYYYMMDD, "/", "2024/05", "20240501"},
        {P::dt_YYYYMMDD, "-", "2024-5-9", "20240509"},
        {P::dt_MMDDYYYY, "/", "05/2024", "20240501"},
        {P::dt_DDMMYYYY, ".", "31.12.2023", "20231231"},
        {P::dt_YYYMMDD, "/", "113/02", "20240201"},
        {P::dt_YYYYMMDD, "/", "2024", ""},
        {P::dt_YYYYMMDD, "/", "2024/05/10/1", ""},
        {P::dt_YYYYMMDD, "/", "2024/ab/10", ""},
        {P::dt_YYYYMMDD, "/", "2023/02/29", ""},
        {P::dt_YYYYMMDD, "/", "   ", ""},
    };
    TForm form;
    auto* panel = new TSelectPanel(&form, &form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Date type and sign are set per row on the one panel, so each ReadDate uses the current
        // pair.
        panel->SetDateType(c.type);
        panel->SetDateSign(c.sign);
        EXPECT_EQ(panel->ReadDate(c.text), c.date);
    }
}

TEST(SelectPanelLeaveCheck, LeavingThePanelChecksThenFiresOnExit)
{
    TForm form;
    auto* panel = new TSelectPanel(&form, &form);
    auto* other = new TEdit(&form, &form);
    other->move(0, 100);
    panel->SetValueType(P::vt_Number);
    QStringList log;
    panel->OnExit = [&](QObject*) {
        log << panel->edBegin()->Text() + "-" + panel->edFinal()->Text();
    };
    form.Show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Focus must start inside the panel so that the later move to other counts as leaving.
    panel->edBegin()->SetFocus();
    panel->edBegin()->SetText("20");
    panel->edFinal()->SetFocus();  // moving inside the panel is no leaving
    panel->edFinal()->SetText("3");
    EXPECT_TRUE(log.isEmpty());
    other->SetFocus();
    // OnExit sees the texts after the check: 20 and 3 were swapped before the handler ran, and it
    // fired once.
    EXPECT_EQ(log, QStringList({"3-20"}));
}
