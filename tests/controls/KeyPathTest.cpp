/*
 * Checks how key events travel on a form with key preview on. The fixture hooks the key handlers
 * of the form and four controls and logs each firing as owner name plus event. One test focuses
 * each control in turn, including the begin edit inside a select panel, and expects the form's
 * handler to fire just before the owner's in each phase. The other clears focus and expects only
 * the form to see the key.
 */
#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Grids.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// A shown form with key preview and one control of each kind that takes keys; every key event
// that reaches a handler is counted under the handler's owner.
class KeyPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.SetKeyPreview(true);
        form.setObjectName("frmKeys");
        edit->setObjectName("edtTJ003");
        panel->setObjectName("splTJ001");
        grid->setObjectName("grdLines");
        list->setObjectName("lstChosen");
        panel->move(0, 40);
        grid->move(0, 100);
        list->move(0, 260);
        form.resize(420, 420);
        // The lambdas capture the control pointer, so Name() is read when the handler fires, after
        // the object names above are set.
        for (TControl* c : std::initializer_list<TControl*>{&form, edit, panel, grid, list}) {
            c->OnKeyDown = [this, c](QObject*, int&, int) { seen << c->Name() + ".OnKeyDown"; };
            c->OnKeyPress = [this, c](QObject*, QChar&) { seen << c->Name() + ".OnKeyPress"; };
            c->OnKeyUp = [this, c](QObject*, int&, int) { seen << c->Name() + ".OnKeyUp"; };
        }
        form.Show();
        QApplication::setActiveWindow(&form);
        // The tests send keys to QApplication::focusWidget(), which needs this form to be the
        // active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    TForm form;
    TEdit* edit = new TEdit(&form, &form);
    TSelectPanel* panel = new TSelectPanel(&form, &form);
    TStringGrid* grid = new TStringGrid(&form, &form);
    TListView* list = new TListView(&form, &form);
    QStringList seen;  // handler owner and event, in firing order
};

}  // namespace

TEST_F(KeyPath, EachKeyPressReachesThePreviewAndTheFocusedControlOnce)
{
    struct Target {
        TControl* focus;
        QString owner;  // whose handlers the focused control's events reach
    };
    // The begin edit lives inside the select panel, and its key events reach the panel's handlers,
    // so the panel's name is the expected owner.
    const Target targets[] = {
        {edit, "edtTJ003"},
        {panel->edBegin(), "splTJ001"},
        {grid, "grdLines"},
        {list, "lstChosen"},
    };
    struct Key {
        const char* name;
        Qt::Key key;
        bool character;  // Return and Escape also give a character event, F2 none
    };
    const Key keys[] = {{"F2", Qt::Key_F2, false}, {"Return", Qt::Key_Return, true},
                        {"Escape", Qt::Key_Escape, true}};
    for (const Target& t : targets) {
        for (const Key& k : keys) {
            SCOPED_TRACE(t.owner.toStdString() + " " + k.name);
            t.focus->SetFocus();
            ASSERT_TRUE(t.focus->Focused());
            seen.clear();
            // Sends to the widget that actually holds focus, which for a composite control may be
            // an inner widget rather than t.focus itself.
            QTest::keyClick(QApplication::focusWidget(), k.key);
            // For Return the expected trace is form down, owner down, form press, owner press,
            // form up, owner up. F2 drops the two press entries.
            QStringList expected{"frmKeys.OnKeyDown", t.owner + ".OnKeyDown"};
            if (k.character)
                expected << "frmKeys.OnKeyPress" << t.owner + ".OnKeyPress";
            expected << "frmKeys.OnKeyUp" << t.owner + ".OnKeyUp";
            EXPECT_EQ(seen.join(' ').toStdString(), expected.join(' ').toStdString());
        }
    }
}

TEST_F(KeyPath, AFormWithoutAFocusedControlTakesTheKeyItself)
{
    // Clears focus so the key has no focused child to go to and the form must take it itself.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    ASSERT_EQ(form.focusWidget(), nullptr);
    QTest::keyClick(&form, Qt::Key_F2);
    EXPECT_EQ(seen.join(' ').toStdString(), "frmKeys.OnKeyDown frmKeys.OnKeyUp");
}
