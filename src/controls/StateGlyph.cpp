/*
 * Picks, sizes and paints the bitmap mark and caption that the client's check box and radio button
 * share.
 */
#include "controls/StateGlyph.h"

#include "platform/vcl/Buttons.h"

#include <QAbstractButton>
#include <QPainter>

QPixmap StateGlyph(const QAbstractButton& button, const QPixmap& checked, const QPixmap& unchecked)
{
    const QPixmap& glyph = button.isChecked() ? checked : unchecked;
    return button.isEnabled() ? glyph : GreyedGlyph(glyph);
}

QSize StateGlyphSizeHint(const QAbstractButton& button, QSize box)
{
    const QFontMetrics fm = button.fontMetrics();
    // The width is the mark, a 6-pixel gap and the caption. The height is the taller of mark and
    // text line plus 2, so a 13x13 box with a 40-pixel caption and a 16-pixel line gives 59x18.
    return {box.width() + 6 + fm.horizontalAdvance(button.text()),
            qMax(box.height(), fm.height()) + 2};
}

void PaintStateGlyph(QAbstractButton& button, QPainter& painter, const QPixmap& glyph)
{
    painter.drawPixmap(0, (button.height() - glyph.height()) / 2, glyph);
    painter.setPen(button.palette().color(
        button.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(button.rect().adjusted(glyph.width() + 4, 0, 0, 0),
                     Qt::AlignVCenter | Qt::AlignLeft, button.text());
}
