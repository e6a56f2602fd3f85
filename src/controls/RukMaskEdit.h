#pragma once
// TRukMaskEdit: a masked edit that stays silent while its mask is reloaded, so that changing the
// mask (as a date field does on entry) fires no OnChange.

#include "platform/vcl/Mask.h"

class TRukMaskEdit : public TMaskEdit {
    Q_OBJECT

public:
    explicit TRukMaskEdit(TComponent* owner, QWidget* parent = nullptr);
    void SetEditMask(const QString& mask) override;
};
