/*
 * Checks how the VCL-style controls handle focus on a live form: the order of OnEnter and OnExit
 * as focus moves into, across and out of a group box, tab order renumbering and Tab-key
 * navigation, and how CanFocus follows a control's own state and its parent's. The fixture builds
 * the controls, hooks every one into a shared log, and shows and activates the form before each
 * test.
 */
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// A form with a group box holding two edits and a third edit outside it; every control records
// its enter and exit events in one log.
class FocusForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        group = new TGroupBox(&form, &form);
        group->setObjectName("grp");
        group->setGeometry(0, 0, 300, 100);
        a = new TEdit(&form, group);
        a->setObjectName("a");
        a->move(10, 30);
        b = new TEdit(&form, group);
        b->setObjectName("b");
        b->move(150, 30);
        c = new TEdit(&form, &form);
        c->setObjectName("c");
        c->move(10, 150);
        // The group is hooked too, so its own enter and exit events appear around those of the
        // edits inside it.
        for (TControl* ctl : {static_cast<TControl*>(group), static_cast<TControl*>(a),
                              static_cast<TControl*>(b), static_cast<TControl*>(c)}) {
            ctl->OnEnter = [this](QObject* s) {
                log << "enter " + s->objectName();
            };
            ctl->OnExit = [this](QObject* s) {
                log << "exit " + s->objectName();
            };
        }
        form.Show();
        // Qt delivers focus changes only to an active window, so the assert stops the test here
        // rather than letting later expectations fail for an unrelated reason.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    TForm form;
    TGroupBox* group = nullptr;
    TEdit* a = nullptr;
    TEdit* b = nullptr;
    TEdit* c = nullptr;
    QStringList log;
};

} // namespace

TEST_F(FocusForm, ExitsInnermostFirstThenEntersOutermostFirst)
{
    a->SetFocus();
    EXPECT_EQ(log, QStringList({"enter grp", "enter a"}));
    log.clear();
    b->SetFocus();
    EXPECT_EQ(log, QStringList({"exit a", "enter b"}));
    log.clear();
    c->SetFocus();
    // Leaving b for c, which sits outside the group, exits b and then the group before c is
    // entered; moving from a to b inside the group raised no group events.
    EXPECT_EQ(log, QStringList({"exit b", "exit grp", "enter c"}));
    EXPECT_EQ(form.ActiveControl(), c);
}

TEST_F(FocusForm, TabOrderDecidesTabNavigationAndCanFocusFollowsState)
{
    EXPECT_EQ(a->TabOrder(), 0);
    EXPECT_EQ(b->TabOrder(), 1);
    // a and b took tab orders 0 and 1 from their creation order; moving b to 0 pushes a to 1, so
    // Tab from b lands on a.
    b->SetTabOrder(0);
    EXPECT_EQ(a->TabOrder(), 1);
    b->SetFocus();
    QTest::keyClick(b, Qt::Key_Tab);
    EXPECT_EQ(form.ActiveControl(), a);

    EXPECT_TRUE(c->CanFocus());
    group->SetEnabled(false);
    EXPECT_FALSE(a->CanFocus());
    EXPECT_TRUE(a->Enabled());  // its own flag is unchanged
    c->SetVisible(false);
    EXPECT_FALSE(c->CanFocus());
}
