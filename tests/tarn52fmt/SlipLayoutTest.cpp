/*
 * Checks the two slip layouts against fixed tables of controls, band heights, grouping and page
 * setup. Shown controls are looked up by name and compared on hint, left, top, width and font.
 * Data controls are also checked for their field, dataset, alignment and text flags. Controls
 * placed left of -4000 count as parked. The parked set must match its table exactly and every
 * parked control must be disabled.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "SlipFixture.h"

#include "engine/Bands.h"
#include "engine/PageDescription.h"
#include "engine/TextControls.h"
#include "engine/VyQRDBText.h"
#include "tarn52fmt/SlipDrawing.h"
#include "tarn52fmt/TARN52FmtF_1.h"
#include "tarn52fmt/Tarn52Fmt.h"

namespace {

// Compared whole against alignment(), so a data control must be top-aligned as well as left- or
// right-aligned.
constexpr int kLeft = Qt::AlignLeft | Qt::AlignTop;
constexpr int kRight = Qt::AlignRight | Qt::AlignTop;

// One shown control of a layout: where it stands and what it reads.
struct Placed {
    const char* name;
    // Read only for data controls; a label's value is never compared.
    const char* field;  // empty for labels
    const char* hint;
    int left, top, width;
    int alignment = kLeft;
};

void expectPlaced(TfrmVRFormat& form, const std::vector<Placed>& controls)
{
    for (const Placed& c : controls) {
        SCOPED_TRACE(c.name);
        auto* control = form.QuickRep1->findChild<TQRCustomText*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->hint(), QString::fromUtf8(c.hint));
        // A zero height makes the QRect comparison check left, top and width while ignoring
        // height.
        EXPECT_EQ(QRect(control->left(), control->top(), control->width(), 0), QRect(c.left, c.top, c.width, 0));
        EXPECT_EQ(control->font().family(), QStringLiteral("宋体"));
        EXPECT_TRUE(control->isEnabled());
        // Labels fail this cast and skip the data checks.
        if (auto* data = qobject_cast<TVyQRDBText*>(control)) {
            EXPECT_EQ(data->dataField(), QString::fromLatin1(c.field));
            EXPECT_EQ(data->dataSetName(), QStringLiteral("ClientDataSet1"));
            EXPECT_EQ(data->alignment(), c.alignment);
            EXPECT_TRUE(data->wordWrap());
            EXPECT_FALSE(data->autoSize());
            EXPECT_FALSE(data->isTransparent());
            EXPECT_EQ(data->font().pointSize(), 9);
        }
    }
}

// Parked controls: name -> (field, hint); every one disabled far left of the page.
void expectParked(TfrmVRFormat& form, const std::map<QString, std::pair<QString, QString>>& parked)
{
    std::map<QString, std::pair<QString, QString>> found;
    for (TVyQRDBText* text : form.QuickRep1->findChildren<TVyQRDBText*>()) {
        // Controls at -4000 or further right are treated as placed and are skipped here.
        if (text->left() >= -4000)
            continue;
        EXPECT_FALSE(text->isEnabled()) << text->objectName().toStdString();
        found[text->objectName()] = {text->dataField(), text->hint()};
    }
    // Exact map equality, so an extra parked control or a missing one fails just as a wrong field
    // does.
    EXPECT_EQ(found, parked);
}

}  // namespace

TEST(SlipLayouts, ReceiptLayoutHasTheStandardControls)
{
    TfrmTarn52Fmt form;
    TQuickRep& rep = *form.QuickRep1;
    // The half-page style is what makes PrintedTexts split each sheet into two report pages.
    EXPECT_EQ(rep.pageStyle(), TQuickRep::HalfPage);
    EXPECT_EQ(form.QRGroup->expression(), QStringLiteral("ClientDataSet1.TJ001+ClientDataSet1.TJ005"));
    // Header, detail and footer heights 153, 47 and 144 match the ReceiptFrame used by the drawing
    // tests.
    EXPECT_EQ((std::vector<int>{form.QRGroup->height(), form.QRDetailBand->height(), form.QRGroupFooter->height(),
                                form.GroupFooterChildBand->height()}),
              (std::vector<int>{153, 47, 144, 119}));
    // Lefts are band-relative; printed pages add the 38-dot margin to them.
    expectPlaced(form, {
        {"lblCompany", "", "公司名称", 72, 0, 596},
        {"lblVoucherName", "", "单据名称", 220, 40, 300},
        {"lblCreateDate1", "", "制表日期", 59, 53, 134},
        {"lblPageNo", "", "单据页数", 661, 53, 18},
        {"lblTotalPage", "", "单据总页数", 689, 53, 17},
        {"txtTJ001", "TJ001", "委外供应商", 71, 69, 74},
        {"txtPURMA002", "PURMA002", "供应商简称", 148, 69, 160},
        {"txtTJ005", "TJ005", "验退日期", 59, 84, 75},
        {"lblSeq", "", "项次", 5, 4, 34},
        {"txtTI004", "TI004", "品号", 48, 4, 271},
        {"txtTI005", "TI005", "品名", 48, 19, 272},
        {"txtTI006", "TI006", "规格", 48, 33, 272},
        {"txtTI007", "TI007", "进货数量", 328, 4, 89, kRight},
        {"txtTJ006", "TJ006", "验退数量", 328, 19, 89, kRight},
        {"txtTI008", "TI008", "单位", 424, 4, 39},
        {"txtTJ002", "TJ002", "原委外进货单别", 472, 4, 25},
        {"lblHyphen1", "", "-", 499, 4, 9},
        {"txtTJ003", "TJ003", "原委外进货单号", 510, 4, 69},
        {"lblHyphen2", "", "-", 581, 4, 9},
        {"txtTJ004", "TJ004", "原委外进货单序号", 591, 4, 46},
        {"txtTI018", "TI018", "验收日期", 472, 19, 89},
        {"txtTJ007", "TJ007", "备注", 472, 33, 239},
        {"lblNote1", "", "备注1", 8, 8, 705},
        {"lblSignIn3", "", "签核栏3", 8, 88, 705},
        {"lblNextPage", "", "接下页...", 640, 103, 70},
    });
    std::map<QString, std::pair<QString, QString>> parked = {
        {"txtPURMA003", {"PURMA003", "公司全称"}}, {"txtCREATOR", {"CREATOR", "录入者"}},
        {"txtMF002", {"MF002", "用户名称"}},       {"txtTI049", {"TI049", "包装单位"}},
        {"txtTJ008", {"TJ008", "验退包装数量"}},   {"txtTI016", {"TI016", "进货包装数量"}},
        {"txtTH003", {"TH003", "委外进货日期"}},   {"txtCreatorB", {"CREATOR", "录入者"}},
        {"txtMF002B", {"MF002", "用户名称"}},
    };
    // i = 1..6 gives UDF01M..UDF06M and i = 7..12 gives UDF51M..UDF56M, while the hint keeps i
    // itself.
    for (int i = 1; i <= 12; ++i) {
        const QString field = QStringLiteral("UDF%1M").arg(i <= 6 ? i : i + 44, 2, 10, QLatin1Char('0'));
        parked[QStringLiteral("txt") + field] = {field, QStringLiteral("用户自定义字段%1").arg(i)};
    }
    expectParked(form, parked);
    // Parked controls are not in the placed table, so this width is checked on its own.
    EXPECT_EQ(form.txtPURMA003->width(), 377);
    // The second creator text sits in the footer's child band, apart from txtCREATOR.
    EXPECT_EQ(form.txtCreatorB->parent(), form.GroupFooterChildBand);
}

TEST(SlipLayouts, ArrivalLayoutHasTheStandardControls)
{
    TfrmTARN52FmtF_1 form;
    EXPECT_EQ(form.QuickRep1->pageStyle(), TQuickRep::FullPage);
    // An empty group expression prints every row as one voucher.
    EXPECT_TRUE(form.QRGroup->expression().isEmpty());
    EXPECT_EQ((std::vector<int>{form.QRGroup->height(), form.QRDetailBand->height(), form.QRGroupFooter->height(),
                                form.GroupFooterChildBand->height()}),
              (std::vector<int>{154, 48, 528, 129}));
    expectPlaced(form, {
        {"lblVoucherName", "", "单据名称", 112, 40, 516},
        {"lblCreateDate1", "", "制表日期", 59, 52, 49},
        {"lblPageNo", "", "单据页数", 642, 52, 31},
        {"lblTotalPage", "", "单据总页数", 684, 52, 29},
        {"txtTJ005", "TJ005", "验退日期", 59, 84, 75},
        {"lblSeq", "", "项次", 6, 2, 25},
        {"txtCD004", "CD004", "品号", 48, 4, 271},
        {"txtCD005", "CD005", "品名", 48, 19, 272},
        {"txtCD006", "CD006", "规格", 48, 33, 272},
        {"txtCD008", "CD008", "进货数量", 328, 4, 89, kRight},
        {"txtTJ006", "TJ006", "验退数量", 328, 19, 89, kRight},
        {"txtCD007", "CD007", "单位", 424, 4, 39},
        {"txtTJ003", "TJ003", "原委外进货单号", 510, 4, 69},
        {"txtCC003", "CC003", "验收日期", 472, 19, 89},
        {"lblNote1", "", "备注1", 2, 8, 706},
        {"lblNote2", "", "备注2", 13, 24, 706},
        {"lblSignIn2", "", "签核栏2", 13, 72, 42},
        {"lblSignIn3", "", "签核栏3", 13, 88, 703},
    });
    // Only the position of lblNextPage is checked here.
    EXPECT_EQ(QPoint(form.lblNextPage->left(), form.lblNextPage->top()), QPoint(664, 102));
    expectParked(form, {
        {"txtPURMA003", {"PURMA003", "公司全称"}}, {"txtCREATOR", {"CREATOR", "录入者"}},
        {"txtMF002", {"MF002", "用户名称"}},       {"txtCD026", {"CD026", "包装单位"}},
        {"txtTJ008", {"TJ008", "验退包装数量"}},   {"txtCD019", {"CD019", "到货包装数量"}},
        {"txtTH003", {"TH003", "委外进货日期"}},
    });
}

TEST(SlipLayouts, PageIsLetterWithTenMillimetreMarginsAtFullZoom)
{
    TfrmTarn52Fmt receipts;
    TfrmTARN52FmtF_1 arrivals;
    for (TfrmVRFormat* form : std::initializer_list<TfrmVRFormat*>{&receipts, &arrivals}) {
        const TQuickRep& rep = *form->QuickRep1;
        EXPECT_EQ(rep.paperSize(), TPageDescription::Letter);
        EXPECT_EQ(rep.orientation(), TQuickRep::Portrait);
        // Letter paper at 96 dpi is 8.5 × 96 = 816 by 11 × 96 = 1056 dots.
        EXPECT_EQ(TPageDescription::tenthsToDots(rep.sheetWidth()), 816);
        EXPECT_EQ(TPageDescription::tenthsToDots(rep.sheetLength()), 1056);
        for (int m : {TPageDescription::TopMargin, TPageDescription::BottomMargin, TPageDescription::LeftMargin,
                      TPageDescription::RightMargin})
            EXPECT_EQ(rep.page().stored(m), 100);
        EXPECT_EQ(rep.zoom(), 100);
        EXPECT_NE(rep.pageBackground(), nullptr);
    }
}
