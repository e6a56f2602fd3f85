/*
 * Tests TfrmGeneCondition, the dialog that names a scheme and edits relative-date rules for a
 * form's date fields, with no server. Owner builds a plain TForm whose date controls get their
 * captions in four different ways. Its ConditionEditorOwner gives the editor a caption, the date
 * field names, a field-array callback, the rules list the editor writes, and a schemeExists
 * callback that records each name it is asked about. Messages answers every dialog during its
 * lifetime. Tests build the editor directly, call its handlers the way the UI would, and parse
 * owner.rules back with RelativeDateRule.
 */
#include "schemes/GeneConditionCF.h"

#include "controls/RukInputs.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/VclTypes.h"
#include "schemes/RelativeDateRule.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

using namespace vyk;

namespace {

// An option form with a range date field, two single date fields and the print date.
struct Owner {
    TForm form;
    // The list starts out non-empty, so the tests can see that building the editor replaces it:
    // four rules for all fields, none for a form with only the print date.
    QStringList rules{"stale"};
    QStringList asked;  // scheme names the validator was asked about
    // This is the answer schemeExists gives, and so it decides whether OK asks the replace
    // question.
    bool exists = false;

    Owner()
    {
        auto* panel = add<TSelectPanel>("splTJ003");
        panel->SetCaption("退货日期");
        add<TRukMaskEdit>("edTJ010");  // captioned by the field array
        auto* labelled = add<TRukMaskEdit>("edDue");
        auto* l = add<TLabel>("lblDue");
        l->SetCaption("到期日");
        // The label's focus control ties its caption to the edit. The editor offers this field as
        // "到期日".
        l->SetFocusControl(labelled);
        add<TRukMaskEdit>("edBare");  // no caption anywhere: its name
        auto* print = add<TRukMaskEdit>("edPrintDate");
        auto* today = add<TLabel>("lblToday");
        today->SetCaption("制表日期");
        // The print date has a label like the others but is never offered, as the first test's
        // list shows.
        today->SetFocusControl(print);
    }
    template <class T>
    T* add(const char* name)
    {
        // The form is both owner and parent, so the controls die with the form and are found among
        // its children by name.
        auto* c = new T(&form, &form);
        c->setObjectName(QString::fromUtf8(name));
        return c;
    }
    ConditionEditorOwner link(const QStringList& dateFields)
    {
        ConditionEditorOwner o;
        o.form = &form;
        o.caption = "检验退货单";
        o.dateFieldNames = dateFields;
        o.conditionFields = [] {
            // Slot 0 is empty and slot 1 is a plain string. Slots 2 and 3 are caption and
            // component pairs, which is where edTJ010 gets its caption.
            Variant fields = VarArrayOf({Variant(), "TJ001", VarArrayOf({"验退日期", "edTJ010"}),
                                         VarArrayOf({"制表日期", "edPrintDate"})});
            return fields;
        };
        // The editor writes rule texts straight into this list. Tests read it without any call
        // back into the editor.
        o.rules = &rules;
        o.schemeExists = [this](const QString& name) {
            asked << name;
            return exists;
        };
        return o;
    }
};

struct Messages {
    QStringList texts;
    int answer = mrOk;
    // The responder is installed while the object is built and restored by the destructor. Dialogs
    // are answered from `answer` only within a test's scope.
    TMessageResponder previous = SetMessageResponder([this](const TMessageRequest& r) {
        texts << r.text;
        return answer;
    });
    ~Messages() { SetMessageResponder(previous); }
};

// What the user's choice in a drop-down list does: the new entry, then OnChange.
void choose(TComboBox* combo, int index)
{
    combo->SetItemIndex(index);
    combo->OnChange(combo);
}

// The same five fields, as a list for the owner link and as comma text for the editor.
const QStringList kAllFields = {"splTJ003", "edTJ010", "edDue", "edBare", "edPrintDate"};
const QString kAllList = "splTJ003,edTJ010,edDue,edBare,edPrintDate";

}  // namespace

TEST(GeneCondition, OffersEveryDateFieldButThePrintDateWithItsCaption)
{
    Owner owner;
    TfrmGeneCondition editor(owner.link(kAllFields), kAllList, 1);
    EXPECT_EQ(editor.Caption(), "检验退货单");
    // The print date is left out. The others show the panel's own caption, the field-array
    // caption, the focus label's caption and, with nothing else, the bare object name.
    EXPECT_EQ(editor.cbodatecondition->Items(), (QStringList{"退货日期", "验退日期", "到期日", "edBare"}));
    EXPECT_TRUE(editor.gbDateFields->isEnabled());
    // One rule per offered field, none of them relative to start with.
    ASSERT_EQ(owner.rules.size(), 4u);
    const auto range = RelativeDateRule::parse(owner.rules[0].toStdString());
    ASSERT_TRUE(range);
    EXPECT_TRUE(range->range);
    EXPECT_FALSE(range->begin.relative || range->end.relative);
    // The first field is shown: a range field shows its panel.
    EXPECT_TRUE(editor.pnSp->isVisibleTo(&editor));
    EXPECT_FALSE(editor.pnEdit->isVisibleTo(&editor));
    // Index 1 is edTJ010, a single date, so the single edit panel replaces the range panel.
    choose(editor.cbodatecondition, 1);
    EXPECT_FALSE(editor.pnSp->isVisibleTo(&editor));
    EXPECT_TRUE(editor.pnEdit->isVisibleTo(&editor));
}

TEST(GeneCondition, AFormWhoseOnlyDateIsThePrintDateAsksOnlyForTheName)
{
    Owner owner;
    Messages messages;
    // With no date to offer, the date group is disabled and no rule is written.
    TfrmGeneCondition editor(owner.link({"edPrintDate"}), "edPrintDate", 1);
    EXPECT_FALSE(editor.gbDateFields->isEnabled());
    EXPECT_TRUE(owner.rules.empty());

    // An empty name shows the blank message and leaves the dialog open. The validator is not
    // asked.
    editor.btnOkClick();
    EXPECT_EQ(messages.texts, QStringList{"方案名不可空白!"});
    EXPECT_EQ(editor.ModalResult(), mrNone);
    EXPECT_TRUE(owner.asked.isEmpty());

    editor.edConName->SetText("  本月  ");
    editor.btnOkClick();
    // The name reaches schemeExists untrimmed. Replace is false because `exists` is false.
    EXPECT_EQ(owner.asked, QStringList{"  本月  "});
    EXPECT_EQ(editor.ModalResult(), mrOk);
    EXPECT_FALSE(editor.Replace());
}

TEST(GeneCondition, AnExistingNameIsReplacedOnlyWhenTheUserAgrees)
{
    Owner owner;
    owner.exists = true;
    Messages messages;
    TfrmGeneCondition editor(owner.link({"edPrintDate"}), "edPrintDate", 1);
    editor.edConName->SetText("本月");
    // Cancel at the replace question keeps the dialog open. OK closes it with Replace set.
    messages.answer = mrCancel;
    editor.btnOkClick();
    EXPECT_EQ(messages.texts, QStringList{"此方案名已存在！是否将原来的方案替换为此方案?"});
    EXPECT_EQ(editor.ModalResult(), mrNone);
    EXPECT_FALSE(editor.Replace());
    messages.answer = mrOk;
    editor.btnOkClick();
    EXPECT_EQ(editor.ModalResult(), mrOk);
    EXPECT_TRUE(editor.Replace());
}

TEST(GeneCondition, TheCheckBoxAndTheModeEnableTheirControls)
{
    Owner owner;
    TfrmGeneCondition editor(owner.link(kAllFields), kAllList, 1);
    const QList<QWidget*> shift = {editor.seSetDay_B1, editor.cboSetDay_B1, editor.cboSetDay_B2, editor.seSetDay_B2};
    for (QWidget* w : shift)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    // SetChecked does not run the click handler, so it is called by hand. Only the begin side is
    // enabled.
    editor.spDate_B->SetChecked(true);
    editor.spDate_BClick();
    for (QWidget* w : shift)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(editor.seSetDay_E1->isEnabled());

    const struct {
        int mode;
        bool daysEnabled;
    } modes[] = {{1, false}, {2, false}, {0, true}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        choose(editor.cboSetDay_B2, m.mode);
        EXPECT_EQ(editor.seSetDay_B2->isEnabled(), m.daysEnabled);
    }
}

TEST(GeneCondition, EditedControlsStoreTheRuleOfTheChosenField)
{
    Owner owner;
    TfrmGeneCondition editor(owner.link(kAllFields), kAllList, 1);
    editor.spDate_B->SetChecked(true);
    editor.spDate_BClick();
    // Changes before the user enters a control are not stored.
    editor.seSetDay_B1->setValue(-1);
    EXPECT_FALSE(RelativeDateRule::parse(owner.rules[0].toStdString())->begin.count == "-1");

    editor.seSetDay_B1Enter();
    editor.seSetDay_B1->setValue(-1);
    choose(editor.cboSetDay_B1, 1);
    choose(editor.cboSetDay_B2, 1);
    // Kind 0 for a range, the component, the begin shift Y -1 1 1 0, the end shift N 0 0 0 0, and
    // the closing D, joined by character 3.
    const std::string expected = std::string("0\x03splTJ003\x03Y\x03-1\x03" "1\x03" "1\x03" "0\x03") +
                                 "N\x03" "0\x03" "0\x03" "0\x03" "0\x03" "D";
    EXPECT_EQ(owner.rules[0], QString::fromStdString(expected));

    // Another field, then back: the controls show the stored rule again.
    choose(editor.cbodatecondition, 2);
    EXPECT_FALSE(editor.edSetDate->Checked());
    choose(editor.cbodatecondition, 0);
    EXPECT_TRUE(editor.spDate_B->Checked());
    EXPECT_EQ(editor.seSetDay_B1->value(), -1);
    EXPECT_EQ(editor.cboSetDay_B2->ItemIndex(), 1);
    EXPECT_FALSE(editor.seSetDay_B2->isEnabled());
    EXPECT_FALSE(editor.Editing());
}

TEST(GeneCondition, TheNameTakesAtMostTwentyCharacters)
{
    Owner owner;
    TfrmGeneCondition editor(owner.link({"edPrintDate"}), "edPrintDate", 1);
    editor.Show();
    editor.edConName->setFocus();
    // Of 21 typed characters, only the first 20 are kept.
    QTest::keyClicks(editor.edConName, QString(21, QLatin1Char('x')));
    EXPECT_EQ(editor.edConName->Text(), QString(20, QLatin1Char('x')));
}

TEST(GeneCondition, EditSchemeAnswersTheNameListAndReplaceOrEmptyTexts)
{
    Owner owner;
    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<TfrmGeneCondition*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->edConName->SetText(" 上月 ");
        editor->btnOk->click();
    });
    // The answer trims the name, unlike the schemeExists call. It returns the list text as given
    // and false for replace. Cancel gives three empty strings.
    EXPECT_EQ(EditScheme(kAllList, owner.link(kAllFields), 1), VarArrayOf({"上月", kAllList.toStdString(), false}));

    QTimer::singleShot(0, [] {
        auto* editor = qobject_cast<TfrmGeneCondition*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        editor->btnCancel->click();
    });
    EXPECT_EQ(EditScheme(kAllList, owner.link(kAllFields), 1), VarArrayOf({"", "", ""}));
}

TEST(GeneCondition, EnterMovesToTheNextControl)
{
    Owner owner;
    TfrmGeneCondition editor(owner.link(kAllFields), kAllList, 1);
    editor.Show();
    // Focus and key events need an active window, so the test waits for it before typing.
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.edConName->setFocus();
    // Return moves focus onward and does not press OK.
    QTest::keyClick(editor.edConName, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), editor.edConName);
    EXPECT_EQ(editor.ModalResult(), mrNone);  // Enter does not press OK
}

TEST(GeneCondition, LeavingAnEmptiedSpinSetsItToZero)
{
    Owner owner;
    TfrmGeneCondition editor(owner.link(kAllFields), kAllList, 1);
    editor.Show();
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    editor.spDate_B->SetChecked(true);
    editor.spDate_BClick();
    editor.seSetDay_B1->setValue(5);
    editor.seSetDay_B1->setFocus();
    editor.seSetDay_B1->selectAll();
    // Delete leaves the spin empty. Moving focus away sets it to 0 rather than back to 5.
    QTest::keyClick(editor.seSetDay_B1, Qt::Key_Delete);
    editor.edConName->setFocus();
    EXPECT_EQ(editor.seSetDay_B1->value(), 0);
}
