/*
 * Tests the event model. Handlers are TMethod values that can be read, replaced and restored by
 * event name, and they are accepted only by events of their own signature. Key handlers can
 * swallow or replace keys, key preview gives the form keys first, and change, click, mouse and
 * modal-result events are covered. The last test checks MaxLength counted in legacy bytes. Widgets
 * are driven with QTest or sent Qt events, and handlers record calls in string lists compared in
 * order. Modal tests press buttons from a zero-delay timer, which fires inside ShowModal's loop.
 */
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LibVCLs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>

using namespace vyk;

namespace {

// A form with event handlers as members, the way forms publish them.
class Receiver : public QObject {
public:
    // Each handler adds its prefix and the sender's name, so the list shows which handler ran and
    // in what order.
    QStringList calls;
    void edtEnter(QObject* sender) { calls << "enter:" + sender->objectName(); }
    void dateEnter(QObject* sender) { calls << "date:" + sender->objectName(); }
};

} // namespace

TEST(Events, HandlerIsSavedReplacedRestoredAndCalledByName)
{
    TForm form;
    Receiver r;
    auto* edit = new TEdit(&form, &form);
    edit->setObjectName("edtTJ003");
    SetObjectMethod(edit, "OnEnter", TMethod::bind(&r, &Receiver::edtEnter));

    // Lookup by event name ignores case, and the method keeps its receiver as data().
    const TMethod saved = GetObjectMethod(edit, "onenter");
    ASSERT_TRUE(saved.assigned());
    EXPECT_EQ(saved.data(), &r);
    EXPECT_EQ(saved, TMethod::bind(&r, &Receiver::edtEnter));

    SetObjectMethod(edit, "OnEnter", TMethod::bind(&r, &Receiver::dateEnter));
    EXPECT_FALSE(GetObjectMethod(edit, "OnEnter") == saved);
    edit->OnEnter(edit);
    SetObjectMethod(edit, "OnEnter", saved);
    GetObjectMethod(edit, "OnEnter")(edit);
    // dateEnter ran through the replaced event first, then the restored edtEnter ran through the
    // method read back by name.
    EXPECT_EQ(r.calls, QStringList({"date:edtTJ003", "enter:edtTJ003"}));

    SetObjectMethod(edit, "OnEnter", TMethod());
    // An empty TMethod leaves the event unassigned, and calling it then returns false.
    EXPECT_FALSE(edit->OnEnter(edit));
    EXPECT_FALSE(GetObjectMethod(edit, "OnEnter").assigned());
}

TEST(Events, ByNameAHandlerOnlyFitsAnEventOfItsSignature)
{
    TForm form;
    auto* edit = new TEdit(&form, &form);
    int calls = 0;
    const TMethod keyHandler = TKeyEvent::method([&](QObject*, int& key, int) { key = 0; ++calls; });
    const TMethod notify = TNotifyEvent::method([&](QObject*) { ++calls; });
    // A key handler on a notify event, a notify handler on a key event and an unknown name are all
    // refused, and the events stay unassigned.
    EXPECT_FALSE(edit->SetEvent("OnEnter", keyHandler));
    EXPECT_FALSE(edit->SetEvent("OnKeyDown", notify));
    EXPECT_FALSE(edit->SetEvent("OnNoSuchEvent", notify));
    EXPECT_FALSE(edit->OnEnter.assigned());
    EXPECT_FALSE(edit->OnKeyDown.assigned());

    // A handler taken from one event fits another event of the same kind.
    ASSERT_TRUE(edit->SetEvent("OnKeyUp", keyHandler));
    ASSERT_TRUE(edit->SetEvent("onkeydown", GetObjectMethod(edit, "OnKeyUp")));
    int key = VK_F2;
    EXPECT_TRUE(edit->OnKeyDown(edit, key, 0));
    EXPECT_EQ(key, 0);
    // Called without arguments, a key handler returns false and does not run, so calls stays 1
    // from the OnKeyDown call above.
    EXPECT_FALSE(keyHandler(edit));  // only notify handlers can be called without arguments
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(edit->EventNames().mid(0, 3), QStringList({"OnClick", "OnDblClick", "OnEnter"}));
}

TEST(Events, DistinctLambdasAreDifferentHandlersAndCopiesAreEqual)
{
    const TMethod a = TNotifyEvent::method([](QObject*) {});
    const TMethod b = TNotifyEvent::method([](QObject*) {});
    const TMethod copy = a;
    EXPECT_EQ(copy, a);
    // Two lambdas with identical bodies still count as different handlers; only copies of one
    // method compare equal.
    EXPECT_FALSE(a == b);
    EXPECT_EQ(TMethod(), TMethod());
}

TEST(Events, KeyHandlersCanSwallowOrReplaceKeys)
{
    TForm form;
    auto* edit = new TEdit(&form, &form);
    QStringList seen;
    edit->OnKeyDown = [&](QObject*, int& key, int shift) {
        seen << QString("down:%1:%2").arg(key).arg(shift);
        // Setting key to 0 swallows F2 in OnKeyDown.
        if (key == VK_F2)
            key = 0;
    };
    edit->OnKeyPress = [&](QObject*, QChar& key) {
        if (key == QLatin1Char('x'))
            key = QChar();         // swallow
        else
            key = key.toUpper();   // replace
    };
    edit->setFocus();  // keys go to the focused control
    // Traced: a becomes A, x is swallowed, b becomes B, giving "AB".
    QTest::keyClicks(edit, "axb");
    EXPECT_EQ(edit->text(), "AB");
    QTest::keyClick(edit, Qt::Key_F2, Qt::ShiftModifier);
    // Shift arrives as ssShift in the shift argument.
    EXPECT_EQ(seen.last(), QString("down:%1:%2").arg(VK_F2).arg(ssShift));
    EXPECT_EQ(seen.count(QString("down:%1:0").arg(int('A'))), 1);  // the replaced key is not seen twice
}

TEST(Events, KeyPreviewGivesTheFormTheKeyFirst)
{
    TForm form;
    form.SetKeyPreview(true);
    auto* edit = new TEdit(&form, &form);
    QStringList order;
    // With KeyPreview on, the form's handler runs first with the form as sender. Zeroing F2 there
    // keeps it from the edit, so A gives form then edit, and F2 gives form only.
    form.OnKeyDown = [&](QObject* s, int& key, int) {
        order << "form";
        EXPECT_EQ(s, &form);
        if (key == VK_F2)
            key = 0;
    };
    edit->OnKeyDown = [&](QObject*, int&, int) { order << "edit"; };
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A);
    QTest::keyClick(edit, Qt::Key_F2);
    EXPECT_EQ(order, QStringList({"form", "edit", "form"}));
}

TEST(Events, ChangeAndClickEventsFire)
{
    TForm form;
    auto* edit = new TEdit(&form, &form);
    auto* check = new TCheckBox(&form, &form);
    auto* combo = new TComboBox(&form, &form);
    int changes = 0;
    int clicks = 0;
    edit->OnChange = [&](QObject*) { ++changes; };
    check->OnClick = [&](QObject*) { ++clicks; };
    edit->SetText("abc");
    check->SetChecked(true);
    // The first SetChecked(true) changes state and fires OnClick; the second changes nothing.
    // click() then unchecks and fires again, making two clicks.
    check->SetChecked(true);  // no change, no click
    check->click();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(check->isChecked());

    combo->SetItems({"甲", "乙"});
    combo->SetItemIndex(1);
    combo->SetItems({"甲", "乙", "丙"});
    // Index 1 survives a list that still has 乙 at index 1 but becomes -1 when the list is too
    // short. Free text set later is kept across SetItems.
    EXPECT_EQ(combo->ItemIndex(), 1);
    combo->SetItems({"甲"});
    EXPECT_EQ(combo->ItemIndex(), -1);
    combo->SetText("自由输入");
    combo->SetItems({"甲", "乙"});
    EXPECT_EQ(combo->Text(), "自由输入");
}

template <class Button>
void expectModalResultClosesAModalForm()
{
    TForm form;
    auto* ok = new Button(&form, &form);
    ok->SetModalResult(mrOk);
    bool clicked = false;
    ok->OnClick = [&](QObject*) { clicked = true; };
    QStringList shown;
    form.OnShow = [&](QObject*) { shown << "show"; };
    form.OnHide = [&](QObject*) { shown << "hide"; };
    // The zero-delay timer fires inside ShowModal's loop; the click runs OnClick, and then the
    // ModalResult closes the form with mrOk.
    QTimer::singleShot(0, ok, [ok] { ok->Click(); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(shown, QStringList({"show", "hide"}));
}

TEST(Events, ButtonModalResultClosesAModalForm)
{
    {
        SCOPED_TRACE("TButton");
        expectModalResultClosesAModalForm<TButton>();
    }
    {
        SCOPED_TRACE("TBitBtn");
        expectModalResultClosesAModalForm<TBitBtn>();
    }
}

TEST(Events, ReturnAndEscapePressTheDefaultAndCancelButtons)
{
    TForm form;
    auto* edit = new TEdit(&form, &form);
    auto* ok = new TButton(&form, &form);
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = new TButton(&form, &form);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    QStringList pressed;
    ok->OnClick = [&](QObject*) { pressed << "ok"; };
    cancel->OnClick = [&](QObject*) { pressed << "cancel"; };
    // Escape presses the cancel button and Return the default button, each closing with that
    // button's ModalResult. The same form is shown modally twice.
    QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Escape); });
    EXPECT_EQ(form.ShowModal(), mrCancel);
    QTimer::singleShot(0, edit, [edit] { QTest::keyClick(edit, Qt::Key_Return); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_EQ(pressed, QStringList({"cancel", "ok"}));
}

TEST(Events, MouseEventsCarryButtonShiftAndPositionAlsoFromScrollAreas)
{
    TForm form;
    auto* memo = new TMemo(&form, &form);
    auto* label = new TLabel(&form, &form);
    label->SetCaption("标签");
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    for (TControl* control : {static_cast<TControl*>(memo), static_cast<TControl*>(label)}) {
        SCOPED_TRACE(control->ClassName().toStdString());
        QStringList seen;
        const auto mouse = [&seen](const char* event) {
            return [&seen, event](QObject*, int button, int shift, int x, int y) {
                seen << QString("%1:%2:%3:%4:%5").arg(event).arg(button).arg(shift).arg(x).arg(y);
            };
        };
        control->OnMouseDown = mouse("OnMouseDown");
        control->OnMouseUp = mouse("OnMouseUp");
        control->OnClick = [&seen](QObject*) { seen << "OnClick"; };
        // The memo is a scroll area whose viewport receives the click, but the handlers are the
        // memo's. In the expected strings the left button arrives as 0 and Shift as 1, with the
        // point unchanged.
        QWidget* target = control == memo ? memo->viewport() : label;
        QTest::mouseClick(target, Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
        EXPECT_EQ(seen, QStringList({"OnMouseDown:0:1:5:6", "OnMouseUp:0:1:5:6", "OnClick"}));
    }
}

TEST(Events, MaxLengthCountsLegacyBytes)
{
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"中文字", "中文"},
        {"ab中c", "ab中"},
        {"abcdef", "abcd"},
    };
    // MaxLength 4 counts ASCII as one byte and each Chinese character as two. So 中文字 keeps 中文,
    // ab中c stops at 1 + 1 + 2 = 4, and abcdef keeps abcd.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TForm form;
        auto* edit = new TEdit(&form, &form);
        edit->SetMaxLength(4);
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            // Typed characters, Chinese ones included, as key events carrying their text.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(edit, &press);
        }
        EXPECT_EQ(edit->Text(), QString::fromUtf8(c.kept));
    }
}
