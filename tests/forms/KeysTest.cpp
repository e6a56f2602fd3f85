/*
 * Tests the keyboard handling of the probe report form: Enter walking the tab order, memos, grids
 * and page ends, control keys that switch option pages, and F1, F2, Escape and Ctrl+Alt+V. The
 * KeyForm fixture puts five controls on the first option page in a fixed tab order and shows the
 * form active before each test. The tests then press keys with QTest and check the focus, the
 * active page index, the form's text and the calls the fake host records. countCalls counts
 * recorded host calls by prefix, so a test can assert that a call happened exactly once.
 */
#include "FormFixture.h"

#include "controls/ExtPageControl.h"
#include "controls/F2Button.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"

#include <QDate>
#include <QPlainTextEdit>
#include <QTextBlock>

using vyk::Variant;
using vyk::VarArrayOf;

namespace {

// Own controls on the first page: two edits, a memo, a grid and a range panel, in tab order.
class KeyForm : public FormFixture {
protected:
    void SetUp() override
    {
        // The base setup comes first; the controls built below are placed on the form that
        // initForm returns.
        FormFixture::SetUp();
        f = initForm();
        // A fatal failure here ends SetUp, and gtest then skips the test body, so no control is
        // built on a form whose Init failed.
        ASSERT_TRUE(initResult);
        // Each control sits on tsOption1, the first option page, and gets an object name that
        // traces and lookups can show.
        edA = new TEdit(f, f->tsOption1);
        edA->setObjectName("edA");
        edA->SetBounds(8, 8, 100, 22);
        edB = new TEdit(f, f->tsOption1);
        edB->setObjectName("edB");
        edB->SetBounds(8, 36, 100, 22);
        memo = new TMemo(f, f->tsOption1);
        memo->setObjectName("mmNote");
        memo->SetBounds(8, 64, 200, 60);
        grid = new TStringGrid(f, f->tsOption1);
        grid->setObjectName("grdLines");
        grid->SetBounds(8, 130, 200, 80);
        grid->SetColCount(3);
        grid->SetRowCount(2);
        panel = new TSelectPanel(f, f->tsOption1);
        panel->setObjectName("splTJ001");
        panel->SetBounds(210, 8, 200, 50);
        // Tab order follows the list: edA 0, edB 1, memo 2, grid 3, panel 4. The Enter tests
        // depend on this order.
        int order = 0;
        for (TControl* c : std::initializer_list<TControl*>{edA, edB, memo, grid, panel})
            c->SetTabOrder(order++);
        // Keyboard focus only exists inside the active window, so hasFocus checks need the form
        // shown and active.
        showActive();
    }
    int countCalls(const std::string& prefix) const
    {
        // rfind with position 0 can only match at the start, so this is a starts-with test. For
        // example, the prefix "F2Window.ShowInputDay" counts "F2Window.ShowInputDay [false, ...]".
        return int(std::count_if(host->calls.begin(), host->calls.end(),
                                 [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
    }

    // Points at the fixture's form. EscapeClosesAndFreesTheForm releases `form` before the form
    // deletes itself.
    TfrmProbeReport* f = nullptr;
    TEdit* edA = nullptr;
    TEdit* edB = nullptr;
    TMemo* memo = nullptr;
    TStringGrid* grid = nullptr;
    TSelectPanel* panel = nullptr;
};

}  // namespace

TEST_F(KeyForm, ShowingFocusesTheFirstTabStopOfTheFirstPage)
{
    // With edA disabled, the first tab stop of page 0 becomes edB.
    edA->SetEnabled(false);  // a disabled control moves the search on
    // Calling the page-change handler directly runs the search for the first focusable control
    // again.
    f->pgOptionChange(f->pgOption);
    EXPECT_TRUE(edB->hasFocus());
}

TEST_F(KeyForm, EnterMovesToTheNextControlOnce)
{
    edA->setFocus();
    // A single Return must move exactly one step in the tab order, to edB and not past it.
    QTest::keyClick(edA, Qt::Key_Return);
    EXPECT_TRUE(edB->hasFocus());
}

TEST_F(KeyForm, EnterInAMemoStaysOnItsFirstTwoLines)
{
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(memo->hasFocus());
    // One line was there at the start and two were typed, so the memo holds three blocks.
    EXPECT_EQ(memo->document()->blockCount(), 3);  // two new lines typed
    QTest::keyClick(memo, Qt::Key_Return);  // caret on the third line
    EXPECT_FALSE(memo->hasFocus());
    // Still three blocks: the third Return moved the focus out and inserted no line.
    EXPECT_EQ(memo->document()->blockCount(), 3);
}

TEST_F(KeyForm, EnterInAGridWalksTheCellsAndAppendsARow)
{
    grid->setFocus();
    // setCurrentCell takes the row first: this is row 1, column 1 of the 2×3 grid.
    grid->setCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(grid->Row(), 1);
    // Row 1 is the last of the two rows and column 2 is the last of the three columns, so Return
    // appends row 2 and goes back to the first non-fixed column.
    QTest::keyClick(grid, Qt::Key_Return);  // last column of the last row
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(grid->Col(), grid->FixedCols());
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(KeyForm, EnterAtThePageEndSelectsTheNextPageButNotPastTheLast)
{
    f->PageEndControls << edB << panel;
    // Both a listed edit and the begin edit inside the listed panel must advance. Each pass starts
    // again from page 0.
    for (QWidget* end : {static_cast<QWidget*>(edB), static_cast<QWidget*>(panel->edBegin())}) {
        SCOPED_TRACE(end->objectName().toStdString());
        f->pgOption->SetActivePageIndex(0);
        end->setFocus();
        QTest::keyClick(end, Qt::Key_Return);
        EXPECT_EQ(f->pgOption->ActivePageIndex(), 1);
    }
    // edPrintDate is on page 1, the last page here. Return there must neither change the page nor
    // give up the focus.
    f->PageEndControls << f->edPrintDate;
    f->edPrintDate->setFocus();
    QTest::keyClick(f->edPrintDate, Qt::Key_Return);
    EXPECT_EQ(f->pgOption->ActivePageIndex(), 1);
    EXPECT_TRUE(f->edPrintDate->hasFocus());
}

TEST_F(KeyForm, ControlKeysSwitchPagesOneStepAPress)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int from;
        int to;
    };
    // With two pages, Ctrl+Tab from page 1 wraps around to page 0.
    const Case cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 0, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 0, 1},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1, 0},
        {Qt::Key_PageUp, Qt::ControlModifier, 1, 0},
        {Qt::Key_Tab, Qt::ControlModifier, 1, 0},  // round to the first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        f->pgOption->SetActivePageIndex(c.from);
        // The key goes to a control on the starting page: edA on page 0, edPrintDate on page 1.
        QWidget* focus = c.from == 0 ? static_cast<QWidget*>(edA) : f->edPrintDate;
        focus->setFocus();
        QTest::keyClick(focus, c.key, c.mods);
        EXPECT_EQ(f->pgOption->ActivePageIndex(), c.to);
    }
}

TEST_F(KeyForm, F2OnThePrintDateAsksTheDatePickerOnce)
{
    // The flag is set before CreateF2Window, as every test here does before it expects F2Window
    // calls.
    f->ServiceFlags = 0x04;
    f->CreateF2Window();
    host->dayAnswer = "20240507";
    f->pgOption->SetActivePageIndex(1);
    f->edPrintDate->setFocus();
    QTest::keyClick(f->edPrintDate, Qt::Key_F2);
    EXPECT_EQ(countCalls("F2Window.ShowInputDay"), 1);
    // Today's date is built at run time, so the expected argument does not depend on the day the
    // test runs.
    const std::string today = QDate::currentDate().toString("yyyyMMdd").toStdString();
    EXPECT_EQ(host->lastCall("F2Window.ShowInputDay"),
              "F2Window.ShowInputDay [false, \"" + today + "\", \"ctx1\"]");
    // The picker's answer "20240507" is shown with the date separator as "2024/05/07".
    EXPECT_EQ(f->edPrintDate->Text(), QStringLiteral("2024/05/07"));

    // A blank answer leaves the text alone. The button path asks the picker once more.
    host->dayAnswer = "  ";  // nothing picked keeps the text
    f->btnPrintDate->click();
    EXPECT_EQ(countCalls("F2Window.ShowInputDay"), 2);
    EXPECT_EQ(f->edPrintDate->Text(), QStringLiteral("2024/05/07"));
}

TEST_F(KeyForm, DatePickerShowsTheRepublicYear)
{
    host->sysInfo = {{"Sys001", "4"}, {"Sys002", "."}};
    // The cache is emptied and SysInfo is queried, so the host values just set take effect.
    f->SysInfoCache.clear();
    f->SysInfo({});
    f->ServiceFlags = 0x04;
    f->CreateF2Window();
    // Without an edit mask, the eight characters reach the picker unchanged.
    f->edPrintDate->SetEditMask({});
    f->edPrintDate->SetText("20240101");  // eight characters go to the picker as they are
    host->dayAnswer = "20240507";
    // F2Action is called directly with the edit, instead of pressing a key.
    f->F2Action(113, f->edPrintDate);
    EXPECT_EQ(host->lastCall("F2Window.ShowInputDay"), "F2Window.ShowInputDay [true, \"20240101\", \"ctx1\"]");
    // The picker's 2024 becomes 113, joined with the "." separator from Sys002.
    EXPECT_EQ(f->edPrintDate->Text(), QStringLiteral("113.05.07"));
}

TEST_F(KeyForm, F1CallsTheHelpTopicOfTheProgram)
{
    const struct {
        const char* programId;
        const char* call;
    } cases[] = {
        {"MOCR08", "Host.CallHelp [\"MOC\", \"12080000\"]"},
        {"ACTB10", "Host.CallHelp [\"ACT\", \"13100000\"]"},
        {"PURAB03", "Host.CallHelp [\"PUR\", \"63030000\"]"},
        {"COPMR05", "Host.CallHelp [\"COP\", \"82050000\"]"},
        {"TARN52", ""},
        {"INVAX01", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programId);
        // The recorded calls are cleared, so lastCall sees only this case. For the last two
        // programs, the empty expectation means no help call is recorded.
        host->calls.clear();
        f->ProgramId = c.programId;
        edA->setFocus();
        QTest::keyClick(edA, Qt::Key_F1);
        EXPECT_EQ(host->lastCall("Host.CallHelp"), c.call);
        // The key must not produce a second help call.
        EXPECT_LE(countCalls("Host.CallHelp"), 1);
    }
}

TEST_F(KeyForm, ControlAltVShowsTheModuleFile)
{
    edA->setFocus();
    QTest::keyClick(edA, Qt::Key_V, Qt::ControlModifier | Qt::AltModifier);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_TRUE(dialogs[0].text.contains("Tarn52C.so"));
    // The shortcut must not also type a character into the edit.
    EXPECT_EQ(edA->Text(), QString());
}

TEST_F(KeyForm, EscapeClosesAndFreesTheForm)
{
    QPointer<TfrmProbeReport> alive(f);
    // The fixture gives up ownership, so the form's own deletion on Escape is the only delete.
    form.release();
    edA->setFocus();
    QTest::keyClick(edA, Qt::Key_Escape);
    // Runs pending deleteLater events; only after that does the QPointer become null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}
