#include "controls/RukSpeedButton.h"

#include "controls/ClientImages.h"

TRukSpeedButton::TRukSpeedButton(TComponent* owner, QWidget* parent) : TSpeedButton(owner, parent)
{
    SetFlat(true);
    SetImageIndex(0);
}

void TRukSpeedButton::SetImageIndex(int index)
{
    imageIndex_ = index;
    SetGlyph(ClientGlyph(index));
    // Replace the hint only when it is still the one the list gave.
    if (Hint().isEmpty() || Hint() == listHint_) {
        listHint_ = ClientImageHint(index);
        SetHint(listHint_);
    }
}
