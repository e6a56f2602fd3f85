/*
 * Tests user-defined condition sets. UserDefRows turns each named control of an option form into a
 * row of name, value, style and choice flag, and ApplyUserDefRows writes such rows back.
 * TfrmUserDefOpt is the dialog asking for a code, a name and a share flag. TUserDefConditions
 * saves, lists, opens and deletes sets through the host counter service. Message boxes are
 * answered by a responder installed for each test, and the condition-set tests run once per
 * database backend.
 */
#include "schemes/UserDefConditions.h"
#include "schemes/UserDefOptF.h"
#include "schemes/UserDefRows.h"

#include "OptionForm.h"
#include "ServerFixture.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/VclTypes.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

using namespace vyk;
using namespace vyk::test;

namespace {

// Stands in for the user at message boxes while it lives: it records each text and answers with
// answer.
struct Messages {
    QStringList texts;
    int answer = mrYes;
    // Members are initialized in declaration order, so texts and answer exist before the installed
    // responder can be called; previous keeps the responder it replaced so the destructor can
    // restore it.
    TMessageResponder previous = SetMessageResponder([this](const TMessageRequest& r) {
        texts << r.text;
        return answer;
    });
    ~Messages() { SetMessageResponder(previous); }
};

// The option form with a grid besides the controls every scheme test uses.
struct GridForm {
    OptionForm option;
    // The grid is made on the option form under this name, so it is found by that name in
    // kComponents.
    TStringGrid* grid = option.make<TStringGrid>("grdSupplier");
    GridForm()
    {
        // Column 1 of rows 1 and 2 holds the values the test writes.
        grid->SetColCount(2);
        grid->SetRowCount(3);
    }
};

// The order of these names is the order of the rows. "nosuch" names no control and gets no row, so
// the 14 known names give rows 0 to 13.
const QStringList kComponents = {"edtName", "edDate", "edMonth", "rgKind", "chkSent", "rbAll", "seCopies",
                                 "splDate", "splCode", "splList", "splChoiceRange", "splChoiceList",
                                 "cboSort", "grdSupplier", "nosuch"};

}  // namespace

TEST(UserDefRows, EveryControlKindGivesItsRowAndTakesItBack)
{
    GridForm a;
    a.option.fill();
    // No item chosen, to show that the combo then falls back to its text.
    a.option.cboOrder->SetItemIndex(-1);
    a.grid->SetCells(1, 1, "P01");
    a.grid->SetCells(1, 2, "P02");
    // cboOrder is appended after the missing name, so its row is index 14.
    const Variant rows = UserDefRows(a.option.fields, kComponents + QStringList{"cboOrder"});
    ASSERT_EQ(rows.array().highBound(), 14);  // the missing component has no row
    EXPECT_EQ(rows[1], VarArrayOf({"edDate", "20261213", "", ""}));
    EXPECT_EQ(rows[4], VarArrayOf({"chkSent", "Y", "", ""}));
    // A range panel gives begin~final as its value and its style name third; the fourth field is
    // the choice flag, empty for a plain range.
    EXPECT_EQ(rows[7], VarArrayOf({"splDate", "20261201~20261231", "sp_Range", ""}));
    // A discrete list becomes an array of [text, sub-text] pairs, with an empty sub-text where the
    // item has none.
    EXPECT_EQ(rows[9], VarArrayOf({"splList", VarArrayOf({VarArrayOf({"A", ""}), VarArrayOf({"B", "甲乙"})}),
                                   "sp_Discrete", ""}));
    // A checked user choice gives "Y", as the checked box does at rows[4]; rows[11] shows an
    // unchecked one gives "N".
    EXPECT_EQ(rows[10], VarArrayOf({"splChoiceRange", "M1~M9", "sp_UserChoice", "Y"}));
    EXPECT_EQ(rows[11][3], Variant("N"));
    // Each non-empty grid cell of column 1 is followed by ";".
    EXPECT_EQ(rows[13], VarArrayOf({"grdSupplier", "P01;P02;", "", ""}));
    EXPECT_EQ(rows[14], VarArrayOf({"cboOrder", "", "", ""}));  // no item chosen: its text

    GridForm b;
    // Applied to a fresh form that shares no state with the first.
    ApplyUserDefRows(b.option.fields, rows);
    const OptionForm& x = a.option;
    const OptionForm& y = b.option;
    EXPECT_EQ(y.edtName->Text(), x.edtName->Text());
    EXPECT_EQ(y.edDate->Text(), x.edDate->Text());
    EXPECT_EQ(y.edMonth->Text(), x.edMonth->Text());
    EXPECT_EQ(y.rgKind->ItemIndex(), 2);
    EXPECT_TRUE(y.chkSent->Checked());
    EXPECT_TRUE(y.rbAll->Checked());
    EXPECT_EQ(y.seCopies->value(), 3);
    EXPECT_EQ(y.splDate->edBegin()->Text(), x.splDate->edBegin()->Text());
    EXPECT_EQ(y.splDate->edFinal()->Text(), x.splDate->edFinal()->Text());
    EXPECT_EQ(y.splCode->edFinal()->Text(), "S0009");
    EXPECT_EQ(listOf(y.splList), listOf(x.splList));
    EXPECT_TRUE(y.splChoiceRange->UserChoice());
    EXPECT_EQ(y.splChoiceRange->edBegin()->Text(), "M1");
    EXPECT_FALSE(y.splChoiceList->UserChoice());
    EXPECT_EQ(listOf(y.splChoiceList), listOf(x.splChoiceList));
    EXPECT_EQ(y.cboSort->ItemIndex(), 1);
    EXPECT_EQ(b.grid->Cells(1, 1), "P01");
    EXPECT_EQ(b.grid->Cells(1, 2), "P02");
}

TEST(UserDefOpt, OnlyTheSuperUserMayShare)
{
    // Only the token "000000" enables the share box; a different token and an empty one are both
    // checked.
    for (const char* token : {"000000", "100000", ""}) {
        SCOPED_TRACE(token);
        TfrmUserDefOpt form(Variant(), token);
        form.AfterConstruction();
        form.FormShow(&form);
        EXPECT_EQ(form.UserChk01->isEnabled(), QString(token) == "000000");
        // Without definitions the code combo holds only its fixed first item.
        EXPECT_EQ(form.UserCbo01->Items(), QStringList{"[新增]"});
    }
}

TEST(UserDefOpt, AChosenCodeShowsItsNameAndEmptyFieldsAreRefused)
{
    Messages messages;
    // Each [code, name] pair becomes a combo item after the fixed first one.
    TfrmUserDefOpt form(VarArrayOf({VarArrayOf({"M1", "本月"}), VarArrayOf({"M2", "上月"})}), "000000");
    form.AfterConstruction();
    form.FormShow(&form);
    EXPECT_EQ(form.Usered01->Color(), 0xAFFFFF);
    EXPECT_EQ(form.UserCbo01->Items(), (QStringList{"[新增]", "M1", "M2"}));
    // Choosing an existing code fills the code and name edits and locks the code; index 0 unlocks
    // it for a new code.
    form.UserCbo01->SetItemIndex(2);
    form.UserCbo01Change();
    EXPECT_FALSE(form.Usered01->isEnabled());
    EXPECT_EQ(form.Usered01->Text(), "M2");
    EXPECT_EQ(form.Usered02->Text(), "上月");

    form.UserCbo01->SetItemIndex(0);
    form.UserCbo01Change();
    EXPECT_TRUE(form.Usered01->isEnabled());
    // This first OK has an empty code; the next has a blank-only name. Each shows one message and
    // leaves the modal result at mrNone, so the name is checked after trimming.
    form.UserbtnOkClick();
    form.Usered01->SetText("M3");
    form.Usered02->SetText("  ");
    form.UserbtnOkClick();
    EXPECT_EQ(messages.texts, (QStringList{"[自訂代號] 欄位不可空白 !", "[自訂名稱] 欄位不可空白 !"}));
    EXPECT_EQ(form.ModalResult(), mrNone);

    form.Usered02->SetText("下月");
    form.UserChk01->SetChecked(true);
    form.UserbtnOkClick();
    EXPECT_EQ(form.ModalResult(), mrOk);
    // The result is [code, name, share flag], with "Y" from the checked box.
    EXPECT_EQ(form.Result(), VarArrayOf({"M3", "下月", "Y"}));
}

TEST(UserDefOpt, AskUserDefinitionAnswersTheChoiceOrNothing)
{
    // AskUserDefinition blocks in a modal loop, so the answer is queued on a zero timer that runs
    // inside that loop and finds the dialog as the active modal widget.
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TfrmUserDefOpt*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->Usered01->SetText("M1");
        form->Usered02->SetText("本月");
        form->UserbtnOk->click();
    });
    // Token 100000 leaves the share box disabled and unchecked, so the flag is "N".
    EXPECT_EQ(AskUserDefinition(Variant(), "100000"), VarArrayOf({"M1", "本月", "N"}));
    QTimer::singleShot(0, [] {
        auto* form = qobject_cast<TfrmUserDefOpt*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->UserbtnCancel->click();
    });
    // Cancel yields an empty variant instead of an answer.
    EXPECT_TRUE(AskUserDefinition(Variant(), "100000").isEmpty());
}

namespace {

// One traditional-Chinese client of a user with a permission token, against the host services.
struct UserDefClient {
    GridForm form;
    TListView* list = form.option.make<TListView>("USERLV01");
    // The counter object comes from the host services that the fixture provides.
    DispatchPtr counter = CreateOleObject("VykHost.Services")->get("Com_Counter").toDispatch();
    Variant answerDefinition;  // what the dialog answers
    Variant offered;           // what it was given
    std::unique_ptr<TUserDefConditions> sets;

    UserDefClient(const QString& user, const QString& permission)
    {
        UserDefLink link;
        link.databaseId = "DEMO";
        link.userId = user;
        link.programId = "TARN52";
        link.permission = permission;
        // Upper-cases the name and adds the database and a fixed "c" as a third argument to every
        // counter call.
        link.counterCall = [this](const QString& name, const Variant& params) {
            return counter->call("GetCounter", {name.toUpper().toStdString(), params, VarArrayOf({"DEMO", "c"})});
        };
        // Read on each call, so the sets object sees the form's current fields.
        link.fields = [this] { return form.option.fields; };
        link.components = kComponents;
        // Takes the dialog's place: it records the definitions offered and returns whatever the
        // test set beforehand.
        link.askDefinition = [this](const Variant& definitions, const QString&) {
            offered = definitions;
            return answerDefinition;
        };
        sets = std::make_unique<TUserDefConditions>(list, link);
    }
    // Gives each list row as caption and sub-items joined by "/", e.g. "S'1/共用條件/Y/U002": code,
    // name, share flag, owner.
    QStringList codes() const
    {
        QStringList out;
        for (int i = 0; i < list->ItemCount(); ++i)
            out << list->Caption(i) + "/" + list->SubItems(i).join("/");
        return out;
    }
    // Selects the last row with that caption and leaves the selection alone when none matches.
    void select(const QString& code)
    {
        for (int i = 0; i < list->ItemCount(); ++i)
            if (list->Caption(i) == code)
                list->SetItemIndex(i);
    }
};

// The base fixture is parameterized by backend, as the instantiation at the end shows.
class UserDefConditionsTest : public ServerObjectsTest {};

}  // namespace

TEST_P(UserDefConditionsTest, OwnersAndTheSuperUserDeleteSharedSetsOthersCannot)
{
    Messages messages;
    UserDefClient boss("U002", "000000");
    boss.form.option.fill();
    // A quote in the code passes through saving and listing unchanged.
    boss.answerDefinition = VarArrayOf({"S'1", "共用條件", "Y"});
    ASSERT_TRUE(boss.sets->Save());
    EXPECT_EQ(boss.codes(), QStringList{"S'1/共用條件/Y/U002"});

    UserDefClient clerk("U001", "100000");
    clerk.sets->Refresh();
    EXPECT_EQ(clerk.codes(), QStringList{"S'1/共用條件/Y/U002"});
    clerk.select("S'1");
    // Another user can open a shared set and gets the owner's values.
    ASSERT_TRUE(clerk.sets->OpenSelected());
    EXPECT_EQ(clerk.form.option.splDate->edBegin()->Text(), "2026/12/01");
    EXPECT_EQ(listOf(clerk.form.option.splList), listOf(boss.form.option.splList));
    // The clerk neither owns the set nor holds the super-user token, so deletion is refused with a
    // message and returns false.
    EXPECT_FALSE(clerk.sets->DeleteSelected());
    EXPECT_EQ(messages.texts, QStringList{"非此自定條件擁有者OR超級使用者，\r無法刪除此筆自訂資料!"});

    clerk.answerDefinition = VarArrayOf({"M1", "我的", "N"});
    ASSERT_TRUE(clerk.sets->Save());
    // The dialog is offered the codes the clerk can see, here only the shared S'1 as a [code,
    // name] pair.
    EXPECT_EQ(clerk.offered, VarArrayOf({VarArrayOf({"S'1", "共用條件"})}));
    boss.sets->Refresh();
    EXPECT_EQ(boss.codes(), QStringList{"S'1/共用條件/Y/U002"});  // a private set stays private

    messages.texts.clear();
    clerk.select("M1");
    // The owner's delete first asks for confirmation, which the responder answers yes.
    ASSERT_TRUE(clerk.sets->DeleteSelected());
    EXPECT_EQ(messages.texts, QStringList{"確定要刪除此筆條件設定？"});
    boss.select("S'1");
    ASSERT_TRUE(boss.sets->DeleteSelected());
    clerk.sets->Refresh();
    EXPECT_TRUE(clerk.codes().isEmpty());
}

TEST_P(UserDefConditionsTest, AnExistingCodeIsOverwrittenOnlyWhenTheUserAgrees)
{
    Messages messages;
    UserDefClient clerk("U001", "100000");
    clerk.form.option.edtName->SetText("first");
    clerk.answerDefinition = VarArrayOf({"M1", "我的", "N"});
    ASSERT_TRUE(clerk.sets->Save());

    clerk.form.option.edtName->SetText("second");
    clerk.answerDefinition = VarArrayOf({"M1", "改名", "N"});
    // Answering no to the overwrite question makes Save return false and leaves the stored set as
    // it was.
    messages.answer = mrNo;
    EXPECT_FALSE(clerk.sets->Save());
    EXPECT_EQ(messages.texts, QStringList{"此條件代號:[M1]已存在，是否覆蓋? "});
    messages.answer = mrYes;
    ASSERT_TRUE(clerk.sets->Save());
    EXPECT_EQ(clerk.codes(), QStringList{"M1/改名/N/U001"});

    clerk.form.option.edtName->SetText("");
    clerk.select("M1");
    ASSERT_TRUE(clerk.sets->OpenSelected());
    // Opening M1 gives back "second", so the agreed overwrite replaced the values as well as the
    // name.
    EXPECT_EQ(clerk.form.option.edtName->Text(), "second");
}

// Every TEST_P here runs against both SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Backends, UserDefConditionsTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         backendParamName);
