#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// A shown form with a label on it, a label inside a panel and a range panel; every mouse event
// that reaches a handler is counted under the handler's owner. Labels leave mouse presses
// unhandled, so their presses climb the parent widgets.
class MousePath : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.setObjectName("frmMouse");
        label->setObjectName("lblPlain");
        label->SetCaption("供应商");
        panel->setObjectName("pnlFrame");
        panel->SetBounds(0, 40, 200, 60);
        inner->setObjectName("lblInner");
        inner->SetCaption("单号");
        inner->move(10, 10);
        range->setObjectName("splTJ001");
        range->move(0, 120);
        memo->setObjectName("memNote");
        memo->SetBounds(220, 0, 180, 100);
        form.resize(420, 300);
        for (TControl* c : std::initializer_list<TControl*>{&form, label, panel, inner, range, memo}) {
            const auto mouse = [this, c](const char* event) {
                return [this, c, event](QObject*, int, int, int, int) { seen << c->Name() + event; };
            };
            c->OnMouseDown = mouse(".OnMouseDown");
            c->OnMouseUp = mouse(".OnMouseUp");
            c->OnClick = [this, c](QObject*) { seen << c->Name() + ".OnClick"; };
            c->OnDblClick = [this, c](QObject*) { seen << c->Name() + ".OnDblClick"; };
        }
        form.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    struct Target {
        QWidget* widget;  // where the mouse is pressed
        QPoint at;        // a point of it that no child covers
        QString owner;    // whose handlers its events reach
    };
    QList<Target> targets()
    {
        const QPoint corner(3, 3);
        return {{label, corner, "lblPlain"},
                {inner, corner, "lblInner"},
                {panel, corner, "pnlFrame"},
                {&form, QPoint(400, 280), "frmMouse"},
                {range->findChild<QWidget*>("lblBegin"), corner, "splTJ001"},
                {range->edBegin(), corner, "splTJ001"},
                {range, QPoint(1, 1), "splTJ001"},
                {memo->viewport(), corner, "memNote"}};
    }

    TForm form;
    TLabel* label = new TLabel(&form, &form);
    TPanel* panel = new TPanel(&form, &form);
    TLabel* inner = new TLabel(&form, panel);
    TSelectPanel* range = new TSelectPanel(&form, &form);
    TMemo* memo = new TMemo(&form, &form);  // a scroll area: its mouse events arrive in its viewport
    QStringList seen;  // handler owner and event, in firing order
};

}  // namespace

TEST_F(MousePath, EachClickFiresOnceAtTheControlUnderTheMouse)
{
    for (const Target& t : targets()) {
        SCOPED_TRACE(t.owner.toStdString() + " via " + t.widget->objectName().toStdString());
        ASSERT_TRUE(t.widget->isVisible());
        ASSERT_EQ(t.widget->childAt(t.at), nullptr);
        seen.clear();
        QTest::mouseClick(t.widget, Qt::LeftButton, Qt::NoModifier, t.at);
        const QStringList expected{t.owner + ".OnMouseDown", t.owner + ".OnMouseUp",
                                   t.owner + ".OnClick"};
        EXPECT_EQ(seen.join(' ').toStdString(), expected.join(' ').toStdString());
    }
}

TEST_F(MousePath, ADoubleClickFiresOnceAtTheControlUnderTheMouse)
{
    for (const Target& t : targets()) {
        SCOPED_TRACE(t.owner.toStdString() + " via " + t.widget->objectName().toStdString());
        seen.clear();
        QTest::mouseDClick(t.widget, Qt::LeftButton, Qt::NoModifier, t.at);
        EXPECT_EQ(seen.filter(".OnDblClick").join(' ').toStdString(),
                  (t.owner + ".OnDblClick").toStdString());
        EXPECT_EQ(seen.filter(t.owner + ".").size(), seen.size()) << seen.join(' ').toStdString();
    }
}

TEST_F(MousePath, AReleaseAwayFromThePressedControlGoesToItWithoutAClick)
{
    QTest::mousePress(inner, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QTest::mouseRelease(inner, Qt::LeftButton, Qt::NoModifier, QPoint(150, 40));
    EXPECT_EQ(seen.join(' ').toStdString(), "lblInner.OnMouseDown lblInner.OnMouseUp");
}

TEST_F(MousePath, ARightClickThatAMemoLeavesUnhandledFiresOnce)
{
    memo->setContextMenuPolicy(Qt::PreventContextMenu);  // no modal menu in a headless run
    QTest::mouseClick(memo->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(seen.join(' ').toStdString(), "memNote.OnMouseDown memNote.OnMouseUp");
}
