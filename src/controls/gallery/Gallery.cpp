/*
 * Fills a form with one sample of each client control, all placed by absolute geometry and owned
 * by the form. The left column holds five TSelectPanel instances, one per style or layout. The
 * right column holds a page control with an aligned grid, two data-aware edits on a one-record
 * dataset, and the spin edit, bitmap check box, radio buttons, speed buttons and pick button.
 * FillGallery sizes the form and calls one helper per group.
 */
#include "controls/gallery/Gallery.h"

#include "controls/AlignGrid.h"
#include "controls/BitCheckBox.h"
#include "controls/DBControls.h"
#include "controls/ExtPageControl.h"
#include "controls/F2Button.h"
#include "controls/RukInputs.h"
#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/RukSpeedButton.h"
#include "controls/SelectPnl.h"
#include "platform/DataPacket.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// The left column spans x 12..388 and the right column spans x 404..796. FillGallery adds a
// 12-pixel margin, so the form is 404 + 392 + 12 = 808 wide.
constexpr int kPanelLeft = 12;
constexpr int kPanelWidth = 376;
constexpr int kSideLeft = 404;
constexpr int kSideWidth = 392;

// The caller sets each panel's size, since the panels differ in height.
TSelectPanel* addPanel(TForm& form, const QString& name, const QString& caption, int top)
{
    auto* panel = new TSelectPanel(&form, &form);
    panel->setObjectName(name);
    panel->SetCaption(caption);
    panel->move(kPanelLeft, top);
    return panel;
}

void addPanels(TForm& form)
{
    // The panels stack down the column: 10 + 52 plus a gap reaches 72, and the last panel ends at
    // 400 + 112 = 512, under the form's 524.
    auto* number = addPanel(form, QStringLiteral("splTJ002"), QStringLiteral("退货单号 (sp_Range)"), 10);
    number->edBegin()->SetText(QStringLiteral("TJ2024050001"));
    number->edFinal()->SetText(QStringLiteral("TJ2024059999"));
    number->resize(kPanelWidth, 52);

    auto* dates = addPanel(form, QStringLiteral("splTJ003"), QStringLiteral("退货日期 (UseVertical)"), 72);
    // This is set while the style is still the default sp_Range, the only style where it takes
    // effect. The panel gets the taller 84 height for the stacked edits.
    dates->SetUseVertical(true);
    dates->resize(kPanelWidth, 84);
    // With vt_Date and dt_YYYYMMDD the leave check reads both texts as dates, and they fit the
    // mask.
    dates->SetValueType(TSelectPanel::vt_Date);
    dates->SetDateType(TSelectPanel::dt_YYYYMMDD);
    dates->SetEditMask(QStringLiteral("9999/99/99;1; "));
    dates->edBegin()->SetText(QStringLiteral("2024/05/01"));
    dates->edFinal()->SetText(QStringLiteral("2024/05/31"));

    auto* suppliers = addPanel(form, QStringLiteral("splTJ004"), QStringLiteral("供应商 (sp_Discrete)"), 166);
    // The resize follows SetStyle, because outside loading a style change need not keep the
    // panel's size.
    suppliers->SetStyle(TSelectPanel::sp_Discrete);
    suppliers->resize(kPanelWidth, 120);
    // This is set before the entries are added, and it also switches SortListBox on. The codes are
    // added out of order.
    suppliers->SetCheckDuplicate(TSelectPanel::cd_CaseInsensitive);
    suppliers->ListBox()->AddItem({QStringLiteral("P001"), QStringLiteral("东方五金"), QStringLiteral("上海")});
    suppliers->ListBox()->AddItem({QStringLiteral("P003"), QStringLiteral("华南塑胶"), QStringLiteral("东莞")});
    suppliers->ListBox()->AddItem({QStringLiteral("P002"), QStringLiteral("北方电子"), QStringLiteral("天津")});

    auto* choiceRange = addPanel(form, QStringLiteral("splTJ005"), QStringLiteral("品号 (sp_UserChoice, 区间)"), 296);
    choiceRange->SetStyle(TSelectPanel::sp_UserChoice);
    choiceRange->resize(kPanelWidth, 96);
    choiceRange->edBegin()->SetText(QStringLiteral("A-100"));

    auto* choiceList = addPanel(form, QStringLiteral("splTJ006"), QStringLiteral("品号 (sp_UserChoice, 多选)"), 400);
    choiceList->SetStyle(TSelectPanel::sp_UserChoice);
    choiceList->resize(kPanelWidth, 112);
    // The two sp_UserChoice panels differ by this call: the first is filled through its begin
    // edit, this one through list entries.
    choiceList->SetUserChoice(false);
    choiceList->ListBox()->AddItem({QStringLiteral("A-100")});
    choiceList->ListBox()->AddItem({QStringLiteral("B-220")});
}

// A page control whose first page holds a grid of return lines with aligned and coloured cells.
void addPages(TForm& form)
{
    auto* pages = new TExtPageControl(&form, &form);
    pages->setObjectName(QStringLiteral("pgcLines"));
    pages->setGeometry(kSideLeft, 10, kSideWidth, 170);
    auto* lines = new TTabSheet(&form);
    lines->SetCaption(QStringLiteral("单身 (TExtPageControl)"));
    pages->AddPage(lines);
    auto* notes = new TTabSheet(&form);
    notes->SetCaption(QStringLiteral("备注"));
    pages->AddPage(notes);

    auto* grid = new TAlignGrid(&form, lines);
    grid->setObjectName(QStringLiteral("grdLines"));
    grid->setGeometry(4, 4, kSideWidth - 14, 126);
    grid->SetColCount(3);
    grid->SetRowCount(4);
    grid->SetDefaultColWidth(80);
    // Column widths 80 + 180 + 80 = 340 fit the 378-pixel grid (kSideWidth - 14).
    grid->setColumnWidth(1, 180);
    grid->SetColAlignment(2, TAlignment::taRightJustify);
    grid->SetRowAlignment(0, TAlignment::taCenter);
    const QStringList rows[] = {{QStringLiteral("品号"), QStringLiteral("品名"), QStringLiteral("验退数量")},
                                {QStringLiteral("A10-0001"), QStringLiteral("铝合金外壳"), QStringLiteral("12")},
                                {QStringLiteral("B20-0310"), QStringLiteral("不锈钢螺丝 M4x12"), QStringLiteral("300")},
                                {QStringLiteral("C05-1200"), QStringLiteral("注塑底座 黑色"), QStringLiteral("8")}};
    // rows is indexed row first, while SetCells takes the column first. The bounds match
    // SetColCount(3) and SetRowCount(4).
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            grid->SetCells(col, row, rows[row][col]);
    // Column 2, row 2 is the quantity 300, which is also right-justified by its column's
    // alignment.
    grid->SetCellFontColor(2, 2, clRed);
}

// Data-aware edits on a one-record sample dataset, each with its focus label.
void addDataEdits(TForm& form)
{
    auto* data = new vyk::TClientDataSet(&form);
    vyk::DataPacket packet;
    // These are the field names the edits below bind to.
    packet.fields = {{"TJ001"}, {"TJ003"}};
    packet.rows = {{vyk::Variant("S001"), vyk::Variant("20240501001")}};
    data->setData(packet.toVariant());

    const struct {
        const char* caption;
        const char* field;
        bool withButton;
    } edits[] = {{"供应商 (TDBButtonEdit)", "TJ001", true}, {"单号 (TDBEdit)", "TJ003", false}};
    // The rows start under the page control (10 + 170). Each row is 32 high, with the label 4
    // lower than its 24-pixel edit, so the rows sit at 192 and 224.
    int top = 192;
    for (const auto& e : edits) {
        auto* label = new TDBLabel(&form, &form);
        label->SetCaption(QString::fromUtf8(e.caption));
        label->setGeometry(kSideLeft, top + 4, 170, 18);
        // Both kinds are held through a TDBEdit pointer, so the dataset and field are set the same
        // way for each.
        TDBEdit* edit = e.withButton ? new TDBButtonEdit(&form, &form) : new TDBEdit(&form, &form);
        edit->setGeometry(kSideLeft + 176, top, 160, 24);
        edit->SetDataSet(data);
        edit->SetDataField(QString::fromLatin1(e.field));
        label->SetFocusControl(edit);
        top += 32;
    }
}

void addInputs(TForm& form)
{
    auto* copiesLabel = new TLabel(&form, &form);
    copiesLabel->SetCaption(QStringLiteral("份数 (TRukSpinEdit)"));
    // This section starts under the data edits, which end at 224 + 24 = 248.
    copiesLabel->setGeometry(kSideLeft, 260, 170, 18);
    auto* copies = new TRukSpinEdit(&form, &form);
    copies->setGeometry(kSideLeft + 176, 256, 80, 24);
    copies->setValue(2);

    auto* signOff = new TBitCheckBox(&form, &form);
    signOff->SetCaption(QStringLiteral("每页打印签核 (TBitCheckBox)"));
    signOff->setGeometry(kSideLeft, 292, kSideWidth, 22);
    signOff->setChecked(true);

    auto* preview = new TRukRadioButton(&form, &form);
    preview->SetCaption(QStringLiteral("预览 (TRukRadioButton)"));
    preview->setGeometry(kSideLeft, 322, 200, 22);
    preview->SetChecked(true);
    auto* print = new TRukRadioButton(&form, &form);
    print->SetCaption(QStringLiteral("打印"));
    print->setGeometry(kSideLeft + 208, 322, 100, 22);

    auto* buttonsLabel = new TLabel(&form, &form);
    buttonsLabel->SetCaption(QStringLiteral("TRukSpeedButton"));
    buttonsLabel->setGeometry(kSideLeft, 360, 170, 18);
    int left = kSideLeft + 176;
    // Four 24-pixel buttons placed 28 apart leave 4-pixel gaps, at x 580, 608, 636 and 664.
    for (int image : {8, 9, 47, 4}) {
        auto* button = new TRukSpeedButton(&form, &form);
        button->SetImageIndex(image);
        button->setGeometry(left, 356, 24, 24);
        left += 28;
    }

    auto* pickLabel = new TLabel(&form, &form);
    pickLabel->SetCaption(QStringLiteral("品号 (TF2Button)"));
    pickLabel->setGeometry(kSideLeft, 396, 170, 18);
    auto* item = new TEdit(&form, &form);
    item->setGeometry(kSideLeft + 176, 392, 136, 24);
    item->SetText(QStringLiteral("A10-0001"));
    auto* pick = new TF2Button(&form, &form);
    pick->SetControl(item);
}

}  // namespace

void FillGallery(TForm& form)
{
    form.SetCaption(QStringLiteral("客户端控件"));
    form.resize(kSideLeft + kSideWidth + 12, 524);
    addPanels(form);
    addPages(form);
    addDataEdits(form);
    addInputs(form);
}
