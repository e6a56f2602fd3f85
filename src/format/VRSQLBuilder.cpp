/*
 * Keeps the option form's report texts as the builder's statement pieces.
 */
#include "format/VRSQLBuilder.h"

void TVRSQLBuilder::InitVRInfo(const QStringList& fiveTexts)
{
    vrInfo_ = fiveTexts;
}
