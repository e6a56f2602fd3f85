/*
 * A check box that paints its own box from two pixmaps. It defaults to drawn 13x13 pictures, and
 * each glyph setter triggers a repaint. Painting and sizing go through the StateGlyph helpers,
 * with a dotted focus frame added to the right of the glyph.
 */
#include "controls/BitCheckBox.h"

#include "controls/StateGlyph.h"

#include <QPainter>

namespace {

// A white square with a grey border, plus a tick drawn in black when checked.
QPixmap boxPicture(bool checked)
{
    QPixmap pm(13, 13);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(80, 80, 80));
    p.drawRect(0, 0, 12, 12);
    if (checked) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 0, 0), 2));
        p.drawPolyline(QPolygonF({QPointF(3, 6.5), QPointF(5.5, 9), QPointF(10, 3.5)}));
    }
    return pm;
}

} // namespace

TBitCheckBox::TBitCheckBox(TComponent* owner, QWidget* parent)
    : TCheckBox(owner, parent), checked_(boxPicture(true)), unchecked_(boxPicture(false))
{
}

void TBitCheckBox::SetGlyphChecked(const QPixmap& glyph)
{
    checked_ = glyph;
    update();
}

void TBitCheckBox::SetGlyphUnchecked(const QPixmap& glyph)
{
    unchecked_ = glyph;
    update();
}

QPixmap TBitCheckBox::CurrentGlyph() const
{
    return StateGlyph(*this, checked_, unchecked_);
}

QSize TBitCheckBox::sizeHint() const
{
    // Each dimension uses the larger of the two glyphs, so the size hint does not change between
    // states.
    return StateGlyphSizeHint(*this, checked_.size().expandedTo(unchecked_.size()));
}

void TBitCheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPixmap glyph = CurrentGlyph();
    PaintStateGlyph(*this, p, glyph);
    if (hasFocus()) {
        QPen pen(palette().color(QPalette::WindowText), 1, Qt::DotLine);
        p.setPen(pen);
        // The focus frame starts 2 pixels right of the glyph, enclosing the text area.
        p.drawRect(rect().adjusted(glyph.width() + 2, 0, -1, -1));
    }
}

// Any point in the widget toggles it, the caption included.
bool TBitCheckBox::hitButton(const QPoint& pos) const
{
    return rect().contains(pos);
}

TRukCheckBox::TRukCheckBox(TComponent* owner, QWidget* parent) : TBitCheckBox(owner, parent) {}
