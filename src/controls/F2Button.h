#pragma once
// TF2Button: a flat square pick button serving one control (an edit or a list). With automatic
// alignment it is as high as that control and sits Gap pixels to its right, following it when
// the control moves or resizes. A click gives the control the focus and, when it took it, sends
// the pick request to the control's form. One control can have only one TF2Button.

#include "platform/vcl/Buttons.h"

#include <stdexcept>

class EF2ButtonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TF2Button : public TSpeedButton {
    Q_OBJECT
    Q_PROPERTY(QWidget* Control READ Control WRITE SetControl)
    Q_PROPERTY(bool AutoAlign READ AutoAlign WRITE SetAutoAlign)
    Q_PROPERTY(int Gap READ Gap WRITE SetGap)
    Q_PROPERTY(int GlyphIndex READ GlyphIndex WRITE SetGlyphIndex)

public:
    explicit TF2Button(TComponent* owner, QWidget* parent = nullptr);
    ~TF2Button() override;

    QWidget* Control() const { return control_; }
    // Raises EF2ButtonError "不能同时有两个 F2Button 指到同一个 Edit." when another TF2Button
    // already serves the control.
    void SetControl(QWidget* control);
    bool AutoAlign() const { return autoAlign_; }
    void SetAutoAlign(bool on);
    int Gap() const { return gap_; }
    void SetGap(int gap);
    int GlyphIndex() const { return glyphIndex_; }
    // The glyph from the client's shared image list (image 0 for a number it does not hold).
    void SetGlyphIndex(int index);
    // Re-places the button beside its control.
    void Align();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clicked();

    QPointer<QWidget> control_;
    bool autoAlign_ = true;
    int gap_ = 2;
    int glyphIndex_ = 8;
};
