#pragma once
// The client's spin edit and radio button. TRukSpinEdit selects its whole text when entered, so a
// typed number replaces the old one. TRukRadioButton paints its mark from two bitmaps (chosen and
// not chosen; greyed when disabled), like TBitCheckBox.

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <QPixmap>

class TRukSpinEdit : public TSpinEdit {
    Q_OBJECT

public:
    explicit TRukSpinEdit(TComponent* owner, QWidget* parent = nullptr);
    void DoEnter() override;
};

class TRukRadioButton : public TRadioButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap GlyphChecked READ GlyphChecked WRITE SetGlyphChecked)
    Q_PROPERTY(QPixmap GlyphUnchecked READ GlyphUnchecked WRITE SetGlyphUnchecked)

public:
    explicit TRukRadioButton(TComponent* owner, QWidget* parent = nullptr);
    QPixmap GlyphChecked() const { return checked_; }
    void SetGlyphChecked(const QPixmap& glyph);
    QPixmap GlyphUnchecked() const { return unchecked_; }
    void SetGlyphUnchecked(const QPixmap& glyph);
    QPixmap CurrentGlyph() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QPixmap checked_;
    QPixmap unchecked_;
};
