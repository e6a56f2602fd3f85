#pragma once
// Buttons with glyphs: the bitmap button and the flat speed button. A single glyph gets a
// generated greyed image for the disabled state; a glyph strip of NumGlyphs images gives the
// normal image first and the disabled image second.

#include "platform/vcl/Control.h"

#include <QPixmap>
#include <QPushButton>
#include <QToolButton>

// The disabled look of a glyph: grey levels, lightened, with the transparency kept.
QPixmap GreyedGlyph(const QPixmap& glyph);
// Image i of a strip of count images of equal width.
QPixmap GlyphOfStrip(const QPixmap& strip, int count, int index);
// A single glyph followed by its greyed image: the two-image strip of a button that shows a
// disabled state. A strip of several images is returned as it is.
QPixmap WithDisabledGlyph(const QPixmap& glyph, int numGlyphs);

class QAbstractButton;

// The glyph of a bitmap or speed button: a strip of NumGlyphs images (1 to 4), shown on its
// button as an icon of the first image, with the second, or else a greyed first, when disabled.
class TButtonGlyph {
public:
    explicit TButtonGlyph(QAbstractButton* button) : button_(button) {}
    const QPixmap& Strip() const { return strip_; }
    void SetStrip(const QPixmap& strip);
    int Count() const { return count_; }
    void SetCount(int count);
    // Appends the greyed image to a single glyph and sets the count to 2.
    void AddDisabled();

private:
    void apply();

    QAbstractButton* button_;
    QPixmap strip_;
    int count_ = 1;
};

class TBitBtn : public TWidgetControl<QPushButton> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)

public:
    explicit TBitBtn(TComponent* owner, QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QPixmap Glyph() const { return glyph_.Strip(); }
    void SetGlyph(const QPixmap& glyph) { glyph_.SetStrip(glyph); }
    int NumGlyphs() const { return glyph_.Count(); }
    void SetNumGlyphs(int count) { glyph_.SetCount(count); }
    // Appends the greyed image to a single glyph and sets NumGlyphs to 2.
    void AddDisabledGlyph() { glyph_.AddDisabled(); }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    void Click() { click(); }

protected:
    bool clickFromMouse() const override { return false; }

private:
    TButtonGlyph glyph_{this};
    int modalResult_ = mrNone;
};

class TSpeedButton : public TWidgetControl<QToolButton> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE SetGlyph)
    Q_PROPERTY(int NumGlyphs READ NumGlyphs WRITE SetNumGlyphs)
    Q_PROPERTY(bool Flat READ Flat WRITE SetFlat)
    Q_PROPERTY(int GroupIndex READ GroupIndex WRITE SetGroupIndex)
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
    Q_PROPERTY(bool AllowAllUp READ AllowAllUp WRITE SetAllowAllUp)

public:
    explicit TSpeedButton(TComponent* owner, QWidget* parent = nullptr);
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption);
    QPixmap Glyph() const { return glyph_.Strip(); }
    void SetGlyph(const QPixmap& glyph) { glyph_.SetStrip(glyph); }
    int NumGlyphs() const { return glyph_.Count(); }
    void SetNumGlyphs(int count) { glyph_.SetCount(count); }
    // Appends the greyed image to a single glyph and sets NumGlyphs to 2.
    void AddDisabledGlyph() { glyph_.AddDisabled(); }
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool flat) { setAutoRaise(flat); }
    // Buttons of one parent with the same non-zero group index work as radio buttons.
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int index);
    bool Down() const { return isChecked(); }
    void SetDown(bool down);
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool on) { allowAllUp_ = on; }
    void Click() { click(); }

protected:
    bool clickFromMouse() const override { return false; }

private:
    void pressed();

    TButtonGlyph glyph_{this};
    int groupIndex_ = 0;
    bool allowAllUp_ = false;
};
