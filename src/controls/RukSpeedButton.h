#pragma once
// TRukSpeedButton: a flat speed button whose glyph and hint come from the client's shared image
// list by number (image 0 and its hint for a number the list does not hold). A hint set by hand
// wins over the list's hint.

#include "platform/vcl/Buttons.h"

class TRukSpeedButton : public TSpeedButton {
    Q_OBJECT
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)

public:
    explicit TRukSpeedButton(TComponent* owner, QWidget* parent = nullptr);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);

private:
    int imageIndex_ = 0;
    QString listHint_;
};
