#pragma once
// TBitCheckBox: a check box whose box is painted from two bitmaps (checked and unchecked; the
// disabled look is their greyed form). TRukCheckBox is the client's variant used by the range
// condition panel.

#include "platform/vcl/StdCtrls.h"

#include <QPixmap>

class TBitCheckBox : public TCheckBox {
    Q_OBJECT
    Q_PROPERTY(QPixmap GlyphChecked READ GlyphChecked WRITE SetGlyphChecked)
    Q_PROPERTY(QPixmap GlyphUnchecked READ GlyphUnchecked WRITE SetGlyphUnchecked)

public:
    explicit TBitCheckBox(TComponent* owner, QWidget* parent = nullptr);
    QPixmap GlyphChecked() const { return checked_; }
    void SetGlyphChecked(const QPixmap& glyph);
    QPixmap GlyphUnchecked() const { return unchecked_; }
    void SetGlyphUnchecked(const QPixmap& glyph);
    // The bitmap drawn for the current state.
    QPixmap CurrentGlyph() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QPixmap checked_;
    QPixmap unchecked_;
};

class TRukCheckBox : public TBitCheckBox {
    Q_OBJECT

public:
    explicit TRukCheckBox(TComponent* owner, QWidget* parent = nullptr);
};
