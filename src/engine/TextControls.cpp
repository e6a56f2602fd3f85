#include "engine/TextControls.h"

#include <cmath>
#include <stdexcept>
#include <QFontMetricsF>

#include "engine/DataSetLike.h"
#include "engine/PageContent.h"

TQRCustomText::TQRCustomText(QObject* parent) : TQRPrintable(parent)
{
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
    item.text = text;
    item.font = font_;
    item.alignment = alignment_;
    item.wordWrap = wordWrap_;
    item.background = background().isValid() ? background().rgba() : 0;
    double w = width();
    double h = height();
    const QFontMetricsF fm(fontAt96Dpi(font_));
    if (autoSize_ && !wordWrap_)
        w = std::max(w, std::ceil(fm.horizontalAdvance(text)));
    if (wordWrap_ && autoStretch_) {
        const QRectF need = fm.boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap | alignment_, text);
        h = std::max(h, std::ceil(need.height()));
    }
    item.rect = QRectF(left(), top(), w, h);
    out.push_back(std::move(item));
}

QString TQRDBText::printText(TPrintContext& context)
{
    TDataSetLike* ds = context.dataSet(dataSet_);
    if (!ds && dataSet_.isEmpty())
        return {};  // a report without a dataset prints its data texts empty
    if (!ds)
        throw std::runtime_error(objectName().toStdString() + ": no dataset '" + dataSet_.toStdString() + "'");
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

