/*
 * Checks that TCodeConverter::DoTranslate converts the interface texts of a form's controls
 * according to the code-page settings the converter was built with. Each test builds a form whose
 * texts are all simplified Chinese. It creates a converter over that form with settings from
 * setUp, calls DoTranslate once, then reads every text and font back. The cases cover a
 * traditional interface, a simplified interface on a traditional system, a setup without a
 * translator, empty lists, and the client's range panel and aligned grid. The last test swaps the
 * message responder to capture what VyCodeMessageDlg would show, then puts the previous one back.
 */
#include "controls/AlignGrid.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/ImageList.h"  // ComCtrls.h uses TImageList without including it
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "services/CodeConverter.h"

#include <gtest/gtest.h>

using vyk::CodePageSettings;
using vyk::TCodeConverter;

namespace {

// A form as it is authored: every text in simplified Chinese.
struct AuthoredForm {
    // Declared first, so it is constructed before the member initialisers below pass its address
    // as owner and parent.
    TForm form;
    TLabel* label = new TLabel(&form, &form);
    TEdit* edit = new TEdit(&form, &form);
    TComboBox* combo = new TComboBox(&form, &form);
    TMemo* memo = new TMemo(&form, &form);
    TListView* list = new TListView(&form, &form);
    TStringGrid* grid = new TStringGrid(&form, &form);
    TStatusBar* status = new TStatusBar(&form, &form);
    // The menu item gets an owner but no parent, yet its caption is still expected to convert.
    TMenuItem* menuItem = new TMenuItem(&form);

    // Sets a text in each place the tests later read: captions, hints, the edit's data text, combo
    // items, memo lines, list-view columns and entries, grid cells, status panels and a menu
    // caption.
    AuthoredForm()
    {
        form.SetCaption("检验退货单");
        form.SetHint("单据提示");
        label->SetCaption("供应商");
        edit->SetText("厂商编号");
        edit->SetHint("请输入厂商");
        // Drop-down-list style lets the tests see DoTranslate switch it to csOwnerDrawFixed on a
        // traditional interface, and keep it when there is no translator.
        combo->SetStyle(TComboBox::csDropDownList);
        combo->SetItems({"进货", "到货"});
        // Index 1 is checked after conversion to show that replacing the items keeps the
        // selection.
        combo->SetItemIndex(1);
        memo->SetLines({"备注", "说明"});
        list->SetColumnCaptions({"单号", "厂商"});
        list->AddEntry("单据", {"厂商甲", "备注"});
        // Only cells (0,0) and (1,1) get text, so the other two cells stay empty.
        grid->SetColCount(2);
        grid->SetRowCount(2);
        grid->SetCells(0, 0, "品号");
        grid->SetCells(1, 1, "数量");
        status->SetPanels({"状态", "用户"});
        menuItem->SetCaption("打印报表");
    }
};

// The database code page is always 936. The database change kind copies the interface kind only
// when that is 2, otherwise it is 0: setUp("950","950",2) gives {950, 950, 936, 2, 2}, while
// setUp("950","936",4) gives {950, 936, 936, 4, 0}.
CodePageSettings setUp(const char* sys, const char* ui, int uiChange)
{
    return {sys, ui, "936", std::uint8_t(uiChange), std::uint8_t(uiChange == 2 ? 2 : 0)};
}

}  // namespace

TEST(DoTranslate, ConvertsAWholeFormForATraditionalInterface)
{
    AuthoredForm f;
    TCodeConverter conv(&f.form, setUp("950", "950", 2), VYLANGUAGE_PATH);
    conv.DoTranslate(&f.form);

    EXPECT_EQ(f.form.Caption(), "檢驗退貨單");
    EXPECT_EQ(f.form.Hint(), "單據提示");
    EXPECT_EQ(f.label->Caption(), "供應商");
    EXPECT_EQ(f.edit->Hint(), "請輸入廠商");
    EXPECT_EQ(f.edit->Text(), "厂商编号");  // data, never converted
    EXPECT_EQ(f.combo->Items(), QStringList({"進貨", "到貨"}));
    EXPECT_EQ(f.combo->ItemIndex(), 1);
    EXPECT_EQ(f.combo->Style(), TComboBox::csOwnerDrawFixed);
    EXPECT_EQ(f.memo->Lines(), QStringList({"備註", "說明"}));
    EXPECT_EQ(f.list->ColumnCaptions(), QStringList({"單號", "廠商"}));
    EXPECT_EQ(f.list->Caption(0), "單據");
    EXPECT_EQ(f.list->SubItems(0), QStringList({"廠商甲", "備註"}));
    EXPECT_EQ(f.grid->Cells(0, 0), "品號");
    EXPECT_EQ(f.grid->Cells(1, 1), "數量");
    EXPECT_EQ(f.status->Panels(), QStringList({"狀態", "用戶"}));
    EXPECT_EQ(f.menuItem->Caption(), "打印報表");
    // Fonts change along with the texts: SimSun with the BIG5 character set.
    EXPECT_EQ(f.label->Font()->Name(), "SimSun");
    EXPECT_EQ(f.label->Font()->Charset(), TFont::CHINESEBIG5_CHARSET);
}

TEST(DoTranslate, SimplifiedInterfaceOnATraditionalSystemOnlyConvertsTheWindowTitle)
{
    AuthoredForm f;
    // With change kind 4, only the form caption converts. Control texts keep simplified characters
    // and the label font keeps the GB2312 character set.
    TCodeConverter conv(&f.form, setUp("950", "936", 4), VYLANGUAGE_PATH);
    conv.DoTranslate(&f.form);
    EXPECT_EQ(f.form.Caption(), "檢驗退貨單");
    EXPECT_EQ(f.label->Caption(), "供应商");
    EXPECT_EQ(f.combo->Items(), QStringList({"进货", "到货"}));
    EXPECT_EQ(f.grid->Cells(1, 1), "数量");
    EXPECT_EQ(f.label->Font()->Charset(), TFont::GB2312_CHARSET);
}

TEST(DoTranslate, NothingChangesWithoutATranslator)
{
    AuthoredForm f;
    // All pages are 936 with change kind 0. The converter tests show this setup has no translator,
    // so texts, combo style and fonts must all stay as authored.
    TCodeConverter conv(&f.form, setUp("936", "936", 0), VYLANGUAGE_PATH);
    conv.DoTranslate(&f.form);
    EXPECT_EQ(f.form.Caption(), "检验退货单");
    EXPECT_EQ(f.label->Caption(), "供应商");
    EXPECT_EQ(f.combo->Style(), TComboBox::csDropDownList);
    EXPECT_NE(f.label->Font()->Name(), "SimSun");
}

TEST(DoTranslate, EmptyListsStayEmpty)
{
    // No combo items and no status panels: conversion must not add entries to empty lists.
    TForm form;
    auto* combo = new TComboBox(&form, &form);
    auto* status = new TStatusBar(&form, &form);
    TCodeConverter conv(&form, setUp("950", "950", 2), VYLANGUAGE_PATH);
    conv.DoTranslate(&form);
    EXPECT_EQ(combo->Items(), QStringList());
    EXPECT_EQ(status->Panels(), QStringList());
}

TEST(DoTranslate, RangePanelsAndAlignedGridsOfTheClientControls)
{
    TForm form;
    auto* panel = new TSelectPanel(&form, &form);
    panel->SetCaption("厂商编号");
    panel->SetHintWord("请选择");
    panel->SetBeginWords({"起始"});
    panel->SetFinalWords({"截止"});
    panel->SetColumnCaptions({"编号", "简称"});
    // An item is a code and a name separated by a tab; only the name converts and the tab must
    // survive.
    panel->SetItems({"A01\t供应商甲"});
    auto* grid = new TAlignGrid(&form, &form);
    grid->SetColCount(1);
    grid->SetRowCount(1);
    grid->SetCells(0, 0, "数量");
    // The cell hint and the per-cell font are checked separately from the cell text.
    grid->SetCellHint(0, 0, "单位数量");

    TCodeConverter conv(&form, setUp("950", "950", 2), VYLANGUAGE_PATH);
    conv.DoTranslate(&form);
    EXPECT_EQ(panel->Caption(), "廠商編號");
    EXPECT_EQ(panel->HintWord(), "請選擇");
    EXPECT_EQ(panel->BeginWords(), QStringList({"起始"}));
    EXPECT_EQ(panel->FinalWords(), QStringList({"截止"}));
    EXPECT_EQ(panel->ColumnCaptions(), QStringList({"編號", "簡稱"}));
    EXPECT_EQ(panel->Items(), QStringList({"A01\t供應商甲"}));
    EXPECT_EQ(grid->Cells(0, 0), "數量");
    EXPECT_EQ(grid->CellHint(0, 0), "單位數量");
    EXPECT_EQ(grid->CellFont(0, 0).family(), "SimSun");
}

// The entries of a range panel are condition values: they follow the database conversion, not the
// interface one, and go back to the database as the text they came with.
TEST(DoTranslate, RangePanelEntriesAreConvertedAsDatabaseValues)
{
    const struct {
        const char* name;
        CodePageSettings settings;
        const char* entry;
        const char* shown;
    } cases[] = {
        {"traditional interface and database", {"950", "950", "950", 2, 0}, "台中精密", "台中精密"},
        {"traditional interface, simplified database", setUp("950", "950", 2), "著名厂商",
         "著名廠商"},
    };
    // Each case builds its own form and converter, so one case's state cannot reach the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form;
        auto* panel = new TSelectPanel(&form, &form);
        panel->SetCaption("厂商编号");
        panel->SetItems({QString("A01\t") + c.entry});
        TCodeConverter conv(&form, c.settings, VYLANGUAGE_PATH);
        conv.DoTranslate(&form);
        EXPECT_EQ(panel->Caption(), "廠商編號");
        EXPECT_EQ(panel->Items(), QStringList({QString("A01\t") + c.shown}));
        // The shown entry must come back exactly as it was stored. In the first case no conversion
        // was applied at all.
        EXPECT_EQ(conv.RecoverDataString(c.shown), vyk::Variant(c.entry));
    }
}

TEST(VyCodeMessageDlg, ShowsOverTheOwnerFormAndAnswersTheModalResult)
{
    struct Case {
        CodePageSettings settings;
        const char* shown;
    };
    const Case cases[] = {
        {setUp("936", "936", 0), "确定删除?      "},  // widened on a simplified interface
        {setUp("950", "950", 2), "确定删除?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.UICodePage);
        TForm form;
        form.SetCaption("检验退货单");
        // Started minimized so the last check can see that showing the dialog restores the owner.
        form.showMinimized();
        TCodeConverter conv(&form, c.settings, VYLANGUAGE_PATH);
        TMessageRequest seen;
        // Replaces the global responder with one that records the request and answers mrYes; the
        // previous responder is restored after the call so later code gets it back.
        const TMessageResponder previous = SetMessageResponder([&](const TMessageRequest& r) {
            seen = r;
            return int(mrYes);
        });
        EXPECT_EQ(conv.VyCodeMessageDlg("确定删除?", TMsgDlgType::mtConfirmation, mbYes | mbNo), mrYes);
        SetMessageResponder(previous);
        // Trailing spaces appear only on the simplified interface. The caption is the owner's
        // caption, unconverted even on the traditional interface.
        EXPECT_EQ(seen.text, QString::fromUtf8(c.shown));
        EXPECT_EQ(seen.caption, "检验退货单");
        EXPECT_EQ(seen.buttons, mbYes | mbNo);
        EXPECT_FALSE(form.isMinimized());
    }
}
