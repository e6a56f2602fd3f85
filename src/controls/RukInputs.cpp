/*
 * Gives the radio button two default glyphs, drawn once at construction, which the shared
 * state-glyph helpers choose between and paint; replacing either glyph repaints. The spin edit
 * selects its text before the base entry handling runs.
 */
#include "controls/RukInputs.h"

#include "controls/StateGlyph.h"

#include <QPainter>

namespace {

QPixmap radioPicture(bool checked)
{
    // A 13×13 transparent pixmap with an outlined white circle, plus a 6 px dark dot for the
    // checked state; the 0.5 offsets centre the 1 px outline on pixels.
    QPixmap pm(13, 13);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
    if (checked) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 20));
        p.drawEllipse(QRectF(3.5, 3.5, 6, 6));
    }
    return pm;
}

} // namespace

TRukSpinEdit::TRukSpinEdit(TComponent* owner, QWidget* parent) : TSpinEdit(owner, parent) {}

void TRukSpinEdit::DoEnter()
{
    selectAll();
    TSpinEdit::DoEnter();
}

TRukRadioButton::TRukRadioButton(TComponent* owner, QWidget* parent)
    : TRadioButton(owner, parent), checked_(radioPicture(true)), unchecked_(radioPicture(false))
{
}

void TRukRadioButton::SetGlyphChecked(const QPixmap& glyph)
{
    checked_ = glyph;
    update();
}

void TRukRadioButton::SetGlyphUnchecked(const QPixmap& glyph)
{
    unchecked_ = glyph;
    update();
}

QPixmap TRukRadioButton::CurrentGlyph() const
{
    return StateGlyph(*this, checked_, unchecked_);
}

QSize TRukRadioButton::sizeHint() const
{
    // The size comes from the checked glyph alone.
    return StateGlyphSizeHint(*this, checked_.size());
}

void TRukRadioButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    PaintStateGlyph(*this, p, CurrentGlyph());
}

bool TRukRadioButton::hitButton(const QPoint& pos) const
{
    // The whole widget, caption included, reacts to clicks, not just the painted mark.
    return rect().contains(pos);
}
