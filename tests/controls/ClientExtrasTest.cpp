/*
 * Tests further client controls against real widgets and a client data set. The alignment grid
 * tests check the precedence of cell, row and column settings and that per-cell colour, font and
 * hint survive restyling. The speed button test reads glyph and hint from the shared image list.
 * The DBEdit fixture loads two records with TJ001 and TJ002 into a client data set, and its tests
 * cover reading, writing back, focus changes and the pick request sent to the form. Other tests
 * cover label highlighting, spin edit selection, radio glyphs and the page control's tab rules.
 * Focus tests first show and activate the form through showActive.
 */
#include "controls/AlignGrid.h"
#include "controls/ClientImages.h"
#include "controls/DBControls.h"
#include "controls/ExtPageControl.h"
#include "controls/F2Button.h"
#include "controls/PickRequest.h"
#include "controls/RukInputs.h"
#include "controls/RukSpeedButton.h"
#include "platform/DataPacket.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TField.h"
#include "platform/vcl/Form.h"
#include "services/LibVCLs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

namespace {

void showActive(TForm& form)
{
    // Focus-driven behaviour needs a shown, active window.
    form.Show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

} // namespace

TEST(AlignGrid, CellAlignmentFollowsCellThenRowThenColumn)
{
    TForm form;
    auto* grid = new TAlignGrid(&form, &form);
    grid->SetColCount(3);
    grid->SetRowCount(3);
    // Column 2 right, row 1 centred, and cell (2, 1) left: the cell beats both, and the row beats
    // the column.
    grid->SetColAlignment(2, TAlignment::taRightJustify);
    grid->SetRowAlignment(1, TAlignment::taCenter);
    grid->SetCellAlignment(2, 1, TAlignment::taLeftJustify);
    struct Case {
        int col, row;
        TAlignment expected;
        Qt::Alignment shown;
    };
    const Case cases[] = {
        {0, 0, TAlignment::taLeftJustify, Qt::AlignLeft | Qt::AlignVCenter},
        {2, 2, TAlignment::taRightJustify, Qt::AlignRight | Qt::AlignVCenter},
        {1, 1, TAlignment::taCenter, Qt::AlignCenter},
        {2, 1, TAlignment::taLeftJustify, Qt::AlignLeft | Qt::AlignVCenter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        EXPECT_EQ(grid->CellAlignment(c.col, c.row), c.expected);
        // item takes row then column, the reverse of the grid's own calls.
        EXPECT_EQ(Qt::Alignment(grid->item(c.row, c.col)->textAlignment()), c.shown);
    }
}

TEST(AlignGrid, CellColoursFontsAndHintsStayWithTheirCell)
{
    TForm form;
    auto* grid = new TAlignGrid(&form, &form);
    // Row and column 0 are fixed by default and get the button face colour.
    EXPECT_EQ(grid->CellColor(0, 0), clBtnFace);  // fixed cells
    EXPECT_EQ(grid->CellColor(1, 1), clWindow);
    grid->SetCellColor(1, 1, clYellow);
    grid->SetCellFontColor(1, 1, clRed);
    QFont bold = grid->font();
    bold.setBold(true);
    grid->SetCellFont(1, 1, bold);
    grid->SetCellHint(1, 1, "单价");
    grid->SetFixedRows(0);  // restyling keeps the cell's own colour
    EXPECT_EQ(grid->CellColor(1, 1), clYellow);
    // clYellow and clRed reach the item as RGB colours.
    EXPECT_EQ(grid->item(1, 1)->background().color(), QColor(255, 255, 0));
    EXPECT_EQ(grid->item(1, 1)->foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(grid->CellFont(1, 1).bold());
    EXPECT_FALSE(grid->CellFont(2, 2).bold());
    EXPECT_EQ(grid->CellHint(1, 1), "单价");
    // A cell never set, even outside the grid, gives an empty hint.
    EXPECT_EQ(grid->CellHint(7, 7), "");
}

TEST(RukSpeedButton, GlyphAndHintComeFromTheSharedList)
{
    TForm form;
    auto* button = new TRukSpeedButton(&form, &form);
    button->SetImageIndex(47);
    EXPECT_EQ(button->Glyph().toImage(), ClientImage(47).toImage());
    EXPECT_EQ(button->Hint(), ClientImageHint(47));
    // A missing index takes image 0 and its hint, like the other users of the list.
    button->SetImageIndex(33);  // not in the list
    EXPECT_EQ(button->Glyph().toImage(), ClientImage(0).toImage());
    EXPECT_EQ(button->Hint(), ClientImageHint(0));
    button->SetHint("打印");
    button->SetImageIndex(9);
    // A hint set by hand is not overwritten by a later image change.
    EXPECT_EQ(button->Hint(), "打印");  // a hint set by hand stays
    EXPECT_EQ(vyk::GetOrdinalProperty(button, "ImageIndex"), 9);
}

class DBEdit : public ::testing::Test {
protected:
    void SetUp() override
    {
        vyk::DataPacket packet;
        // Two records; the edit binds to "tj002" in lower case and still finds TJ002.
        packet.fields = {{"TJ001"}, {"TJ002"}};
        packet.rows = {{vyk::Variant("3401"), vyk::Variant("20240501001")},
                       {vyk::Variant("3402"), vyk::Variant("20240502001")}};
        data.setData(packet.toVariant());
        edit = new TDBEdit(&form, &form);
        edit->SetDataSet(&data);
        edit->SetDataField("tj002");
    }

    TForm form;
    vyk::TClientDataSet data;
    TDBEdit* edit = nullptr;
};

TEST_F(DBEdit, ShowsTheFieldOfTheCurrentRecordAndWritesChangesBack)
{
    EXPECT_EQ(edit->Text(), "20240501001");
    data.Next();
    // The edit does not follow the record by itself; Refresh reloads it.
    edit->Refresh();
    EXPECT_EQ(edit->Text(), "20240502001");

    EXPECT_TRUE(edit->UpdateRecord());  // unchanged: nothing written
    // Writing an unchanged text leaves the data set in Browse.
    EXPECT_EQ(data.State(), vyk::DataSetState::Browse);
    edit->SetText("X");
    EXPECT_TRUE(edit->UpdateRecord());
    EXPECT_EQ(data.State(), vyk::DataSetState::Edit);
    EXPECT_EQ(data.FieldByName("TJ002").AsString(), "X");

    // An unknown field shows an empty text and refuses to write.
    edit->SetDataField("NOPE");
    EXPECT_EQ(edit->Text(), "");
    EXPECT_FALSE(edit->UpdateRecord());
}

TEST_F(DBEdit, LeavingTheEditWritesItsTextAndTheButtonAsksForAPick)
{
    auto* other = new TDBButtonEdit(&form, &form);
    other->move(0, 60);
    other->SetDataSet(&data);
    other->SetDataField("TJ001");
    showActive(form);
    edit->SetFocus();
    edit->SetText("Y");
    // Moving focus away writes the edit's text into the current record.
    other->SetFocus();
    EXPECT_EQ(data.FieldByName("TJ002").AsString(), "Y");
    EXPECT_EQ(other->Text(), "3401");

    // The built-in button asks the form for a pick window for its edit.
    QWidget* picked = nullptr;
    // Records the control of a pick request and lets the event go on.
    struct PickCatcher : QObject {
        QWidget** into;
        explicit PickCatcher(QWidget** p) : into(p) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == kPickRequestEvent)
                *into = static_cast<TPickRequestEvent*>(e)->control();
            return false;
        }
    } catcher(&picked);
    form.installEventFilter(&catcher);
    edit->SetFocus();
    // Focus starts in the other edit, so the click also has to move focus to the button's own
    // edit.
    other->Button()->click();
    EXPECT_EQ(picked, other);
    EXPECT_TRUE(other->hasFocus());
}

TEST(DBLabel, ClickFocusesItsControlWhichHighlightsTheLabel)
{
    TForm form;
    auto* label = new TDBLabel(&form, &form);
    label->SetCaption("供应商");
    auto* edit = new TEdit(&form, &form);
    edit->move(0, 40);
    auto* other = new TEdit(&form, &form);
    other->move(0, 80);
    // Clicking the label focuses the edit; the highlight follows that edit's focus.
    label->SetFocusControl(edit);
    showActive(form);
    other->SetFocus();
    EXPECT_FALSE(label->Highlighted());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_TRUE(label->Highlighted());
    // The highlighted caption turns blue.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), ColorToQColor(clBlue));
    other->SetFocus();
    EXPECT_FALSE(label->Highlighted());
}

TEST(RukInputs, SpinEditSelectsItsTextOnEnterAndRadioPaintsItsState)
{
    TForm form;
    auto* spin = new TRukSpinEdit(&form, &form);
    spin->setValue(42);
    auto* other = new TEdit(&form, &form);
    other->move(0, 40);
    showActive(form);
    spin->SetFocus();
    // Typing one digit replaces 42 with 7, showing the text was selected on entry.
    QTest::keyClicks(spin, "7");
    EXPECT_EQ(spin->value(), 7);

    auto* radio = new TRukRadioButton(&form, &form);
    const QImage off = radio->CurrentGlyph().toImage();
    radio->SetChecked(true);
    // Checking the radio changes the glyph it paints.
    EXPECT_NE(radio->CurrentGlyph().toImage(), off);
}

TEST(ExtPageControl, DrawsItsOwnTabsAndKeepsThePageRules)
{
    TForm form;
    auto* pages = new TExtPageControl(&form, &form);
    for (const char* caption : {"条件", "系统参数"}) {
        auto* sheet = new TTabSheet(&form);
        sheet->SetCaption(caption);
        pages->AddPage(sheet);
    }
    EXPECT_EQ(pages->tabBar(), pages->TabBar());
    // Setting by property name reaches the same colour the getter returns.
    vyk::SetOrdinalProperty(pages, "ActiveTabColor", clNavy);
    EXPECT_EQ(pages->ActiveTabColor(), clNavy);
    // Vetoes every page change, so the active page stays at index 0.
    pages->OnChanging = [](QObject*, bool& allowChange) { allowChange = false; };
    pages->SetActivePageIndex(1);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    // The tab widths follow the bold caption, so the wider caption has the wider tab.
    EXPECT_GT(pages->TabBar()->tabRect(1).width(), pages->TabBar()->tabRect(0).width());
}
