#pragma once
// The rows in which the traditional-Chinese edition keeps a user-defined condition set: one
// [component name, value, style, flag] per option component, the value read by the control's
// kind (texts, stored dates and months, indexes, "Y"/"N", range texts "begin~end", list arrays,
// a grid's first column), and the same rows put back into the controls.

#include "platform/Variant.h"
#include "schemes/SchemeValues.h"

#include <QStringList>

namespace vyk {

// The row of each named component that exists, in order.
Variant UserDefRows(const SchemeFields& fields, const QStringList& components);
// Puts each row back into the component it names; rows of missing components are skipped.
void ApplyUserDefRows(const SchemeFields& fields, const Variant& rows);

}  // namespace vyk
