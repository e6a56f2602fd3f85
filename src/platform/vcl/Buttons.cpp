/*
 * Handles button glyph strips and two button controls. A glyph strip is one pixmap holding up to
 * four images side by side. GlyphOfStrip cuts one image out, GreyedGlyph derives a disabled look,
 * and TButtonGlyph rebuilds the button's normal and disabled icon from its strip and count on
 * every change. TBitBtn passes on its modal result before running OnClick. TSpeedButton keeps
 * buttons with the same nonzero group index under the same parent exclusive, driven from its
 * clicked handler and SetDown.
 */
#include "platform/vcl/Buttons.h"

#include "platform/vcl/Form.h"

#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPainter>

QPixmap GreyedGlyph(const QPixmap& glyph)
{
    if (glyph.isNull())
        return {};
    QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            // Lighten towards white so the disabled image reads as inactive.
            const int light = 128 + grey / 2;
            // Example: grey 0 gives 128 and grey 255 gives 255, so every pixel lands in the upper
            // half; alpha is kept so transparent edges stay transparent.
            line[x] = qRgba(light, light, light, qAlpha(line[x]));
        }
    }
    return QPixmap::fromImage(image);
}

QPixmap GlyphOfStrip(const QPixmap& strip, int count, int index)
{
    if (strip.isNull() || count <= 1)
        return strip;
    // Integer division: a 50-pixel strip of 3 glyphs gives 16-pixel glyphs and leaves the last 2
    // columns unused.
    const int w = strip.width() / count;
    if (w <= 0 || index < 0 || index >= count)
        return {};
    return strip.copy(index * w, 0, w, strip.height());
}

QPixmap WithDisabledGlyph(const QPixmap& glyph, int numGlyphs)
{
    // Only single-glyph strips gain a disabled image; the result holds two glyphs, the original on
    // the left and its greyed copy on the right.
    if (glyph.isNull() || numGlyphs != 1)
        return glyph;
    QPixmap strip(glyph.width() * 2, glyph.height());
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.drawPixmap(0, 0, glyph);
    p.drawPixmap(glyph.width(), 0, GreyedGlyph(glyph));
    return strip;
}

namespace {

QIcon iconOfStrip(const QPixmap& glyph, int numGlyphs)
{
    QIcon icon;
    if (glyph.isNull())
        return icon;
    const QPixmap normal = GlyphOfStrip(glyph, numGlyphs, 0);
    icon.addPixmap(normal, QIcon::Normal);
    // A second glyph, when present, is the disabled image; otherwise one is greyed from the first.
    icon.addPixmap(numGlyphs >= 2 ? GlyphOfStrip(glyph, numGlyphs, 1) : GreyedGlyph(normal),
                   QIcon::Disabled);
    return icon;
}

} // namespace

void TButtonGlyph::SetStrip(const QPixmap& strip)
{
    strip_ = strip;
    apply();
}

void TButtonGlyph::SetCount(int count)
{
    // Clamped to 1..4, so a zero or negative count acts as one glyph.
    count_ = qBound(1, count, 4);
    apply();
}

void TButtonGlyph::AddDisabled()
{
    if (count_ != 1 || strip_.isNull())
        return;
    strip_ = WithDisabledGlyph(strip_, 1);
    // SetCount also reapplies the icon for the widened strip.
    SetCount(2);
}

void TButtonGlyph::apply()
{
    const QIcon icon = iconOfStrip(strip_, count_);
    button_->setIcon(icon);
    if (!icon.isNull())
        button_->setIconSize(GlyphOfStrip(strip_, count_, 0).size());
}

TBitBtn::TBitBtn(TComponent* owner, QWidget* parent) : TWidgetControl<QPushButton>(owner, parent)
{
    resize(75, 25);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        // The modal result is passed on before OnClick runs.
        PassModalResult(this, modalResult_);
        OnClick(this);
    });
}

TSpeedButton::TSpeedButton(TComponent* owner, QWidget* parent)
    : TWidgetControl<QToolButton>(owner, parent)
{
    resize(23, 22);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    connect(this, &QToolButton::clicked, this, [this] {
        // A checkable button has already toggled when clicked fires, so pressed sees the new
        // state.
        pressed();
        OnClick(this);
    });
}

void TSpeedButton::SetCaption(const QString& caption)
{
    setText(caption);
    setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
}

void TSpeedButton::SetGroupIndex(int index)
{
    groupIndex_ = index;
    // Group index 0 makes the button ungrouped and not checkable.
    setCheckable(index != 0);
}

void TSpeedButton::SetDown(bool down)
{
    if (groupIndex_ == 0)
        return;
    setChecked(down);
    if (down)
        pressed();
}

void TSpeedButton::pressed()
{
    if (groupIndex_ == 0 || !parentWidget())
        return;
    // The last button of a group stays down unless the group allows all up.
    if (!isChecked() && !allowAllUp_) {
        bool otherDown = false;
        for (auto* b : parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly))
            otherDown |= b != this && b->groupIndex_ == groupIndex_ && b->isChecked();
        if (!otherDown)
            setChecked(true);
    }
    if (!isChecked())
        return;
    // Only direct children of the same parent with the same group index are released.
    for (auto* b : parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly))
        if (b != this && b->groupIndex_ == groupIndex_)
            b->setChecked(false);
}
