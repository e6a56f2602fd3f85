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
    SetObjectMethod(edit, "OnEnter", TMethod::bindNotify(&r, &Receiver::edtEnter));

    const TMethod saved = GetObjectMethod(edit, "onenter");
    ASSERT_TRUE(saved.assigned());
    EXPECT_EQ(saved.data(), &r);
    EXPECT_EQ(saved, TMethod::bindNotify(&r, &Receiver::edtEnter));

    SetObjectMethod(edit, "OnEnter", TMethod::bindNotify(&r, &Receiver::dateEnter));
    EXPECT_FALSE(GetObjectMethod(edit, "OnEnter") == saved);
    edit->Fire("OnEnter");
    SetObjectMethod(edit, "OnEnter", saved);
    GetObjectMethod(edit, "OnEnter")(edit);
    EXPECT_EQ(r.calls, QStringList({"date:edtTJ003", "enter:edtTJ003"}));

    SetObjectMethod(edit, "OnEnter", TMethod());
    EXPECT_FALSE(edit->Fire("OnEnter"));
    EXPECT_FALSE(GetObjectMethod(edit, "OnEnter").assigned());
}

TEST(Events, DistinctLambdasAreDifferentHandlersAndCopiesAreEqual)
{
    const TMethod a([](QObject*, QVariantList&) {});
    const TMethod b([](QObject*, QVariantList&) {});
    const TMethod copy = a;
    EXPECT_EQ(copy, a);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(TMethod(), TMethod());
}

TEST(Events, KeyHandlersCanSwallowOrReplaceKeys)
{
    TForm form;
    auto* edit = new TEdit(&form, &form);
    QStringList seen;
    edit->SetEvent("OnKeyDown", TMethod([&](QObject*, QVariantList& a) {
        seen << QString("down:%1:%2").arg(a[0].toInt()).arg(a[1].toInt());
        if (a[0].toInt() == VK_F2)
            a[0] = 0;
    }));
    edit->SetEvent("OnKeyPress", TMethod([&](QObject*, QVariantList& a) {
        const QChar c = a[0].toChar();
        if (c == QLatin1Char('x'))
            a[0] = QChar();        // swallow
        else
            a[0] = c.toUpper();    // replace
    }));
    edit->setFocus();  // keys go to the focused control
    QTest::keyClicks(edit, "axb");
    EXPECT_EQ(edit->text(), "AB");
    QTest::keyClick(edit, Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(seen.last(), QString("down:%1:%2").arg(VK_F2).arg(ssShift));
    EXPECT_EQ(seen.count(QString("down:%1:0").arg(int('A'))), 1);  // the replaced key is not seen twice
}

TEST(Events, KeyPreviewGivesTheFormTheKeyFirst)
{
    TForm form;
    form.SetKeyPreview(true);
    auto* edit = new TEdit(&form, &form);
    QStringList order;
    form.SetEvent("OnKeyDown", TMethod([&](QObject* s, QVariantList& a) {
        order << "form";
        EXPECT_EQ(s, &form);
        if (a[0].toInt() == VK_F2)
            a[0] = 0;
    }));
    edit->SetEvent("OnKeyDown", TMethod([&](QObject*, QVariantList&) { order << "edit"; }));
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
    edit->SetEvent("OnChange", TMethod([&](QObject*, QVariantList&) { ++changes; }));
    check->SetEvent("OnClick", TMethod([&](QObject*, QVariantList&) { ++clicks; }));
    edit->SetText("abc");
    check->SetChecked(true);
    check->SetChecked(true);  // no change, no click
    check->click();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(check->isChecked());

    combo->SetItems({"甲", "乙"});
    combo->SetItemIndex(1);
    combo->SetItems({"甲", "乙", "丙"});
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
    ok->SetEvent("OnClick", TMethod([&](QObject*, QVariantList&) { clicked = true; }));
    QStringList shown;
    form.SetEvent("OnShow", TMethod([&](QObject*, QVariantList&) { shown << "show"; }));
    form.SetEvent("OnHide", TMethod([&](QObject*, QVariantList&) { shown << "hide"; }));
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
    ok->SetEvent("OnClick", TMethod([&](QObject*, QVariantList&) { pressed << "ok"; }));
    cancel->SetEvent("OnClick", TMethod([&](QObject*, QVariantList&) { pressed << "cancel"; }));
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
        for (const char* name : {"OnMouseDown", "OnMouseUp", "OnClick"}) {
            const QString event = name;
            control->SetEvent(event, TMethod([&seen, event](QObject*, QVariantList& a) {
                QStringList parts{event};
                for (const QVariant& v : a)
                    parts << v.toString();
                seen << parts.join(":");
            }));
        }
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
