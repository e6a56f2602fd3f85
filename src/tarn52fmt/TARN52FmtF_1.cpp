/*
 * Builds the full-page layout of returns against outsourced arrivals on the skeleton bands of
 * TfrmVRFormat. The constructor resizes and moves the skeleton, adds header and detail texts
 * through the shared slip helpers, and only then sets up the page, since SetUpPage reads the band
 * heights just set. At print time a record with a blank CD001 hides its detail line and grows the
 * footer, the TJ003 and TJ004 handlers set the hyphen captions, and the TJ005 and CC003 handlers
 * rewrite their dates.
 */
#include "tarn52fmt/TARN52FmtF_1.h"

#include "engine/Bands.h"
#include "engine/QuickRep.h"
#include "engine/TextControls.h"
#include "engine/VyQRDBText.h"
#include "tarn52fmt/SlipDrawing.h"
#include "tarn52fmt/SlipLayout.h"

using slip::AddField;
using slip::AddHyphen;
using slip::ParkField;

namespace {

// Alignment of the quantity columns.
constexpr int kRight = Qt::AlignRight | Qt::AlignTop;

}  // namespace

TfrmTARN52FmtF_1::TfrmTARN52FmtF_1(TComponent* owner, QWidget* parent) : TfrmVRFormat(owner, parent)
{
    // Skeleton first: the frame and line count made in SetUpPage depend on these heights.
    placeSkeleton();
    buildHeader();
    buildDetail();
    slip::SetUpPage(*this, TQuickRep::FullPage, ArrivalSlipDrawing);
}

// The skeleton's bands and labels where the full-page slip has them. No group expression: all
// records form one voucher.
void TfrmTARN52FmtF_1::placeSkeleton()
{
    // Changing any of these four heights changes the page's line count and its background drawing.
    QRGroup->setHeight(154);
    QRDetailBand->setHeight(48);
    QRGroupFooter->setHeight(528);
    GroupFooterChildBand->setHeight(129);
    lblVoucherName->setGeometry(112, 40, 516, lblVoucherName->height());
    lblCreateDate1->setGeometry(59, 52, 49, lblCreateDate1->height());
    lblPageNo->setGeometry(642, 52, 31, lblPageNo->height());
    lblTotalPage->setGeometry(684, 52, 29, lblTotalPage->height());
    lblSeq->setGeometry(6, 2, 25, lblSeq->height());
    // Note and sign-in lines get a common left and width first; the lines after the loop override
    // single ones.
    for (TQRLabel* line : {lblNote1, lblNote2, lblNote3, lblSignIn1, lblSignIn2, lblSignIn3}) {
        line->setLeft(13);
        line->setWidth(706);
    }
    lblNote1->setLeft(2);
    lblSignIn2->setWidth(42);
    lblSignIn3->setWidth(703);
    lblNextPage->setLeft(664);
    lblNextPage->setTop(102);
}

void TfrmTARN52FmtF_1::buildHeader()
{
    // Supplier code and short name share top 69; the return date sits below at 84.
    txtTJ001 = AddField(QRGroup, "TJ001", QStringLiteral("委外供应商"), 71, 69, 74);
    txtPURMA002 = AddField(QRGroup, "PURMA002", QStringLiteral("供应商简称"), 148, 69, 160);
    txtTJ005 = AddField(QRGroup, "TJ005", QStringLiteral("验退日期"), 59, 84, 75);
    txtTJ005->onPrint = [this](TQRPrintable* c, QString& t) { txtTJ005Print(c, t); };
    // Parked in the header band: at height 154 they stack at tops 0, 13 and 26.
    txtPURMA003 = ParkField(QRGroup, "PURMA003", QStringLiteral("公司全称"), 377);
    txtCREATOR = ParkField(QRGroup, "CREATOR", QStringLiteral("录入者"));
    txtMF002 = ParkField(QRGroup, "MF002", QStringLiteral("用户名称"));
}

void TfrmTARN52FmtF_1::buildDetail()
{
    TQRBand* d = QRDetailBand;
    // Three rows of detail texts at tops 4, 19 and 33 inside the 48-high band.
    txtCD004 = AddField(d, "CD004", QStringLiteral("品号"), 48, 4, 271);
    txtCD005 = AddField(d, "CD005", QStringLiteral("品名"), 48, 19, 272);
    txtCD006 = AddField(d, "CD006", QStringLiteral("规格"), 48, 33, 272);
    txtCD008 = AddField(d, "CD008", QStringLiteral("进货数量"), 328, 4, 89, kRight);
    txtTJ006 = AddField(d, "TJ006", QStringLiteral("验退数量"), 328, 19, 89, kRight);
    txtCD007 = AddField(d, "CD007", QStringLiteral("单位"), 424, 4, 39);
    txtTJ002 = AddField(d, "TJ002", QStringLiteral("原委外进货单别"), 472, 4, 25);
    txtTJ003 = AddField(d, "TJ003", QStringLiteral("原委外进货单号"), 510, 4, 69);
    txtTJ004 = AddField(d, "TJ004", QStringLiteral("原委外进货单序号"), 591, 4, 46);
    txtCC003 = AddField(d, "CC003", QStringLiteral("验收日期"), 472, 19, 89);
    txtTJ007 = AddField(d, "TJ007", QStringLiteral("备注"), 472, 33, 239);
    // Four parked texts in a 3-row band: tops 0, 13, 26, then 0 again for TH003.
    txtCD026 = ParkField(d, "CD026", QStringLiteral("包装单位"));
    txtTJ008 = ParkField(d, "TJ008", QStringLiteral("验退包装数量"), 65, kRight);
    txtCD019 = ParkField(d, "CD019", QStringLiteral("到货包装数量"), 65, kRight);
    txtTH003 = ParkField(d, "TH003", QStringLiteral("委外进货日期"));
    // The hyphens come after the slip number's parts, so that their handlers have decided
    // them for the record by the time they print.
    lblHyphen1 = AddHyphen(d, "lblHyphen1", 499);
    lblHyphen2 = AddHyphen(d, "lblHyphen2", 581);

    // Binding is per text; the hyphen labels read the captions these handlers set.
    txtTJ003->onPrint = [this](TQRPrintable* c, QString& t) { txtTJ003Print(c, t); };
    txtTJ004->onPrint = [this](TQRPrintable* c, QString& t) { txtTJ004Print(c, t); };
    txtCC003->onPrint = [this](TQRPrintable* c, QString& t) { txtCC003Print(c, t); };
}

int TfrmTARN52FmtF_1::OpenReportData(const QString& sql)
{
    return FetchReportData(sql);
}

void TfrmTARN52FmtF_1::QRDetailBandBeforePrint(TQRBand* band, bool& printBand)
{
    // A blank CD001 means a slip without lines; the base handler runs afterwards with printBand as
    // set here.
    if (slip::GrowFooterForEmptyLine(*this, QStringLiteral("CD001")))
        printBand = false;
    TfrmVRFormat::QRDetailBandBeforePrint(band, printBand);
}

void TfrmTARN52FmtF_1::txtTJ003Print(TQRPrintable*, QString& text)
{
    // Clears the hyphen when the slip number is empty, so no stray "-" prints.
    lblHyphen1->setCaption(slip::HyphenAfter(text));
}

void TfrmTARN52FmtF_1::txtTJ004Print(TQRPrintable*, QString& text)
{
    lblHyphen2->setCaption(slip::HyphenAfter(text));
}

void TfrmTARN52FmtF_1::txtTJ005Print(TQRPrintable*, QString& text)
{
    // Replaces the raw text with the option form's date style.
    text = slip::PrintedSlipDate(text, *this);
}

void TfrmTARN52FmtF_1::txtCC003Print(TQRPrintable*, QString& text)
{
    text = slip::PrintedSlipDate(text, *this);
}
