/*
 * Stores the type, then calls the type-changed hook when one is set.
 */
#include "engine/VyQRDBText.h"

void TVyQRDBText::setTextType(int t)
{
    textType_ = t;
    if (onTextTypeChanged)
        onTextTypeChanged(this);
}

