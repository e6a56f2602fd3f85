/*
 * Holds a control's font settings and emits changed only when a setter alters a value. Sizes are
 * kept in points, and pixel heights are converted at 96 pixels per inch.
 */
#include "platform/vcl/Font.h"

#include <cmath>

TFont::TFont(QObject* parent) : QObject(parent) {}

void TFont::SetName(const QString& name)
{
    if (name == name_)
        return;
    name_ = name;
    Q_EMIT changed();
}

void TFont::SetSize(int points)
{
    // A negative size is a height in pixels.
    if (points < 0) {
        SetHeight(points);
        return;
    }
    if (points == size_)
        return;
    size_ = points;
    Q_EMIT changed();
}

int TFont::Height() const
{
    // Size 9 gives 9 × 96 / 72 = 12 pixels, answered as -12.
    return -int(std::lround(size_ * double(PixelsPerInch) / 72.0));
}

void TFont::SetHeight(int height)
{
    // The sign is dropped, so -16 and 16 both give 16 × 72 / 96 = 12 points.
    const int pixels = height < 0 ? -height : height;
    SetSize(int(std::lround(pixels * 72.0 / PixelsPerInch)));
}

void TFont::SetStyle(TFontStyles style)
{
    if (style == style_)
        return;
    style_ = style;
    Q_EMIT changed();
}

void TFont::SetCharset(int charset)
{
    if (charset == charset_)
        return;
    charset_ = charset;
    Q_EMIT changed();
}

void TFont::SetColor(TColor color)
{
    if (color == color_)
        return;
    color_ = color;
    Q_EMIT changed();
}

void TFont::Assign(const TFont& other)
{
    name_ = other.name_;
    size_ = other.size_;
    style_ = other.style_;
    charset_ = other.charset_;
    color_ = other.color_;
    // Emits changed even when every field already matched.
    Q_EMIT changed();
}

QFont TFont::toQFont(const QFont& base) const
{
    QFont f = base;
    f.setFamilies({name_});
    // A size of 0 becomes 9 points in the QFont; the style flags replace whatever the base font
    // had.
    f.setPointSize(size_ > 0 ? size_ : 9);
    f.setBold(style_.testFlag(fsBold));
    f.setItalic(style_.testFlag(fsItalic));
    f.setUnderline(style_.testFlag(fsUnderline));
    f.setStrikeOut(style_.testFlag(fsStrikeOut));
    return f;
}
