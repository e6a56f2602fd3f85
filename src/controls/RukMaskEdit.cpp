/*
 * Saves and restores the previous flag rather than clearing it, so a mask reload nested in another
 * silent change stays silent.
 */
#include "controls/RukMaskEdit.h"

TRukMaskEdit::TRukMaskEdit(TComponent* owner, QWidget* parent) : TMaskEdit(owner, parent)
{
    resize(width(), 24);
}

void TRukMaskEdit::SetEditMask(const QString& mask)
{
    const bool was = changeSuppressed_;
    changeSuppressed_ = true;
    TMaskEdit::SetEditMask(mask);
    changeSuppressed_ = was;
}
