/*
 * Tests how the probe report form handles date and year-month fields: the date kind and separator
 * it reads from host system information, registering fields so their enter handlers are replaced
 * and restored, the check run when a field is left, and the colouring and button guard for
 * required fields. DateForm builds the form through FormFixture and adds four named controls on
 * tsOption1: a select panel, a plain edit, a mask edit and a check box. useKind rewrites the
 * host's system information so a later SysInfo call sees a new kind. The fixture records dialogs,
 * so tests count them.
 */
#include "FormFixture.h"

#include "controls/ExtPageControl.h"
#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"

using vyk::Variant;

namespace {

// Each control gets an object name because the tests name fields in strings, such as
// "splA,edPlain", and look them up with findChild.
class DateForm : public FormFixture {
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        // ASSERT_TRUE in SetUp is fatal, so if Init fails the test body is skipped rather than run
        // against an uninitialised form.
        f = initForm();
        ASSERT_TRUE(initResult);
        splA = new TSelectPanel(f, f->tsOption1);
        splA->setObjectName("splA");
        splA->SetBounds(8, 8, 300, 50);
        edPlain = new TEdit(f, f->tsOption1);
        edPlain->setObjectName("edPlain");
        edPlain->SetBounds(8, 70, 100, 22);
        edMonth = new TMaskEdit(f, f->tsOption1);
        edMonth->setObjectName("edMonth");
        edMonth->SetBounds(8, 100, 100, 22);
        chkFlag = new TCheckBox(f, f->tsOption1);
        chkFlag->setObjectName("chkFlag");
        chkFlag->SetBounds(8, 130, 100, 22);
        // Tab order follows the layout from top to bottom: splA 0, edPlain 1, edMonth 2, chkFlag
        // 3.
        int order = 0;
        for (TControl* c : std::initializer_list<TControl*>{splA, edPlain, edMonth, chkFlag})
            c->SetTabOrder(order++);
    }
    // Sys001 carries the date kind and Sys002 the separator, and the whole list is replaced,
    // dropping the other default pairs; the cache is cleared first so SysInfo asks the host again
    // instead of reusing the previous kind.
    void useKind(const char* kind, const char* separator)
    {
        host->sysInfo = {{"Sys001", kind}, {"Sys002", separator}};
        f->SysInfoCache.clear();
        f->SysInfo({});
    }

    // Borrowed from the fixture's form, which owns it and resets it in TearDown.
    TfrmProbeReport* f = nullptr;
    TSelectPanel* splA = nullptr;
    TEdit* edPlain = nullptr;
    TMaskEdit* edMonth = nullptr;
    TCheckBox* chkFlag = nullptr;
};

}  // namespace

TEST_F(DateForm, EveryDateKindBothWays)
{
    struct Case {
        const char* kind;
        const char* mask;
        const char* blank;
        const char* shown;     // what the picker shows for 2024-05-07
        const char* month;     // a year-month as typed
    };
    // Kinds 2 and 3 share a mask but order the picked day differently (05/07/2024 against
    // 07/05/2024); kinds 4 and 5 write 2024 as 113 with a two- or three-digit year slot, and
    // "113/05" still maps back to 202405.
    const Case cases[] = {
        {"1", "9999/99/99;1; ", "    /  /  ", "2024/05/07", "2024/05"},
        {"2", "99/99/9999;1; ", "  /  /    ", "05/07/2024", "05/2024"},
        {"3", "99/99/9999;1; ", "  /  /    ", "07/05/2024", "05/2024"},
        {"4", "99/99/99;1; ", "  /  /  ", "113/05/07", "113/05"},
        {"5", "999/99/99;1; ", "   /  /  ", "113/05/07", "113/05"},
    };
    f->ServiceFlags = 0x04;
    f->CreateF2Window();
    // ShowInputDay on the fake host answers this text, so each F2 pick below yields 20240507
    // before the form formats it for the current kind.
    host->dayAnswer = "20240507";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        useKind(c.kind, "/");
        EXPECT_EQ(f->DateKind(), QString(c.kind).toInt());
        EXPECT_EQ(f->DateMask(), QString::fromLatin1(c.mask));
        EXPECT_EQ(f->BlankDate(), QString::fromLatin1(c.blank));
        // The previous kind's mask is cleared so the text checked after the pick comes only from
        // this kind's formatting.
        f->edPrintDate->SetEditMask({});
        f->F2Action(113, f->edPrintDate);
        EXPECT_EQ(f->edPrintDate->Text(), QString::fromLatin1(c.shown));
        // Round trip: whatever the picker displayed must parse back to the same yyyyMMdd.
        EXPECT_EQ(f->DisplayToDate(f->edPrintDate->Text(), false, {}), QStringLiteral("20240507"));
        EXPECT_EQ(f->MonthToYYYYMM(QString::fromLatin1(c.month)), QStringLiteral("202405"));
        // The blank mask text of each kind converts to an empty string.
        EXPECT_EQ(f->DisplayToDate(f->BlankDate(), false, {}), QString());
    }
    useKind("x", "");  // unusable settings fall back to kind 1 and "/"
    EXPECT_EQ(f->DateKind(), 1);
    EXPECT_EQ(f->DateSeparator(), QStringLiteral("/"));
    // Text that does not parse is returned unchanged rather than emptied.
    EXPECT_EQ(f->DisplayToDate("2024/5/x", false, {}), QStringLiteral("2024/5/x"));
    // With empty text, true as the second argument and "-1" as the third, the expected result is
    // tomorrow's date in yyyyMMdd.
    EXPECT_EQ(f->DisplayToDate("", true, "-1"), QDate::currentDate().addDays(1).toString("yyyyMMdd"));
}

TEST_F(DateForm, RegisteringKeepsThePrintDateAndRestoresReplacedHandlers)
{
    int enters = 0;
    splA->OnEnter = [&](QObject*) { ++enters; };
    f->RegisterDateFields("splA");
    // The print date field is appended when it is not named, and named alone it is not listed
    // twice, as the second registration shows.
    EXPECT_EQ(f->DateFieldNames, QStringLiteral("splA,edPrintDate"));
    EXPECT_EQ(splA->ValueType(), TSelectPanel::vt_Date);
    EXPECT_EQ(splA->DateType(), TSelectPanel::dt_YYYYMMDD);
    EXPECT_EQ(splA->DateSign(), QStringLiteral("/"));
    EXPECT_TRUE(splA->GetEvent("OnEnter") == f->GetEvent("OnDateFieldEnter"));

    splA->DoEnter();  // the date check, then the panel's own handler
    EXPECT_EQ(enters, 1);
    // Entering applies the form's current date mask to the panel.
    EXPECT_EQ(splA->EditMask(), f->DateMask());

    // Dropping splA from the list puts back the lambda its OnEnter held, so entering still counts
    // once and the form's handler is gone.
    f->RegisterDateFields("edPrintDate");
    EXPECT_EQ(f->DateFieldNames, QStringLiteral("edPrintDate"));
    splA->DoEnter();
    EXPECT_EQ(enters, 2);
    EXPECT_FALSE(splA->GetEvent("OnEnter") == f->GetEvent("OnDateFieldEnter"));
}

TEST_F(DateForm, EnteringPreparesTheFieldByItsClass)
{
    f->RegisterDateFields("edPlain,edMonth");
    // MonthFieldNames is set after registering; entering edMonth then gives it the year-month form
    // of the kind 1 mask.
    f->MonthFieldNames = "edMonth";
    edPlain->DoEnter();
    EXPECT_EQ(edPlain->Text(), QStringLiteral("    /  /  "));
    edMonth->DoEnter();
    EXPECT_EQ(edMonth->EditMask(), QStringLiteral("9999/99;1; "));
    EXPECT_FALSE(f->ValidationFailed);
}

TEST_F(DateForm, LeavingAFieldWithABadDateFailsWithE000005)
{
    struct Case {
        const char* name;
        const char* field;
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"valid date", "edPlain", "2024/02/29", true},
        {"no such day", "edPlain", "2023/02/29", false},
        {"letters", "edPlain", "2024/5/x", false},
        {"blank", "edPlain", "    /  /  ", true},
        {"year-month", "edMonth", "2024/05", true},
        {"thirteenth month", "edMonth", "2024/13", false},
        {"empty month", "edMonth", "", true},
        {"range end bad", "splA", "2024/13/01", false},
    };
    f->RegisterDateFields("splA,edPlain,edMonth");
    f->MonthFieldNames = "edMonth";
    showActive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no dialogs, no message code and no failure flag, so one case's
        // result cannot leak into the next.
        dialogs.clear();
        f->ShowMessageCode({});
        f->ValidationFailed = false;
        // Only the field under test gets the case text and the others are emptied; splA's begin
        // always holds a valid date, so its case tests only the range end.
        edPlain->SetText(c.field == std::string("edPlain") ? c.text : "");
        // Any mask left on edMonth is cleared so the text is stored exactly as given, including ""
        // and "2024/13".
        edMonth->SetEditMask({});
        edMonth->SetText(c.field == std::string("edMonth") ? c.text : "");
        splA->edBegin()->SetText("2024/01/01");
        splA->edFinal()->SetText(c.field == std::string("splA") ? c.text : "");
        QWidget* field = f->findChild<QWidget*>(c.field);
        auto* control = dynamic_cast<TControl*>(field);
        // DoExit runs the exit check the registration installed on the named control.
        control->DoExit();
        EXPECT_EQ(f->ValidationFailed, !c.ok);
        // A failed check leaves exactly one dialog and the code E;000005.
        EXPECT_EQ(f->MessageCodes, c.ok ? QString() : QStringLiteral("E;000005; "));
        EXPECT_EQ(dialogs.size(), c.ok ? 0u : 1u);
    }
}

TEST_F(DateForm, BadDateGetsTheFocusAndCancelSkipsTheCheck)
{
    f->RegisterDateFields("edPlain");
    showActive();
    edPlain->setFocus();
    edPlain->SetText("2024/13/01");
    // Moving focus to OK leaves edPlain, which runs the check; a bad date takes the focus back.
    f->btnOk->setFocus();
    EXPECT_TRUE(f->ValidationFailed);
    EXPECT_TRUE(edPlain->hasFocus());

    f->ValidationFailed = false;
    dialogs.clear();
    f->btnCancel->setFocus();  // leaving for the cancel button checks nothing
    EXPECT_FALSE(f->ValidationFailed);
    EXPECT_TRUE(dialogs.empty());
}

// The traditional-Chinese edition hides the scheme list with its save button.
#ifndef TARN52_EDITION_CHT
TEST_F(DateForm, SavingASchemeChecksTheFieldBeingLeftFirst)
{
    f->RegisterDateFields("edPlain");
    showActive();
    struct Case {
        const char* typed;
        bool failed;
    } cases[] = {{"2024/13/01", true}, {"2024/12/01", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        edPlain->setFocus();
        edPlain->SetText(c.typed);
        f->ValidationFailed = !c.failed;  // a stale value must not survive the click
        // The handler is called directly while edPlain keeps focus; a bad date keeps focus there,
        // a good one lets it move on.
        f->btnInsert->OnClick(f->btnInsert);
        EXPECT_EQ(f->ValidationFailed, c.failed);
        EXPECT_EQ(edPlain->hasFocus(), c.failed);
    }
}
#endif

TEST_F(DateForm, DateCheckRefusesOtherControls)
{
    // Both checks return false for a check box and raise one dialog each, with fixed message
    // texts.
    EXPECT_FALSE(f->DateCheck(chkFlag, false));
    EXPECT_FALSE(f->MonthCheck(chkFlag, true));
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].text, QStringLiteral("判断日期的函数第一个参数错误, 只能传下列三种物件:\rTSelectPanel, TMaskedit, TEdit"));
    EXPECT_TRUE(dialogs[1].text.startsWith(QStringLiteral("判断年月的函数第一个参数错误")));
}

TEST_F(DateForm, RequiredFieldsAreColouredAndRestored)
{
    const TColor panelColour = splA->edBegin()->Color();
    const TColor plainColour = edPlain->Color();
    // The snapshot holds the original colours that SetRequiredFields puts back on fields dropped
    // from a later list.
    f->TakeColorSnapshot();
    // The third part picks the parts of a select panel: 2 colours only the end edit, 0 colours the
    // begin edit and the list box.
    f->SetRequiredFields("splA;Y;2,edPlain;Y;0");
    EXPECT_EQ(splA->edBegin()->Color(), panelColour);
    EXPECT_EQ(splA->edFinal()->Color(), 0xAFFFFF);
    EXPECT_EQ(edPlain->Color(), 0xAFFFFF);
    // Registering required fields routes the OK button's click through the form's OnRequiredExit.
    EXPECT_TRUE(f->btnOk->GetEvent("OnClick") == f->GetEvent("OnRequiredExit"));

    f->SetRequiredFields("splA;Y;0");
    EXPECT_EQ(edPlain->Color(), plainColour);
    EXPECT_EQ(splA->edBegin()->Color(), 0xAFFFFF);
    EXPECT_EQ(splA->ListBox()->Color(), 0xAFFFFF);
}

TEST_F(DateForm, RequiredCheckStopsTheButtonUntilEveryValueIsThere)
{
    int runs = 0;
    f->btnOk->OnClick = [&](QObject*) { ++runs; };
    // Only Y marks a field required: edMonth, flagged 1, stays empty, yet the second click runs
    // the handler.
    f->SetRequiredFields("splA;Y;0,edPlain;N;0,edMonth;1;0");
    f->pgOption->SetActivePageIndex(1);
    showActive();
    splA->edBegin()->SetText("A01");  // a range with only its begin counts as empty
    f->btnOk->click();
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(f->ValidationFailed);
    EXPECT_EQ(f->MessageCodes, QStringLiteral("E;000037; "));
    // A failure switches the page control back to the page holding the empty field and focuses its
    // begin edit.
    EXPECT_EQ(f->pgOption->ActivePage(), f->tsOption1);
    EXPECT_TRUE(splA->edBegin()->hasFocus());

    splA->edFinal()->SetText("Z99");
    f->btnOk->click();
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(f->ValidationFailed);

    splA->SetStyle(TSelectPanel::sp_Discrete);  // a list needs an entry
    f->btnOk->click();
    EXPECT_EQ(runs, 1);
    splA->ListBox()->AddItem({"S001"});
    f->btnOk->click();
    EXPECT_EQ(runs, 2);
}

TEST_F(DateForm, PeriodButtonIsReleasedWhenAValueIsMissing)
{
    // A grouped speed button that may be all up, named btnPeriod on Panel1, gets the same guard as
    // the OK button.
    auto* period = new TSpeedButton(f, f->Panel1);
    period->setObjectName("btnPeriod");
    period->SetGroupIndex(1);
    period->SetAllowAllUp(true);
    int periodRuns = 0;
    period->OnClick = [&](QObject*) { ++periodRuns; };
    f->SetRequiredFields("edPlain;Y;0");
    f->pgOption->SetActivePageIndex(0);
    period->SetDown(true);
    period->OnClick(period);  // the form's check runs for the pressed period button
    EXPECT_EQ(periodRuns, 0);
    // A missing value releases the pressed button and leaves tsOption2 hidden.
    EXPECT_FALSE(period->Down());
    EXPECT_FALSE(f->tsOption2->TabVisible());

    edPlain->SetText("x");
    period->SetDown(true);
    period->OnClick(period);
    // Once edPlain holds a value, the button's own handler runs.
    EXPECT_EQ(periodRuns, 1);
}
