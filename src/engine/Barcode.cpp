/*
 * Turns a barcode control's sample text, or its data field's value on the current record, into
 * page items: bars drawn by libzint and an optional caption. Each of our type codes maps through a
 * table to a libzint symbology and an alphabet. Characters outside the alphabet go through the
 * invalid-character hook, or are dropped and reported to the print context. The bars are scaled
 * from zint's vector output into the control's rectangle, leaving room above or below them for the
 * caption.
 */
#include "engine/Barcode.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <QFontMetrics>
#include <stdexcept>
#include <zint.h>

#include "engine/DataSetLike.h"
#include "engine/PageContent.h"

namespace {

struct TypeInfo {
    int code;
    int symbology;
    const char* name;
    const char* alphabet;  // null: any printable ASCII
};

constexpr TypeInfo kTypes[] = {
    {0, BARCODE_CODE128, "Code 128", nullptr},
    {1, BARCODE_CODE39, "Code 39", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%"},
    {2, BARCODE_CODE93, "Code 93", nullptr},
    {3, BARCODE_CODABAR, "Codabar", "0123456789-$:/.+ABCD"},
    {7, BARCODE_C25INTER, "Interleaved 2 of 5", "0123456789"},
    {12, BARCODE_EANX, "EAN", "0123456789"},
    {13, BARCODE_UPCA, "UPC-A", "0123456789"},
    {22, BARCODE_ITF14, "ITF-14", "0123456789"},
    {30, BARCODE_QRCODE, "QR Code", ""},
};

// Linear lookup by our code; a code missing from the table yields the first entry, so code 5
// prints as Code 128.
const TypeInfo& typeOf(int code)
{
    for (const TypeInfo& t : kTypes)
        if (t.code == code)
            return t;
    return kTypes[0];
}

// A null alphabet allows ASCII 32 to 126, an empty one allows any character, and otherwise the
// character must be ASCII and listed; 'a' fails for Code 39, whose list holds only capitals.
bool encodable(const TypeInfo& type, QChar c)
{
    if (!type.alphabet)
        return c.unicode() >= 32 && c.unicode() < 127;
    if (!*type.alphabet)
        return true;  // QR Code takes any text
    return c.unicode() < 128 && std::strchr(type.alphabet, char(c.unicode())) != nullptr;
}

// Lets unique_ptr hand the zint symbol back to libzint on every return from prepareItems.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

TVyQRDBBarcode::TVyQRDBBarcode(QObject* parent) : TQRPrintable(parent)
{
    setHeight(105);
    font_.setPointSizeF(8);
}

QString TVyQRDBBarcode::encodableText(const QString& text, QString* dropped)
{
    const TypeInfo& type = typeOf(barcodeType_);
    QString result;
    // With a hook set, dropped is not filled, so replaced characters are never reported; an empty
    // replacement simply removes the character.
    for (const QChar c : text) {
        if (encodable(type, c)) {
            result += c;
            continue;
        }
        QString replacement;
        if (onInvalidChar)
            onInvalidChar(this, replacement);
        else if (dropped)
            *dropped += c;
        result += replacement;
    }
    return result;
}

void TVyQRDBBarcode::prepareItems(TPrintContext& context, std::vector<TPageItem>& out)
{
    QString value = text_;
    if (!dataField_.isEmpty()) {
        TDataSetLike* ds = context.dataSet(dataSource_);
        // A bound field whose dataset is not found stops the print with an exception naming the
        // control.
        if (!ds)
            throw std::runtime_error(objectName().toStdString() + ": no dataset '" + dataSource_.toStdString() + "'");
        // An empty dataset gives empty text, which then skips encoding.
        value = ds->recordCount() > 0 ? QString::fromStdString(ds->fieldText(dataField_.toStdString())) : QString();
    }
    QString dropped;
    const QString data = encodableText(value, &dropped);
    const TypeInfo& type = typeOf(barcodeType_);
    if (!dropped.isEmpty())
        context.reportProblem(QStringLiteral("%1: '%2' cannot be encoded in %3 and is left out of '%4'")
                                  .arg(objectName(), dropped, QString::fromLatin1(type.name), value));

    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    symbol->symbology = type.symbology;
    symbol->show_hrt = 0;  // the text is drawn by the engine in the control's font
    symbol->input_mode = UNICODE_MODE;
    const QByteArray utf8 = data.toUtf8();
    // Empty data is never passed to zint: it takes an error code, so no bars are made and no
    // problem is reported.
    const int rc = data.isEmpty() ? ZINT_ERROR_INVALID_DATA
                                  : ZBarcode_Encode_and_Buffer_Vector(symbol.get(),
                                                                      reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                                      utf8.size(), 0);
    if (rc >= ZINT_ERROR && !data.isEmpty())
        context.reportProblem(QStringLiteral("%1: %2 '%3' cannot be printed: %4")
                                  .arg(objectName(), QString::fromLatin1(type.name), data,
                                       QString::fromLatin1(symbol->errtxt)));
    // Positions 0 to 2 are above; any larger value counts as below.
    const bool textAbove = textPosition_ <= 2;
    // The caption's height comes from the font at 96 dpi; with the caption hidden it is zero and
    // the bars take the whole height.
    const int textHeight = textShow_ ? QFontMetrics(fontAt96Dpi(font_)).height() : 0;
    TPageItem bars;
    bars.kind = TPageItem::Bars;
    double w = this->width();
    if (rc < ZINT_ERROR && symbol->vector) {
        const zint_vector* v = symbol->vector;
        if (autoWidth_)
            w = v->width;  // one vector unit per dot keeps every module a whole dot wide
        const double barTop = top() + (textAbove ? textHeight : 0);
        // At least one dot tall even when the caption is taller than the control.
        const double barHeight = std::max(1, height() - textHeight);
        // Scale factors map zint vector units to dots: a symbol 100 units wide in a 200-dot
        // control gives sx 2, so every module is two dots wide.
        const double sx = w / v->width, sy = barHeight / v->height;
        for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
            bars.graphics().bars.emplace_back(left() + r->x * sx, barTop + r->y * sy, r->width * sx, r->height * sy);
        bars.rect = QRectF(left(), barTop, w, barHeight);
        out.push_back(std::move(bars));
    }
    if (textShow_) {
        TPageItem caption;
        caption.kind = TPageItem::Text;
        caption.text = data;  // the text the bars encode
        caption.font = font_;
        static constexpr int horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
        // The position modulo 3 picks left, centre or right: BelowRight (5) gives 5 % 3 = 2,
        // AlignRight.
        caption.alignment = horizontal[std::clamp(textPosition_ % 3, 0, 2)] | Qt::AlignVCenter;
        // The caption uses w, so with auto width it spans exactly the bars.
        caption.rect = QRectF(left(), textAbove ? top() : top() + height() - textHeight, w, textHeight);
        out.push_back(std::move(caption));
    }
}
