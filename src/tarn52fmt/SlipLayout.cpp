/*
 * Builds the data texts, hyphen labels and page set-up that the two return-slip layouts share,
 * plus the per-record rules they apply to dates, hyphens and lines without a key. AddField creates
 * each text as a SlipDBText on a band, and ParkField places the same kind of text at kParkedLeft,
 * where its row comes from counting the band's parked texts, so the order of ParkField calls sets
 * their rows. SetUpPage reads the band heights at the moment it runs, so a layout calls it only
 * after sizing its bands. The layouts' print handlers call PrintedSlipDate, HyphenAfter and
 * GrowFooterForEmptyLine for each record.
 */
#include "tarn52fmt/SlipLayout.h"

#include <algorithm>
#include <memory>

#include "engine/Bands.h"
#include "engine/DataSetLike.h"
#include "engine/PageDescription.h"
#include "engine/QuickRep.h"
#include "engine/TextControls.h"
#include "engine/VyQRDBText.h"
#include "format/VRFormat.h"
#include "format/VoucherPaging.h"
#include "layout/TextRules.h"
#include "services/LibStrs.h"
#include "tarn52fmt/SlipDrawing.h"

namespace slip {

namespace {

// Left coordinate that marks a text as parked; parkedCount recognises parked texts by this exact
// value only, so a text moved in the designer stops counting.
constexpr int kParkedLeft = -4600;
// Also the row pitch of the stack that ParkField builds.
constexpr int kFieldHeight = 13;  // clear of the ruling between lines

// The slips' data texts. The receipt statement does not select every field the receipt layout
// shows (the receipt date TI018): such a field prints empty instead of failing the whole run.
// No class of its own in stored layouts: it is written and read as a TVyQRDBText.
class SlipDBText : public TVyQRDBText {
public:
    using TVyQRDBText::TVyQRDBText;
    // When the named data set is active but lacks the field, the text is empty; a missing or
    // inactive data set, or a present field, falls through to the base text.
    QString printText(TPrintContext& context) override
    {
        const TDataSetLike* data = context.dataSet(dataSetName());
        if (data && data->isActive() && !data->hasField(dataField().toStdString()))
            return {};
        return TVyQRDBText::printText(context);
    }
};

// Counts direct children that are data texts at kParkedLeft; labels and placed texts are not
// counted.
int parkedCount(const TQRBand* band)
{
    int n = 0;
    for (const QObject* child : band->children())
        if (const auto* text = qobject_cast<const TVyQRDBText*>(child); text && text->left() == kParkedLeft)
            ++n;
    return n;
}

// The detail lines the voucher form lets a page hold: the footer block's reckoning, capped by
// the room between header and sign-off band on the report page.
int linesOnAPage(const TfrmVRFormat& form)
{
    const TQuickRep& report = *form.QuickRep1;
    const TPageDescription& page = report.page();
    // Sheet length in dots, halved for HalfPage, less the top and bottom margins.
    double area = TPageDescription::tenthsToDots(report.sheetLength());
    if (report.pageStyle() == TQuickRep::HalfPage)
        area /= 2;
    area -= TPageDescription::tenthsToDots(page.stored(TPageDescription::TopMargin))
            + TPageDescription::tenthsToDots(page.stored(TPageDescription::BottomMargin));
    // What remains after the header group band and the sign-off child band.
    const double room = area - form.QRGroup->height() - form.GroupFooterChildBand->height();
    const int footer = form.QRGroupFooter->height();
    const int detail = form.QRDetailBand->height();
    // The smaller count wins, so the room on the page caps the footer's reckoning.
    return std::min(vyk::TVoucherPaging::LinesPerPage(footer, detail),
                    vyk::TVoucherPaging::LinesThatFit(room, footer, detail));
}

}  // namespace

TVyQRDBText* AddField(TQRBand* band, const QString& field, const QString& hint, int left, int top, int width,
                      int alignment, const QString& name)
{
    auto* text = new SlipDBText(band);
    // For example, field TJ001 with no name gives txtTJ001.
    text->setObjectName(name.isEmpty() ? QStringLiteral("txt") + field : name);
    text->setDataSetName(QStringLiteral("ClientDataSet1"));
    text->setDataField(field);
    text->setHint(hint);
    // Every field has height kFieldHeight; only left, top and width vary per call.
    text->setGeometry(left, top, width, kFieldHeight);
    text->setAlignment(alignment);
    text->setFont(QFont(QStringLiteral("宋体"), 9));
    text->setWordWrap(true);
    text->setAutoSize(false);
    text->setAutoStretch(false);
    text->setTransparent(false);
    return text;
}

TVyQRDBText* ParkField(TQRBand* band, const QString& field, const QString& hint, int width, int alignment,
                       const QString& name)
{
    // Rows at kFieldHeight, at least 1 so the modulo never divides by zero; a 48-high band gives 3
    // rows, so the fourth parked text wraps back to top 0.
    const int rows = std::max(1, band->height() / kFieldHeight);
    const int top = (parkedCount(band) % rows) * kFieldHeight;
    TVyQRDBText* text = AddField(band, field, hint, kParkedLeft, top, width, alignment, name);
    text->setEnabled(false);
    return text;
}

TQRLabel* AddHyphen(TQRBand* band, const char* name, int left)
{
    auto* label = new TQRLabel(band);
    label->setObjectName(QString::fromLatin1(name));
    label->setCaption(QStringLiteral("-"));
    label->setHint(QStringLiteral("-"));
    // Top 4 and kFieldHeight match the first row of the detail texts, so the hyphen lines up with
    // the slip number's parts.
    label->setGeometry(left, 4, 9, kFieldHeight);
    label->setFont(QFont(QStringLiteral("宋体"), 9));
    return label;
}

void SetUpPage(TfrmVRFormat& form, int pageStyle, TSlipDrawing (*drawing)(const TSlipFrame&))
{
    TQuickRep& report = *form.QuickRep1;
    report.setPaperSize(TPageDescription::Letter);
    report.setOrientation(TQuickRep::Portrait);
    // Margins are stored in tenths (tenthsToDots converts them), 100 on each side.
    for (int index : {TPageDescription::TopMargin, TPageDescription::BottomMargin, TPageDescription::LeftMargin,
                      TPageDescription::RightMargin})
        report.page().setStored(index, 100);
    report.setZoom(100);
    report.setPageStyle(pageStyle);
    // Page style and margins are set before the frame is built, because linesOnAPage halves the
    // sheet for HalfPage and subtracts these margins.
    const TPageDescription& page = report.page();
    // The engine places bands at the margins in whole dots; the drawing follows them.
    const TSlipFrame frame{double(TPageDescription::tenthsToDots(page.stored(TPageDescription::LeftMargin))),
                           double(TPageDescription::tenthsToDots(page.stored(TPageDescription::TopMargin))),
                           form.QRGroup->height(), form.QRDetailBand->height(), form.QRGroupFooter->height(),
                           linesOnAPage(form)};
    // The drawing function runs once with the frame; its result becomes the report's page
    // background.
    report.setPageBackground(std::make_shared<TSlipDrawing>(drawing(frame)));
}

QString PrintedSlipDate(const QString& text, const TfrmVRFormat& form)
{
    const TFormatOwnerSettings& owner = form.OwnerSettings();
    return QString::fromStdString(
        vyk::PrintedDate(text.toStdString(), owner.DateType, owner.DateFormat.toStdString()));
}

bool GrowFooterForEmptyLine(TfrmVRFormat& form, const QString& lineKeyField)
{
    // The key field's text in the current record; it counts as empty when only blanks remain after
    // trimming.
    const std::string key = form.QuickRep1->dataSet()->fieldText(lineKeyField.toStdString());
    if (!vyk::TrimBlanks(key).empty())
        return false;
    // Adds to the footer's current height, e.g. 528 + 48 = 576 in the full-page layout.
    form.QRGroupFooter->setHeight(form.QRGroupFooter->height() + form.QRDetailBand->height());
    return true;
}

QString HyphenAfter(const QString& printedPart)
{
    return printedPart.isEmpty() ? QString() : QStringLiteral("-");
}

}  // namespace slip
