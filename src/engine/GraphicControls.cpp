/*
 * Turns picture and shape controls into page items placed at their band-relative rectangles, one
 * item per control for the current record, with the drawing data kept in the item's TPageGraphic.
 */
#include "engine/GraphicControls.h"

#include "engine/PageContent.h"

void TQRImage::prepareItems(TPrintContext&, std::vector<TPageItem>& out)
{
    TPageItem item;
    item.kind = TPageItem::Image;
    item.graphics().image = picture_;
    item.graphics().stretchImage = stretch_;
    item.rect = QRectF(QPointF(left(), top()), printedSize());
    out.push_back(std::move(item));
}

double TQRImage::measureBottom(TPrintContext&)
{
    return top() + printedSize().height();
}

QSizeF TQRImage::printedSize() const
{
    // Only an unstretched picture that is set takes its own pixel size; the control's width and
    // height are used otherwise, so measureBottom lets an auto-sized picture stretch its band.
    if (autoSize_ && !stretch_ && !picture_.isNull())
        return picture_.size();
    return QSizeF(width(), height());
}

void TQRShape::prepareItems(TPrintContext&, std::vector<TPageItem>& out)
{
    TPageItem item;
    item.kind = TPageItem::Shape;
    TPageGraphic& g = item.graphics();
    g.shape = shape_;
    g.pen = QPen(Qt::black, penWidth_);
    // The default colour is invalid, so a shape stays unfilled until a brush colour is set.
    g.brush = brushColor_.isValid() ? QBrush(brushColor_) : QBrush(Qt::NoBrush);
    item.rect = QRectF(left(), top(), width(), height());
    out.push_back(std::move(item));
}
