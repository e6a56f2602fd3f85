#pragma once
// What the client's check box and radio button share: they paint their mark from a bitmap for
// each state (greyed when disabled) at the left, with the caption beside it.

#include <QPixmap>
#include <QSize>

class QAbstractButton;
class QPainter;

// The bitmap for the button's state: checked or unchecked, greyed when the button is disabled.
QPixmap StateGlyph(const QAbstractButton& button, const QPixmap& checked, const QPixmap& unchecked);
// Room for a mark of the size box and the button's caption beside it.
QSize StateGlyphSizeHint(const QAbstractButton& button, QSize box);
// Draws glyph vertically centred at the left edge and the caption after it, in the colour of the
// button's enabled state.
void PaintStateGlyph(QAbstractButton& button, QPainter& painter, const QPixmap& glyph);
