#include "engine/PageContent.h"

#include <algorithm>
#include <QPainter>
#include <QTextOption>

#include "engine/GraphicControls.h"

QFont fontAt96Dpi(const QFont& font)
{
    // Pixel sizes follow the painter's scale on every device, including picture playback on a
    // printer; point sizes would be resolved again at the device's resolution.
    if (font.pixelSize() > 0)
        return font;
    QFont f(font);
    f.setPixelSize(std::max(1, qRound(font.pointSizeF() * 96.0 / 72.0)));
    return f;
}

TPageGraphic& TPageItem::graphics()
{
    if (!graphic)
        graphic = std::make_shared<TPageGraphic>();
    return *graphic;
}

namespace {

// What the painter was last set to by a text, so that runs of texts in one font and colour
// set them once.
struct TextPen {
    const QFont* font = nullptr;
    QRgb color = 0;
    bool colorSet = false;
};

void drawText(const TPageItem& item, QPainter& painter, TextPen& pen)
{
    if (qAlpha(item.background) != 0)
        painter.fillRect(item.rect, QColor::fromRgba(item.background));
    if (!pen.font || *pen.font != item.font) {
        painter.setFont(fontAt96Dpi(item.font));
        pen.font = &item.font;
    }
    if (!pen.colorSet || pen.color != item.color) {
        painter.setPen(QColor::fromRgba(item.color));
        pen.color = item.color;
        pen.colorSet = true;
    }
    int flags = item.alignment ? item.alignment : int(Qt::AlignLeft | Qt::AlignTop);
    if (item.wordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(item.rect, flags, item.text);
}

void drawShape(const TPageItem& item, QPainter& painter)
{
    if (!item.graphic)
        return;
    painter.setPen(item.graphic->pen);
    painter.setBrush(item.graphic->brush);
    const QRectF& r = item.rect;
    switch (item.graphic->shape) {
    case TQRShape::Circle: painter.drawEllipse(r); break;
    case TQRShape::HorLine: painter.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y())); break;
    case TQRShape::VertLine: painter.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom())); break;
    case TQRShape::RoundRect: painter.drawRoundedRect(r, 8, 8); break;
    default: painter.drawRect(r); break;
    }
    painter.setBrush(Qt::NoBrush);
}

void drawImage(const TPageItem& item, QPainter& painter)
{
    if (!item.graphic || item.graphic->image.isNull())
        return;
    const QImage& image = item.graphic->image;
    if (item.graphic->stretchImage) {
        painter.drawImage(item.rect, image);
        return;
    }
    // Unstretched pictures keep their 96-dpi size and are clipped to the control.
    painter.save();
    painter.setClipRect(item.rect);
    painter.drawImage(item.rect.topLeft(), image);
    painter.restore();
}

void drawBackground(const TPageItem& item, QPainter& painter)
{
    if (!item.graphic || !item.graphic->drawing)
        return;
    painter.save();
    painter.setClipRect(item.rect);
    item.graphic->drawing->draw(painter, item.rect);
    painter.restore();
}

}  // namespace

void drawPageContent(const TPageContent& page, QPainter& painter)
{
    TextPen pen;
    for (const TPageItem& item : page.items) {
        switch (item.kind) {
        case TPageItem::Text: drawText(item, painter, pen); break;
        case TPageItem::Image: drawImage(item, painter); break;
        case TPageItem::Shape:
            drawShape(item, painter);
            pen = TextPen();  // the shape set its own pen
            break;
        case TPageItem::Bars:
            if (item.graphic)
                for (const QRectF& b : item.graphic->bars)
                    painter.fillRect(b, QColor::fromRgba(item.color));
            break;
        case TPageItem::Background:
            drawBackground(item, painter);
            pen = TextPen();  // the drawing may have changed font and pen
            break;
        }
    }
}
