/*
 * Builds the half-page layout of returns against outsourced receipts on the skeleton bands of
 * TfrmVRFormat, grouping records into vouchers by supplier and return date. The constructor adds
 * header, detail and sign-off texts through the shared slip helpers and then sets up the page from
 * the skeleton's band heights as they stand. At print time a record with a blank TI001 hides its
 * detail line and grows the footer, the TJ003 and TJ004 handlers set the hyphen captions, and the
 * TJ005 and TI018 handlers rewrite their dates.
 */
#include "tarn52fmt/Tarn52Fmt.h"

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

constexpr int kRight = Qt::AlignRight | Qt::AlignTop;

}  // namespace

TfrmTarn52Fmt::TfrmTarn52Fmt(TComponent* owner, QWidget* parent) : TfrmVRFormat(owner, parent)
{
    // A new group starts whenever the joined TJ001 and TJ005 value changes.
    QRGroup->setExpression(QStringLiteral("ClientDataSet1.TJ001+ClientDataSet1.TJ005"));
    buildHeader();
    buildDetail();
    buildSignOff();
    // Band heights are left as the skeleton has them; SetUpPage reads those.
    slip::SetUpPage(*this, TQuickRep::HalfPage, ReceiptSlipDrawing);
}

void TfrmTarn52Fmt::buildHeader()
{
    txtTJ001 = AddField(QRGroup, "TJ001", QStringLiteral("委外供应商"), 71, 69, 74);
    txtPURMA002 = AddField(QRGroup, "PURMA002", QStringLiteral("供应商简称"), 148, 69, 160);
    txtTJ005 = AddField(QRGroup, "TJ005", QStringLiteral("验退日期"), 59, 84, 75);
    txtTJ005->onPrint = [this](TQRPrintable* c, QString& t) { txtTJ005Print(c, t); };
    txtPURMA003 = ParkField(QRGroup, "PURMA003", QStringLiteral("公司全称"), 377);
    txtCREATOR = ParkField(QRGroup, "CREATOR", QStringLiteral("录入者"));
    txtMF002 = ParkField(QRGroup, "MF002", QStringLiteral("用户名称"));
    // User-defined fields 1-6 and 51-56, hinted as fields 1 to 12.
    for (int i = 1; i <= 12; ++i) {
        const int udf = i <= 6 ? i : i + 44;
        // Zero-padded to two digits; the returned texts are not kept, so they are reached only
        // through the band.
        ParkField(QRGroup, QStringLiteral("UDF%1M").arg(udf, 2, 10, QLatin1Char('0')),
                  QStringLiteral("用户自定义字段%1").arg(i));
    }
}

void TfrmTarn52Fmt::buildDetail()
{
    TQRBand* d = QRDetailBand;
    txtTI004 = AddField(d, "TI004", QStringLiteral("品号"), 48, 4, 271);
    txtTI005 = AddField(d, "TI005", QStringLiteral("品名"), 48, 19, 272);
    txtTI006 = AddField(d, "TI006", QStringLiteral("规格"), 48, 33, 272);
    txtTI007 = AddField(d, "TI007", QStringLiteral("进货数量"), 328, 4, 89, kRight);
    txtTJ006 = AddField(d, "TJ006", QStringLiteral("验退数量"), 328, 19, 89, kRight);
    txtTI008 = AddField(d, "TI008", QStringLiteral("单位"), 424, 4, 39);
    txtTJ002 = AddField(d, "TJ002", QStringLiteral("原委外进货单别"), 472, 4, 25);
    txtTJ003 = AddField(d, "TJ003", QStringLiteral("原委外进货单号"), 510, 4, 69);
    txtTJ004 = AddField(d, "TJ004", QStringLiteral("原委外进货单序号"), 591, 4, 46);
    // TI018 may be missing from the receipt statement; SlipDBText then prints it empty instead of
    // failing.
    txtTI018 = AddField(d, "TI018", QStringLiteral("验收日期"), 472, 19, 89);
    txtTJ007 = AddField(d, "TJ007", QStringLiteral("备注"), 472, 33, 239);
    txtTI049 = ParkField(d, "TI049", QStringLiteral("包装单位"));
    txtTJ008 = ParkField(d, "TJ008", QStringLiteral("验退包装数量"), 65, kRight);
    txtTI016 = ParkField(d, "TI016", QStringLiteral("进货包装数量"), 65, kRight);
    txtTH003 = ParkField(d, "TH003", QStringLiteral("委外进货日期"));
    // The hyphens come after the slip number's parts, so that their handlers have decided
    // them for the record by the time they print.
    lblHyphen1 = AddHyphen(d, "lblHyphen1", 499);
    lblHyphen2 = AddHyphen(d, "lblHyphen2", 581);

    txtTJ003->onPrint = [this](TQRPrintable* c, QString& t) { txtTJ003Print(c, t); };
    // One handler for the slip line and the parked packing fields; it tells them apart by the
    // control it is given.
    for (TVyQRDBText* text : {txtTJ004, txtTI049, txtTJ008, txtTI016})
        text->onPrint = [this](TQRPrintable* c, QString& t) { txtTJ004Print(c, t); };
    // The receipt date and arrival date share the date rewrite.
    for (TVyQRDBText* text : {txtTI018, txtTH003})
        text->onPrint = [this](TQRPrintable* c, QString& t) { txtTI018Print(c, t); };
}

void TfrmTarn52Fmt::buildSignOff()
{
    // Explicit names, since the default "txt" + field would repeat the header's txtCREATOR and
    // txtMF002.
    txtCreatorB = ParkField(GroupFooterChildBand, "CREATOR", QStringLiteral("录入者"), 65, Qt::AlignLeft | Qt::AlignTop,
                            QStringLiteral("txtCreatorB"));
    txtMF002B = ParkField(GroupFooterChildBand, "MF002", QStringLiteral("用户名称"), 65, Qt::AlignLeft | Qt::AlignTop,
                          QStringLiteral("txtMF002B"));
}

int TfrmTarn52Fmt::OpenReportData(const QString& sql)
{
    return FetchReportData(sql);
}

void TfrmTarn52Fmt::QRDetailBandBeforePrint(TQRBand* band, bool& printBand)
{
    // TI001 is the line key here; a blank one suppresses the line and grows the footer.
    if (slip::GrowFooterForEmptyLine(*this, QStringLiteral("TI001")))
        printBand = false;
    TfrmVRFormat::QRDetailBandBeforePrint(band, printBand);
}

void TfrmTarn52Fmt::txtTJ003Print(TQRPrintable*, QString& text)
{
    lblHyphen1->setCaption(slip::HyphenAfter(text));
}

// Also bound to the parked packing fields; only the slip number's own part decides its hyphen.
void TfrmTarn52Fmt::txtTJ004Print(TQRPrintable* control, QString& text)
{
    // Packing fields print their own text but leave lblHyphen2 as the slip line decided.
    if (control == txtTJ004)
        lblHyphen2->setCaption(slip::HyphenAfter(text));
}

void TfrmTarn52Fmt::txtTJ005Print(TQRPrintable*, QString& text)
{
    text = slip::PrintedSlipDate(text, *this);
}

void TfrmTarn52Fmt::txtTI018Print(TQRPrintable*, QString& text)
{
    // Serves both TI018 and TH003.
    text = slip::PrintedSlipDate(text, *this);
}
