/*
 * Tests VCL-style controls built on Qt widgets: list view sorting and deleting, page-change
 * vetoes, grouped speed buttons, glyph strips with greyed disabled images, string grid addressing,
 * radio groups and drop-down tool buttons. Each test builds a TForm that owns its controls, drives
 * them through their VCL-named setters, and checks what the Qt widget or image then shows. The
 * captions helper reads the list in display order. blueGreenStrip gives a two-image strip whose
 * colours show which image is drawn.
 */
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ImageList.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LibVCLs.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPainter>

namespace {

// Reads captions by index, so the result follows the list's current sort order rather than the
// order of adding.
QStringList captions(const TListView& list)
{
    QStringList out;
    for (int i = 0; i < list.ItemCount(); ++i)
        out << list.Caption(i);
    return out;
}

// A strip of two 16 by 16 images: blue, then green.
QPixmap blueGreenStrip()
{
    // 32 wide by 16 high holds two 16 by 16 images side by side; the blue fill stays only in the
    // left half.
    QPixmap strip(32, 16);
    strip.fill(Qt::blue);
    // The temporary painter is destroyed at the end of this statement, which ends painting before
    // the pixmap is returned.
    QPainter(&strip).fillRect(16, 0, 16, 16, Qt::green);
    return strip;
}

} // namespace

TEST(ListView, ColumnClickSortsIgnoringCaseAndTheSameColumnReverses)
{
    TForm form;
    TListView list(&form, &form);
    list.SetColumnCaptions({"Data", "Data2"});
    list.AddEntry("b", {"y"});
    list.AddEntry("A", {"y"});
    // Clicking column 0 sorts A, b, c without regard to case, and a second click on the same
    // column reverses this. Column 1 holds "y", "y" and empty, so c comes first and the tie
    // between A and b falls back to caption order.
    list.AddEntry("c", {});  // a missing sub-text counts as empty
    list.ColumnClicked(0);
    EXPECT_EQ(captions(list), QStringList({"A", "b", "c"}));
    list.ColumnClicked(0);
    EXPECT_EQ(captions(list), QStringList({"c", "b", "A"}));
    list.ColumnClicked(1);  // another column: ascending, ties by caption
    EXPECT_EQ(captions(list), QStringList({"c", "A", "b"}));
    // After the last sort, index 2 is b, so its sub-text "y" moved with it.
    EXPECT_EQ(list.SubItems(2), QStringList({"y"}));

    // In the current order, rows 0 and 2 are c and b, so deleting the selection leaves only A.
    list.SetMultiSelect(true);
    list.SetSelected(0, true);
    list.SetSelected(2, true);
    list.DeleteSelected();
    EXPECT_EQ(captions(list), QStringList({"A"}));
}

TEST(PageControl, OnChangingCanRefuseAPageChange)
{
    TForm form;
    auto* pages = new TPageControl(&form, &form);
    for (const char* caption : {"条件", "系统"}) {
        auto* sheet = new TTabSheet(&form);
        sheet->SetCaption(caption);
        pages->AddPage(sheet);
    }
    bool allow = false;
    int changes = 0;
    // OnChanging runs before the switch, so clearing allowChange keeps page 0 active and skips
    // OnChange. As a result changes counts only the second, accepted switch.
    pages->OnChanging = [&](QObject*, bool& allowChange) { allowChange = allow; };
    pages->OnChange = [&](QObject*) { ++changes; };
    pages->SetActivePageIndex(1);
    EXPECT_EQ(pages->ActivePageIndex(), 0);
    allow = true;
    pages->SetActivePageIndex(1);
    EXPECT_EQ(pages->ActivePageIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(pages->Pages(1)->PageIndex(), 1);
    EXPECT_EQ(pages->tabText(1), "系统");
}

TEST(SpeedButton, GroupedButtonsWorkAsRadioButtons)
{
    TForm form;
    auto* a = new TSpeedButton(&form, &form);
    auto* b = new TSpeedButton(&form, &form);
    // Sharing a non-zero group index makes pressing one button release the other.
    a->SetGroupIndex(1);
    b->SetGroupIndex(1);
    a->SetDown(true);
    b->Click();
    EXPECT_TRUE(b->Down());
    EXPECT_FALSE(a->Down());
    b->Click();  // the last one down stays down
    EXPECT_TRUE(b->Down());
    b->SetAllowAllUp(true);
    b->Click();
    EXPECT_FALSE(b->Down());
}

TEST(SpeedButton, SingleGlyphGetsAGreyedDisabledImage)
{
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(QColor(255, 0, 0));
    // A transparent corner shows whether greying keeps the alpha channel.
    red.setPixelColor(0, 0, Qt::transparent);
    const QImage grey = GreyedGlyph(QPixmap::fromImage(red)).toImage();
    const QColor c = grey.pixelColor(5, 5);
    EXPECT_EQ(c.red(), c.green());
    EXPECT_EQ(c.green(), c.blue());
    // qGray of pure red is 255 * 11 / 32 = 87, so the greyed pixel must come out brighter than 87.
    EXPECT_GT(c.red(), qGray(QColor(255, 0, 0).rgb()));  // lighter than the plain grey
    EXPECT_EQ(grey.pixelColor(0, 0).alpha(), 0);

    // A strip of two: the second image is the disabled one.
    const QPixmap strip = blueGreenStrip();
    // The image index counts from zero, so index 1 is the green half and index 2, past the two
    // images, gives a null pixmap.
    EXPECT_EQ(GlyphOfStrip(strip, 2, 1).toImage().pixelColor(3, 3), QColor(Qt::green));
    EXPECT_TRUE(GlyphOfStrip(strip, 2, 2).isNull());

    // A form appends the greyed image to every single glyph; a strip is left alone.
    TForm form;
    auto* single = new TSpeedButton(&form, &form);
    single->SetGlyph(QPixmap::fromImage(red));
    // Appending the greyed copy doubles the width to 32 and makes the count two; the second image
    // equals GreyedGlyph of the original.
    single->AddDisabledGlyph();
    EXPECT_EQ(single->NumGlyphs(), 2);
    EXPECT_EQ(single->Glyph().width(), 32);
    EXPECT_EQ(GlyphOfStrip(single->Glyph(), 2, 1).toImage(), grey);
    auto* twice = new TBitBtn(&form, &form);
    twice->SetGlyph(strip);
    twice->SetNumGlyphs(2);
    // The strip already declares two images, so nothing is appended and the width stays 32.
    twice->AddDisabledGlyph();
    EXPECT_EQ(twice->Glyph().width(), 32);
}

// A glyph button shows the first image of its strip, sized to one image, and the second image
// when disabled; a single glyph shows its greyed form when disabled.
template <class Button>
void expectShowsItsStripAsIcon()
{
    const QPixmap strip = blueGreenStrip();
    TForm form;
    auto* button = new Button(&form, &form);
    button->SetGlyph(strip);
    button->SetNumGlyphs(2);
    // The icon size is one image, 32 / 2 = 16 wide.
    EXPECT_EQ(button->iconSize(), QSize(16, 16));
    const auto shown = [button](QIcon::Mode mode) {
        return button->icon().pixmap(QSize(16, 16), mode).toImage().pixelColor(8, 8);
    };
    EXPECT_EQ(shown(QIcon::Normal), QColor(Qt::blue));
    EXPECT_EQ(shown(QIcon::Disabled), QColor(Qt::green));
    button->SetNumGlyphs(1);
    // With one glyph the whole 32 by 16 pixmap is the image. Its disabled form is the greyed
    // strip, and x 24 lies in the green half.
    EXPECT_EQ(button->iconSize(), QSize(32, 16));
    const QImage disabled = button->icon().pixmap(QSize(32, 16), QIcon::Disabled).toImage();
    EXPECT_EQ(disabled.pixelColor(24, 8), GreyedGlyph(strip).toImage().pixelColor(24, 8));
}

TEST(GlyphButtons, ShowTheirStripAsIcon)
{
    {
        SCOPED_TRACE("TBitBtn");
        expectShowsItsStripAsIcon<TBitBtn>();
    }
    {
        SCOPED_TRACE("TSpeedButton");
        expectShowsItsStripAsIcon<TSpeedButton>();
    }
}

TEST(StringGrid, CellsAreAddressedByColumnThenRowAndFixedCellsAreNotSelectable)
{
    TForm form;
    auto* grid = new TStringGrid(&form, &form);
    grid->SetColCount(3);
    grid->SetRowCount(4);
    grid->SetCells(2, 1, "乙");
    // Cells takes column then row, while QTableWidget::item takes row then column, so both calls
    // name the same cell.
    EXPECT_EQ(grid->Cells(2, 1), "乙");
    EXPECT_EQ(grid->item(1, 2)->text(), "乙");
    // A read outside the grid gives an empty string and a write there is dropped, as the unchanged
    // Rows(1) shows.
    EXPECT_EQ(grid->Cells(9, 9), "");
    grid->SetCells(9, 9, "ignored");
    EXPECT_EQ(grid->Rows(1), QStringList({"", "", "乙"}));
    // Row 0 is a fixed row, so its items cannot be selected; item (1, 1) lies in the scrolling
    // area.
    EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsSelectable);
    EXPECT_TRUE(grid->item(1, 1)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(vyk::GetOrdinalProperty(grid, "RowCount"), 4);
}

TEST(RadioGroup, ItemsAndItemIndex)
{
    TForm form;
    auto* group = new TRadioGroup(&form, &form);
    int clicks = 0;
    group->OnClick = [&](QObject*) { ++clicks; };
    group->SetItems({"已发送", "未发送", "全部"});
    // -1 means no item is chosen. SetItemIndex does not fire OnClick, since clicks is still 0
    // until the user-style click below.
    EXPECT_EQ(group->ItemIndex(), -1);
    group->SetItemIndex(2);
    EXPECT_EQ(group->ItemIndex(), 2);
    group->SetItemIndex(-1);
    EXPECT_EQ(group->ItemIndex(), -1);
    group->findChildren<QRadioButton*>().at(1)->click();
    EXPECT_EQ(group->ItemIndex(), 1);
    EXPECT_EQ(clicks, 1);
}

TEST(ToolBar, DropDownButtonOpensItsMenuWhoseItemsFireByName)
{
    TForm form;
    auto* bar = new TToolBar(&form, &form);
    auto* images = new TImageList(&form);
    QPixmap pic(16, 16);
    pic.fill(Qt::red);
    images->Add(pic);
    bar->SetImages(images);
    auto* menu = new TPopupMenu(&form, &form);
    auto* save = new TMenuItem(&form, menu);
    save->setObjectName("nuSave");
    save->SetCaption("保存");
    auto* separator = new TMenuItem(&form, menu);
    // A caption of "-" turns the menu item into a separator.
    separator->SetCaption("-");
    menu->Add(save);
    menu->Add(separator);
    auto* button = new TToolButton(&form, bar);
    button->SetStyle(TToolButton::tbsDropDown);
    button->SetDropdownMenu(menu);
    button->SetImageIndex(0);
    bar->AddButton(button);

    EXPECT_EQ(bar->ButtonCount(), 1);
    EXPECT_EQ(button->menu(), menu);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_TRUE(separator->isSeparator());
    EXPECT_EQ(menu->Count(), 2);
    // The lookup ignores case, so "NUSAVE" finds the item named nuSave.
    EXPECT_EQ(form.FindComponent("NUSAVE"), save);
    int saved = 0;
    // The handler is set by event name through the property layer; Click then calls it.
    vyk::SetObjectMethod(save, "OnClick", TNotifyEvent::method([&](QObject*) { ++saved; }));
    save->Click();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(vyk::GetStringProperty(save, "caption"), "保存");
}
