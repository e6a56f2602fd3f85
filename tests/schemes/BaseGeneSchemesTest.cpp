/*
 * Tests the scheme features that the generic report form TfrmBaseGene gives its subclasses, once
 * for each database backend of the server fixture. TfrmSchemeProbe adds a name edit, a date edit
 * and a date range panel to the first option page, connects to a remote module as user U001, and
 * records every AfterSchemeValue call. A test saves a scheme in one form and reads it in a second
 * form, so the data must travel through the server. The condition editor is modal, so it is driven
 * from a QTimer::singleShot(0) callback that runs once the modal loop has started. Message boxes
 * never block: the responder installed in SetUp records their text and answers with `reply`.
 */
#include "schemes/GeneConditionCF.h"
#include "schemes/SchemeLink.h"

#include "Installation.h"
#include "ServerFixture.h"

#include "controls/RukInputs.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "forms/BaseGene.h"
#include "platform/rpc/TSocketConnection.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/VclTypes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QTreeWidgetItem>

using namespace vyk;
using namespace vyk::test;

namespace {

// A report form on the generic form with a range date field, a single date field and a text.
// The scheme list is the generic form's own; the user and program become known after it is
// created, as they do when the host starts the form.
class TfrmSchemeProbe : public TfrmBaseGene {
public:
    // These initializers call make() after the TfrmBaseGene base is built, so tsOption1 already
    // exists; each control is a child of that page and is found by its object name.
    TEdit* edtName = make<TEdit>("edtName");
    TRukMaskEdit* edDate = make<TRukMaskEdit>("edDate");
    TSelectPanel* splDate = make<TSelectPanel>("splDate");
    // Each entry is "objectName=value". It shows which controls passed through the
    // AfterSchemeValue hook when a scheme was opened.
    QStringList afterValues;

    TfrmSchemeProbe()
    {
        splDate->SetCaption("退货日期");
        // The mask keeps its literal slashes and shows blanks in empty places. That is why an
        // empty date reads as slashes and spaces, and why a check later removes the spaces and
        // expects "//".
        edDate->SetEditMask("9999/99/99;1; ");
        splDate->SetEditMask("9999/99/99;1; ");
        // The editor receives this list. edPrintDate is listed here, but the editor never offers
        // it, so the dialog shows only two entries.
        DateFieldNames = "splDate,edDate,edPrintDate";
        OptionCount = 3;
        BaseOptionCount = 1;
    }
    template <class T>
    T* make(const char* name)
    {
        auto* c = new T(this, tsOption1);
        c->setObjectName(QString::fromUtf8(name));
        return c;
    }
    // Must run before any scheme call. The list, save and validator calls all need the user and
    // program ids, the application server and the validator set here.
    void connect(DispatchPtr rdm)
    {
        UserId = "U001";
        ProgramId = "TARN52";
        AppServer = Variant(rdm);
        MainMidas->setLocalServer(rdm);
        // The editor checks an existing scheme name through this validator (the GENES check)
        // before it asks whether to replace the scheme.
        ValidatorObject = CreateOleObject("VykHost.Services")->get("Com_Validator");
    }

    void AfterSchemeValue(QObject* Component, QString& Value) override
    {
        afterValues << Component->objectName() + "=" + Value;
    }
    // Fills slots 1 and 2 of the field array with caption and component pairs, then lets the base
    // class add its own. The editor still shows the panel's own caption for splDate, so here only
    // edDate's caption "到期日" reaches the list.
    bool FillConditionFields(Variant& Fields, int OwnCount) override
    {
        Fields[1] = VarArrayOf({"验退日期", "splDate"});
        Fields[2] = VarArrayOf({"到期日", "edDate"});
        return TfrmBaseGene::FillConditionFields(Fields, OwnCount);
    }
};

// Each entry is "component.property;". Range panels are stored by Style, and the print date is
// included so that its empty value is saved and opened like any other.
const QString kSpecs = "edtName.Text;edDate.Text;splDate.Style;edPrintDate.Text;";

class BaseGeneSchemesTest : public ServerObjectsTest {
protected:
    void SetUp() override
    {
        ServerObjectsTest::SetUp();
        // The previous responder is kept so TearDown can restore it. Tests change `reply` before
        // an action that asks a question.
        previous = SetMessageResponder([this](const TMessageRequest& r) {
            messages << r.text;
            return reply;
        });
    }
    void TearDown() override { SetMessageResponder(previous); }

    // Each call builds a separate form with its own module for U001. Two forms share only the
    // server's tables.
    std::unique_ptr<TfrmSchemeProbe> form()
    {
        std::unique_ptr<TfrmSchemeProbe> f(CreateForm<TfrmSchemeProbe>());
        f->connect(connectedModule("U001"));
        return f;
    }

    TestInstallation installation;
    TMessageResponder previous;
    QStringList messages;
    int reply = mrOk;
};

}  // namespace

#ifndef TARN52_EDITION_CHT
TEST_P(BaseGeneSchemesTest, TheEditorsRuleIsSavedByTheFormAndOpenedInAnotherFormAMonthLater)
{
    auto a = form();
    a->edtName->SetText("O'Brien's");
    a->edDate->SetText("2026/12/13");
    a->splDate->edBegin()->SetText("2026/12/01");
    a->splDate->edFinal()->SetText("2026/12/31");
    a->edPrintDate->SetText("2026/12/20");

    // The user makes the range's begin the first day of the previous month and names the scheme.
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<TfrmGeneCondition*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->cbodatecondition->Items(), (QStringList{"退货日期", "到期日"}));
        // Checking spDate_B enables the begin-side shift controls. The Enter handler must run
        // before setValue, or the new value is not stored in the rule (GeneConditionTest shows
        // this).
        editor->spDate_B->click();
        editor->seSetDay_B1Enter();
        editor->seSetDay_B1->setValue(-1);
        // SetItemIndex does not run OnChange, so the handler is called by hand. Count -1 with 1
        // and 1 gives the first day of the previous month, as in RelativeDateRuleTest.
        editor->cboSetDay_B1->SetItemIndex(1);
        editor->cboSetDay_B1->OnChange(editor->cboSetDay_B1);
        editor->cboSetDay_B2->SetItemIndex(1);
        editor->cboSetDay_B2->OnChange(editor->cboSetDay_B2);
        editor->edConName->SetText("上月起");
        editor->btnOk->click();
    });
    // The answer holds the name, the date field list as given, and the replace flag, which is
    // false here because the name is new.
    const Variant answer = EditScheme(a->DateFieldNames, EditorOwnerOf(*a), 1);
    ASSERT_EQ(answer, VarArrayOf({"上月起", "splDate,edDate,edPrintDate", false}));
    // The false argument refuses to overwrite; with a fresh server the name is free.
    ASSERT_TRUE(a->SaveScheme(kSpecs, "上月起", false));
    ASSERT_TRUE(a->RefreshSchemeList());
    EXPECT_EQ(a->lstCondition->ItemCount(), 1);

    // Saving the same name again: the editor finds it through the GENES check and asks.
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<TfrmGeneCondition*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->edConName->SetText("上月起");
        editor->btnOk->click();
    });
    // Element 2 is the replace flag. It is true because the name exists and the responder's mrOk
    // agreed to the replace question, which is the one recorded message.
    EXPECT_EQ(EditScheme(a->DateFieldNames, EditorOwnerOf(*a), 1)[2], Variant(true));
    ASSERT_EQ(messages.size(), 1);
    // The form's message box widens its text with blanks on a simplified-Chinese interface.
    EXPECT_EQ(messages[0].trimmed(), "此方案名已存在！是否将原来的方案替换为此方案?");

    auto b = form();
    ASSERT_TRUE(b->RefreshSchemeList());
    ASSERT_EQ(b->lstCondition->ItemCount(), 1);
    b->lstCondition->SetItemIndex(0);
    b->btnOpen->OnClick(b->btnOpen);
    EXPECT_EQ(b->edtName->Text(), "O'Brien's");
    EXPECT_EQ(b->edDate->Text(), "2026/12/13");
    const QDate today = QDate::currentDate();
    // The relative begin is applied to the day the scheme is opened. For example, opened on
    // 2027/01/13 it gives 2026/12/01.
    const QDate firstOfLastMonth = QDate(today.year(), today.month(), 1).addMonths(-1);
    EXPECT_EQ(b->splDate->edBegin()->Text(), firstOfLastMonth.toString("yyyy/MM/dd"));
    // The end side has no shift, so it comes back as saved.
    EXPECT_EQ(b->splDate->edFinal()->Text(), "2026/12/31");
    EXPECT_EQ(b->edPrintDate->Text().remove(' '), "//");  // no rule: saved and opened empty
    EXPECT_TRUE(b->afterValues.contains("edtName=O'Brien's"));

    // The pop-up menu's delete asks first.
    reply = mrYes;
    // reply is mrYes, so the confirmation is accepted. The refresh in form a then shows that the
    // row is gone from the server, not just from b's list.
    b->N3->Click();
    EXPECT_EQ(b->lstCondition->ItemCount(), 0);
    ASSERT_TRUE(a->RefreshSchemeList());
    EXPECT_EQ(a->lstCondition->ItemCount(), 0);
}

TEST_P(BaseGeneSchemesTest, TheListRenamesInPlaceAndCyclesItsViews)
{
    auto a = form();
    a->edtName->SetText("x");
    ASSERT_TRUE(a->SaveScheme(kSpecs, "月报", false));
    ASSERT_TRUE(a->RefreshSchemeList());
    ASSERT_EQ(a->lstCondition->ItemCount(), 1);
    QTreeWidgetItem* item = a->lstCondition->topLevelItem(0);

    // Setting the text runs the in-place edit handler. A name of 21 characters is refused with one
    // message, and the old caption is put back.
    item->setText(0, QString(21, QChar(u'名')));
    EXPECT_EQ(item->text(0), "月报");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].trimmed(), "方案名长度不可大于20!");

    // An accepted in-place rename is written to the server, which the new form b shows.
    item->setText(0, "周报");
    auto b = form();
    ASSERT_TRUE(b->RefreshSchemeList());
    ASSERT_EQ(b->lstCondition->ItemCount(), 1);
    EXPECT_EQ(b->lstCondition->Caption(0), "周报");

    // The view button steps through the four styles; the menu picks one.
    b->ToolButton1->OnClick(b->ToolButton1);
    EXPECT_EQ(b->lstCondition->ViewStyle(), TListView::vsSmallIcon);
    EXPECT_TRUE(b->N8->isChecked());
    b->N10->Click();
    EXPECT_EQ(b->lstCondition->ViewStyle(), TListView::vsReport);
}

TEST_P(BaseGeneSchemesTest, AServerThatCannotListSchemesLeavesTheFormShownAndSaysWhy)
{
    auto a = form();
    // Replaces the application server after connect. Showing the form starts the scheme list load,
    // and that fails on this dispatch object.
    a->AppServer = Variant(std::make_shared<DispatchObject>("NoSchemes"));
    a->show();
    EXPECT_TRUE(a->isVisible());
    ASSERT_EQ(messages.size(), 1);
    // The failure reaches the user as one message naming LoadTable, and the form stays visible
    // with an empty list.
    EXPECT_TRUE(messages[0].contains("LoadTable")) << messages[0].toStdString();
    EXPECT_EQ(a->lstCondition->ItemCount(), 0);
}
#else
// The traditional-Chinese edition keeps user-defined conditions: its generic form lists no
// schemes and asks no server for them.
TEST_P(BaseGeneSchemesTest, TheTraditionalChineseFormHasNoSchemeList)
{
    auto a = form();
    a->AppServer = Variant(std::make_shared<DispatchObject>("NoSchemes"));
    a->show();
    // With no scheme panel, save and refresh both return false and no message is shown.
    EXPECT_EQ(a->Schemes, nullptr);
    EXPECT_FALSE(a->pnlCondition->isVisible());
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(a->SaveScheme(kSpecs, "月报", false));
    EXPECT_FALSE(a->RefreshSchemeList());
}
#endif

TEST_P(BaseGeneSchemesTest, UserDefinedSetsGoThroughTheFormsCounter)
{
    auto a = form();
    // A user-defined set needs the counter service, a database id and the permission token. The
    // token is passed through to askDefinition unchanged.
    a->CounterObject = CreateOleObject("VykHost.Services")->get("Com_Counter");
    a->DatabaseId = "DEMO";
    a->PermissionToken1 = "100000";
    a->edtName->SetText("O'Brien's");
    a->splDate->edBegin()->SetText("2026/12/01");
    TListView* list = new TListView(a.get(), a->tsOption1);
    // The link covers only the two named components. askDefinition is replaced so that no dialog
    // opens: it answers a fixed definition array.
    UserDefLink link = UserDefLinkOf(*a, {"edtName", "splDate"});
    QString offeredPermission;
    link.askDefinition = [&](const Variant&, const QString& permission) {
        offeredPermission = permission;
        return VarArrayOf({"M1", "本月", "N"});
    };
    TUserDefConditions sets(list, link);
    ASSERT_TRUE(sets.Save());
    EXPECT_EQ(offeredPermission, "100000");

    // The controls are cleared before refresh and open, so the restored values can only come from
    // the saved set.
    a->edtName->SetText("");
    a->splDate->edBegin()->SetText("");
    sets.Refresh();
    ASSERT_EQ(list->ItemCount(), 1);
    list->SetItemIndex(0);
    ASSERT_TRUE(sets.OpenSelected());
    EXPECT_EQ(a->edtName->Text(), "O'Brien's");
    EXPECT_EQ(a->splDate->edBegin()->Text(), "2026/12/01");
}

// Each TEST_P runs once against SQLite and once against Postgres, named by backendParamName.
INSTANTIATE_TEST_SUITE_P(Backends, BaseGeneSchemesTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendParamName);
