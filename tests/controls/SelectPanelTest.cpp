/*
 * Exercises TSelectPanel through a fixture that places one panel on a PickForm, which logs each
 * pick request event it receives. The tests cover style switching with its size exchange and veto
 * hook, and the layout of the two edits under larger fonts. They also cover list box duplicate
 * removal and column sizing, pick and F2 buttons sending requests to the form, and the delete and
 * clear buttons. Further tests check event forwarding from children, enabling, focus, hints, and
 * enumerations read by name. Tests that need focus call show() first, which adds an outside edit
 * and activates the form.
 */
#include "controls/F2Button.h"
#include "controls/PickRequest.h"
#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "controls/BitCheckBox.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/PropInfo.h"
#include "services/LibVCLs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

// A form that records the pick requests it receives.
class PickForm : public TForm {
public:
    QList<QWidget*> picks;

protected:
    // Records only pick request events, keeping the control each request was made for, in arrival
    // order.
    void customEvent(QEvent* event) override
    {
        if (event->type() == kPickRequestEvent)
            picks << static_cast<TPickRequestEvent*>(event)->control();
    }
};

class SelectPanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The panel is parented to the form, so the form deletes it when the fixture ends.
        panel = new TSelectPanel(&form, &form);
        panel->setObjectName("splTJ001");
        panel->SetCaption("退货单号");
        panel->move(10, 10);
    }
    void show()
    {
        other = new TEdit(&form, &form);
        other->move(10, 200);
        form.resize(420, 300);
        form.Show();
        QApplication::setActiveWindow(&form);
        // The hasFocus checks in the tests rely on the form being the active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QStringList captions() const
    {
        // Captions in the list box's current order, which is the sorted order while sorting is on.
        QStringList out;
        for (int i = 0; i < panel->ListBox()->ItemCount(); ++i)
            out << panel->ListBox()->Caption(i);
        return out;
    }

    PickForm form;
    TSelectPanel* panel = nullptr;
    TEdit* other = nullptr;
};

} // namespace

TEST_F(SelectPanel, StyleSwitchExchangesSizeAndShowsTheMatchingInput)
{
    QStringList log;
    panel->OnStyleChange = [&](QObject*, TSelectPanel::TSelectStyle old, TSelectPanel::TSelectStyle now) {
        log << QString("%1->%2").arg(old).arg(now);
    };
    const QSize created = panel->size();
    // The later steps compare sizes against this created range-style size.
    ASSERT_EQ(created.width(), 353);
    // Set through the property system, so the published Style setter is expected to act like
    // SetStyle.
    vyk::SetOrdinalProperty(panel, "Style", TSelectPanel::sp_Discrete);
    EXPECT_EQ(panel->Style(), TSelectPanel::sp_Discrete);
    // Leaving sp_Range swaps sizes. The panel takes the stored other size, 200 by 105, and keeps
    // its created size as OtherWidth and OtherHeight to return to later.
    EXPECT_EQ(panel->size(), QSize(200, 105));
    EXPECT_EQ(QSize(panel->OtherWidth(), panel->OtherHeight()), created);
    EXPECT_FALSE(panel->RangeActive());
    EXPECT_TRUE(panel->ListBox()->parentWidget()->isVisibleTo(panel));
    EXPECT_FALSE(panel->edBegin()->parentWidget()->isVisibleTo(panel));

    panel->SetStyle(TSelectPanel::sp_UserChoice);  // neither side is sp_Range: size kept
    EXPECT_EQ(panel->size(), QSize(200, 105));
    EXPECT_TRUE(panel->TypeCheckBox()->isVisibleTo(panel));
    EXPECT_TRUE(panel->RangeActive());  // UserChoice defaults to range

    panel->SetStyle(TSelectPanel::sp_Range);
    EXPECT_EQ(panel->size(), created);
    EXPECT_FALSE(panel->TypeCheckBox()->isVisibleTo(panel));
    // OnStyleChange logs old and new styles as ordinals. Going by the switches above, sp_Range is
    // 0, sp_Discrete is 1 and sp_UserChoice is 2.
    EXPECT_EQ(log, QStringList({"0->1", "1->2", "2->0"}));
    // Property lookup by name ignores case here: "style" reads the same property as "Style".
    EXPECT_EQ(vyk::GetOrdinalProperty(panel, "style"), TSelectPanel::sp_Range);
}

TEST_F(SelectPanel, RefusedStyleChangeLeavesStyleVisibilityAndSizeAlone)
{
    const QSize created = panel->size();
    // The changing hook receives the current style, an assignable next style and an accept flag.
    // Clearing accept vetoes the change.
    panel->OnStyleChanging = [](QObject*, TSelectPanel::TSelectStyle now, TSelectPanel::TSelectStyle&,
                                bool& accept) {
        EXPECT_EQ(now, TSelectPanel::sp_Range);
        accept = false;
    };
    bool changed = false;
    panel->OnStyleChange = [&](QObject*, TSelectPanel::TSelectStyle, TSelectPanel::TSelectStyle) {
        changed = true;
    };
    panel->SetStyle(TSelectPanel::sp_Discrete);
    // A vetoed change keeps the style, the size and the visible input, and fires no OnStyleChange.
    EXPECT_EQ(panel->Style(), TSelectPanel::sp_Range);
    EXPECT_EQ(panel->size(), created);
    EXPECT_TRUE(panel->edBegin()->parentWidget()->isVisibleTo(panel));
    EXPECT_FALSE(panel->ListBox()->parentWidget()->isVisibleTo(panel));
    EXPECT_FALSE(changed);

    // The handler may also redirect the change to another style.
    panel->OnStyleChanging = [](QObject*, TSelectPanel::TSelectStyle, TSelectPanel::TSelectStyle& next, bool&) {
        next = TSelectPanel::sp_UserChoice;
    };
    panel->SetStyle(TSelectPanel::sp_Discrete);
    // Writing to next replaces the requested style. Accept is left as passed in, so the change
    // goes ahead.
    EXPECT_EQ(panel->Style(), TSelectPanel::sp_UserChoice);
}

TEST_F(SelectPanel, SizeIsKeptWhenVerticalOrLoading)
{
    panel->SetUseVertical(true);
    const QSize vertical = panel->size();
    // With vertical layout on, leaving sp_Range does not exchange sizes.
    panel->SetStyle(TSelectPanel::sp_Discrete);
    EXPECT_EQ(panel->size(), vertical);
    panel->SetUseVertical(false);  // refused outside sp_Range
    EXPECT_TRUE(panel->UseVertical());

    auto* loaded = new TSelectPanel(&form, &form);
    const QSize created = loaded->size();
    loaded->SetLoading(true);
    // While loading, a style switch leaves the size as it is.
    loaded->SetStyle(TSelectPanel::sp_Discrete);
    EXPECT_EQ(loaded->size(), created);
}

namespace {

// Whether the control lies whole inside the panel and inside every container between them, and is
// at least as tall as its own font needs.
bool ShowsWhole(const TSelectPanel* panel, const QWidget* control)
{
    // Walks from the control up to the panel, checking each widget's geometry against its parent's
    // rect. The control must be a descendant of the panel.
    for (const QWidget* w = control; w != panel; w = w->parentWidget())
        if (!w->parentWidget()->rect().contains(w->geometry()))
            return false;
    return control->height() >= control->minimumSizeHint().height();
}

} // namespace

TEST(SelectPanelLayout, BothEditsShowWholeUnderTheInterfaceFont)
{
    struct Case {
        const char* name;
        int pointSize;  // 0: the controls' own interface font, as created
        TSelectPanel::TSelectStyle style;
        bool vertical;
    };
    const Case cases[] = {
        {"interface font, side by side", 0, TSelectPanel::sp_Range, false},
        {"interface font, stacked", 0, TSelectPanel::sp_Range, true},
        {"larger font given later, side by side", 16, TSelectPanel::sp_Range, false},
        {"larger font given later, stacked", 16, TSelectPanel::sp_Range, true},
        {"larger font given later, user choice", 16, TSelectPanel::sp_UserChoice, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form;
        auto* panel = new TSelectPanel(&form, &form);
        panel->SetCaption(QStringLiteral("验退日期"));
        panel->SetStyle(c.style);
        panel->SetUseVertical(c.vertical);
        // Each control keeps its own font; a form gives every one of them the interface font.
        if (c.pointSize)
            for (QObject* o : QObjectList{panel} + panel->findChildren<QObject*>())
                if (auto* control = dynamic_cast<TControl*>(o))
                    control->Font()->SetSize(c.pointSize);
        EXPECT_TRUE(ShowsWhole(panel, panel->edBegin()));
        EXPECT_TRUE(ShowsWhole(panel, panel->edFinal()));
        // In sp_Range the width stays at the created value even with the larger font.
        if (c.style == TSelectPanel::sp_Range) {
            EXPECT_EQ(panel->width(), 353);
        }
    }
}

TEST_F(SelectPanel, ClearedChoiceBoxMakesTheListActive)
{
    int typeClicks = 0;
    panel->OnTypeClick = [&](QObject*) { ++typeClicks; };
    panel->SetStyle(TSelectPanel::sp_UserChoice);
    // The type box starts checked in sp_UserChoice. Clicking it clears the box, switches to the
    // list and fires OnTypeClick.
    panel->TypeCheckBox()->click();
    EXPECT_FALSE(panel->UserChoice());
    EXPECT_FALSE(panel->RangeActive());
    EXPECT_EQ(vyk::GetOrdinalProperty(panel, "UserChoice"), 0);
    EXPECT_TRUE(panel->ListBox()->parentWidget()->isVisibleTo(panel));
    // Setting UserChoice through the property also ticks the box and fires OnTypeClick, so two
    // calls are counted in all.
    vyk::SetOrdinalProperty(panel, "UserChoice", 1);
    EXPECT_TRUE(panel->TypeCheckBox()->isChecked());
    EXPECT_TRUE(panel->RangeActive());
    EXPECT_EQ(typeClicks, 2);
}

TEST_F(SelectPanel, DuplicateRemovalKeepsOneEntryPerCaption)
{
    struct Case {
        const char* name;
        TSelectPanel::TCheckDuplicate mode;
        QStringList expected;
    };
    const Case cases[] = {
        {"case-insensitive", TSelectPanel::cd_CaseInsensitive, {"a", "b"}},
        {"case-sensitive", TSelectPanel::cd_CheckCase, {"a", "b", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the list and sets the mode for each case on the same panel.
        panel->ListBox()->Clear();
        panel->SetCheckDuplicate(c.mode);
        // Sorting is on by default.
        EXPECT_TRUE(panel->SortListBox());
        for (const char* v : {"b", "a", "B"})
            ASSERT_TRUE(panel->ListBox()->AddItem({v}));
        QStringList got = captions();
        if (c.mode == TSelectPanel::cd_CaseInsensitive) {
            ASSERT_EQ(got.size(), 2);
            EXPECT_EQ(got[0], "a");
            // Which of b and B survives is not pinned, so only its lowercase form is checked; a
            // sorts first.
            EXPECT_EQ(got[1].toLower(), "b");
        } else {
            // The order of b against B is not pinned, so both lists are sorted before comparing.
            std::sort(got.begin(), got.end());
            QStringList expected = c.expected;
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(got, expected);
        }
    }
    // Without a mode nothing is removed and the order of adding stays.
    panel->SetCheckDuplicate(TSelectPanel::cd_None);
    panel->SetSortListBox(false);
    panel->ListBox()->Clear();
    for (const char* v : {"b", "a", "b"})
        panel->ListBox()->AddItem({v});
    EXPECT_EQ(captions(), QStringList({"b", "a", "b"}));
}

TEST_F(SelectPanel, AddItemGrowsColumnsPadsSubTextsAndSizesColumns)
{
    TRukListView* list = panel->ListBox();
    // A new list has one column named Data; wider rows add Data2, Data3 and so on.
    ASSERT_EQ(list->ColumnCaptions(), QStringList({"Data"}));
    ASSERT_TRUE(list->AddItem({"P01"}));
    ASSERT_TRUE(list->AddItem({"P02", "供应商乙", "台北"}));
    EXPECT_EQ(list->ColumnCaptions(), QStringList({"Data", "Data2", "Data3"}));
    // The earlier, shorter row gets its missing sub-texts padded with empty strings.
    EXPECT_EQ(list->SubItems(0), QStringList({"", ""}));
    EXPECT_EQ(list->SubItems(1), QStringList({"供应商乙", "台北"}));
    const int w = list->fontMetrics().horizontalAdvance(QLatin1Char('W'));
    // Columns are sized in widths of a W: P01 has three characters, giving 3 W. The four
    // characters of 供应商乙 count two each, giving 8 W.
    EXPECT_EQ(list->ColumnWidth(0), 3 * w);
    EXPECT_EQ(list->ColumnWidth(1), 8 * w);  // a Chinese character counts two
    list->SetCheckboxes(true);
    list->AutoSizeColumns();
    // With checkboxes on, re-sizing adds 24 pixels to the first column.
    EXPECT_EQ(list->ColumnWidth(0), 3 * w + 24);

    // An empty row is refused and adds nothing.
    EXPECT_FALSE(list->AddItem({}));
    EXPECT_EQ(list->ItemCount(), 2);
    // Items joins each row's caption and sub-texts with tabs, so a padded row ends in empty
    // fields.
    EXPECT_EQ(panel->Items(), QStringList({"P01\t\t", "P02\t供应商乙\t台北"}));
}

TEST_F(SelectPanel, PickButtonFocusesItsControlSendsTheRequestThenFiresTheEvent)
{
    show();
    QStringList order;
    // The handler logs the control's name and how many picks the form already has. A count of 1
    // shows the request reached the form before the event fired.
    panel->OnOpenWinClick = [&](QObject* s, QObject* control) {
        EXPECT_EQ(s, panel);
        order << QString("open:%1:%2").arg(control->objectName()).arg(form.picks.size());
    };
    panel->FinalButton()->click();
    ASSERT_EQ(form.picks.size(), 1);
    EXPECT_EQ(form.picks[0], panel->edFinal());
    // The button moves focus to its own control as well.
    EXPECT_TRUE(panel->edFinal()->hasFocus());
    EXPECT_EQ(order, QStringList({"open:edFinal:1"}));

    panel->SetStyle(TSelectPanel::sp_Discrete);
    // In sp_Discrete the list button serves the list box.
    panel->ListButton()->click();
    ASSERT_EQ(form.picks.size(), 2);
    EXPECT_EQ(form.picks[1], panel->ListBox());
    EXPECT_TRUE(panel->ListBox()->hasFocus());
}

TEST_F(SelectPanel, F2ButtonServesItsControlAloneAndSitsBesideIt)
{
    show();
    auto* edit = new TEdit(&form, &form);
    edit->setGeometry(20, 150, 100, 21);
    edit->show();
    auto* first = new TF2Button(&form, &form);
    first->SetControl(edit);
    // The button sits 2 pixels right of the edit (20 + 100 + 2 = 122), as tall as the edit and
    // square, and it follows when the edit moves.
    EXPECT_EQ(first->geometry(), QRect(122, 150, 21, 21));
    edit->move(30, 160);
    EXPECT_EQ(first->geometry(), QRect(132, 160, 21, 21));

    auto* second = new TF2Button(&form, &form);
    second->show();
    try {
        // A second button for an edit that already has one throws EF2ButtonError and stays
        // unbound.
        second->SetControl(edit);
        FAIL() << "a second button was accepted";
    } catch (const EF2ButtonError& e) {
        EXPECT_STREQ(e.what(), "不能同时有两个 F2Button 指到同一个 Edit.");
    }
    EXPECT_EQ(second->Control(), nullptr);
    // Deleting the first button frees the edit for another.
    delete first;
    EXPECT_NO_THROW(second->SetControl(edit));

    first = nullptr;
    // A click sends a pick request for the bound edit to the form.
    second->click();
    ASSERT_EQ(form.picks.size(), 1);
    EXPECT_EQ(form.picks[0], edit);
}

TEST_F(SelectPanel, DeleteAsksFirstAndClearEmptiesTheList)
{
    show();
    panel->SetStyle(TSelectPanel::sp_Discrete);
    for (const char* v : {"A", "B", "C"})
        panel->ListBox()->AddItem({v});
    panel->ListBox()->SetSelected(0, true);
    panel->ListBox()->SetSelected(2, true);
    bool accept = false;
    // OnDeleteClick can veto the delete. With allow false the list stays whole; with true the
    // selected A and C are removed.
    panel->OnDeleteClick = [&](QObject*, bool& allow) { allow = accept; };
    panel->DeleteButton()->click();
    EXPECT_EQ(captions(), QStringList({"A", "B", "C"}));
    accept = true;
    panel->DeleteButton()->click();
    EXPECT_EQ(captions(), QStringList({"B"}));

    int cleared = 0;
    // OnClearClick fires once the list is already empty.
    panel->OnClearClick = [&](QObject*) {
        ++cleared;
        EXPECT_EQ(panel->ListBox()->ItemCount(), 0);
    };
    panel->ClearButton()->click();
    EXPECT_EQ(cleared, 1);
    // Clearing leaves focus on the list box.
    EXPECT_TRUE(panel->ListBox()->hasFocus());
}

TEST_F(SelectPanel, ChildEventsReachThePanelWithTheRightSender)
{
    show();
    QList<QObject*> clickSenders;
    QStringList keys;
    panel->OnClick = [&](QObject* s) { clickSenders << s; };
    panel->OnKeyPress = [&](QObject* s, QChar& key) { keys << s->objectName() + ":" + key; };
    // A click on a child edit reaches OnClick with the edit as sender, while a clear-button click
    // reports the panel itself.
    QTest::mouseClick(panel->edBegin(), Qt::LeftButton);
    panel->ClearButton()->click();
    panel->edFinal()->SetFocus();
    // The key press arrives with the edit as sender and is still typed into it.
    QTest::keyClick(panel->edFinal(), Qt::Key_7);
    ASSERT_EQ(clickSenders.size(), 2);
    EXPECT_EQ(clickSenders[0], panel->edBegin());
    EXPECT_EQ(clickSenders[1], panel);
    EXPECT_EQ(keys, QStringList({"edFinal:7"}));
    EXPECT_EQ(panel->edFinal()->Text(), "7");

    QObject* selectSender = nullptr;
    panel->OnItemSelect = [&](QObject* s, int, bool) { selectSender = s; };
    panel->ListBox()->AddItem({"P01"});
    panel->ListBox()->SetItemIndex(0);
    // Selection events name the list box as sender.
    EXPECT_EQ(selectSender, panel->ListBox());
}

TEST_F(SelectPanel, SetEnabledReachesEveryChildAndSetFocusTheActiveInput)
{
    show();
    // Disabling the panel disables its children, and the published Enabled reads false.
    panel->SetEnabled(false);
    EXPECT_FALSE(panel->edBegin()->Enabled());
    EXPECT_FALSE(panel->DeleteButton()->Enabled());
    EXPECT_FALSE(vyk::GetOrdinalProperty(panel, "Enabled"));
    panel->SetEnabled(true);
    EXPECT_TRUE(panel->edFinal()->Enabled());
    // SetFocus hands focus to the input of the current style: the begin edit for a range, the list
    // box for discrete.
    panel->SetFocus();
    EXPECT_TRUE(panel->edBegin()->hasFocus());
    panel->SetStyle(TSelectPanel::sp_Discrete);
    panel->SetFocus();
    EXPECT_TRUE(panel->ListBox()->hasFocus());
}

TEST_F(SelectPanel, ChildHintsGoToTheChildrenInOrderAndAShortListKeepsTheRest)
{
    EXPECT_EQ(panel->edBegin()->Hint(), "区间选择-起始信息");
    EXPECT_EQ(panel->ClearButton()->Hint(), "多选-删除己选信息");
    // A shorter list sets hints from the first child onward and leaves the later ones as they
    // were. ChildHints still holds nine entries.
    panel->SetChildHints({"选择", "起"});
    EXPECT_EQ(panel->TypeCheckBox()->Hint(), "选择");
    EXPECT_EQ(panel->edBegin()->Hint(), "起");
    EXPECT_EQ(panel->edFinal()->Hint(), "区间选择-截止信息");
    EXPECT_EQ(panel->ChildHints().size(), 9);
}

TEST_F(SelectPanel, EnumerationsReadAndWriteByTheirNames)
{
    struct EnumCase {
        const char* property;
        const char* name;
    };
    const EnumCase cases[] = {
        {"Style", "sp_UserChoice"},
        {"ValueType", "vt_Float"},
        {"DateType", "dt_YYYMMDD"},
        {"CheckDuplicate", "cd_CaseInsensitive"},
    };
    for (const EnumCase& c : cases) {
        SCOPED_TRACE(c.property);
        // Each enumeration is written and read back by its value name through the published
        // property, and its type name must match the enumerator's.
        const QMetaProperty p = FindPublishedProperty(panel, c.property);
        ASSERT_TRUE(SetPropertyText(panel, p, c.name));
        EXPECT_EQ(GetPropertyText(panel, p).toStdString(), c.name);
        EXPECT_EQ(PropertyTypeName(panel, c.property), QString(p.enumerator().name()));
    }
    EXPECT_EQ(panel->ValueType(), TSelectPanel::vt_Float);
}
