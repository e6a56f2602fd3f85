/*
 * Turns a text control into one text page item for the print run. Each subclass supplies its text
 * through printText, the on-print hook may then rewrite it, and prepareItems copies the font,
 * alignment, wrap and background into the item before sizing its rectangle. Auto size only widens
 * a control whose text does not wrap, and stretch only grows the height of a wrapping one.
 * measureBottom applies the same stretch rule so that a band can learn its height before it is
 * placed.
 */
#include "engine/TextControls.h"

#include <cmath>
#include <stdexcept>
#include <QFontMetricsF>

#include "engine/DataSetLike.h"
#include "engine/PageContent.h"

TQRCustomText::TQRCustomText(QObject* parent) : TQRPrintable(parent)
{
    // Every text control starts in this family at 9 points until the design sets its own font.
    font_.setFamily(QStringLiteral("宋体"));
    font_.setPointSizeF(9);
}

void TQRCustomText::prepareItems(TPrintContext& context, std::vector<TPageItem>& out)
{
    QString text = printText(context);
    if (onPrint)
        onPrint(this, text);

    TPageItem item;
    item.kind = TPageItem::Text;
    item.font = font_;
    item.alignment = alignment_;
    item.wordWrap = wordWrap_;
    item.stretches = stretches();
    // An unset background becomes 0, an rgba value with zero alpha.
    item.background = background().isValid() ? background().rgba() : 0;
    double w = width();
    double h = height();
    // Font metrics cost more than the rest of the item: only sizing needs them.
    if (autoSize_ && !wordWrap_)
        w = std::max(w, std::ceil(QFontMetricsF(fontAt96Dpi(font_)).horizontalAdvance(text)));
    if (item.stretches)
        h = std::max(h, stretchedHeight(text));
    item.rect = QRectF(left(), top(), w, h);
    item.text = std::move(text);
    out.push_back(std::move(item));
}

double TQRCustomText::measureBottom(TPrintContext& context)
{
    // Sizes from printText alone, since the on-print hook does not run here; the result never
    // falls below the designed height.
    const double h = stretches() ? std::max<double>(height(), stretchedHeight(printText(context))) : height();
    return top() + h;
}

double TQRCustomText::stretchedHeight(const QString& text) const
{
    const QFontMetricsF fm(fontAt96Dpi(font_));
    // The 1e6 height leaves the wrap effectively unbounded, so the bounding height is what the
    // text needs at the control's width, rounded up.
    return std::ceil(fm.boundingRect(QRectF(0, 0, width(), 1e6), Qt::TextWordWrap | alignment_, text).height());
}

QString TQRDBText::printText(TPrintContext& context)
{
    TDataSetLike* ds = context.dataSet(dataSet_);
    // An unknown name throws only when a name was given at all.
    if (!ds && dataSet_.isEmpty())
        return {};  // a report without a dataset prints its data texts empty
    if (!ds)
        throw std::runtime_error(objectName().toStdString() + ": no dataset '" + dataSet_.toStdString() + "'");
    // An empty field name, a closed dataset or one with no records all print as an empty text
    // rather than failing.
    if (dataField_.isEmpty() || !ds->isActive() || ds->recordCount() == 0)
        return {};
    return QString::fromStdString(ds->fieldText(dataField_.toStdString()));
}

TQRMemo::TQRMemo(QObject* parent) : TQRCustomText(parent)
{
    setWordWrap(true);
}

QString TQRExpr::printText(TPrintContext& context)
{
    return context.evaluate(expression_);
}

