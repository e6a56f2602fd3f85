/*
 * Calls a notify handler only when its stored signature is exactly void(QObject*), and compares
 * handlers by receiver, then by member key, then by shared code.
 */
#include "platform/vcl/TMethod.h"

bool TMethod::operator()(QObject* sender) const
{
    const auto* notify = target<void(QObject*)>();
    if (!notify)
        return false;
    (*notify)(sender);
    return true;
}

bool operator==(const TMethod& a, const TMethod& b)
{
    if (a.data_.data() != b.data_.data())
        return false;
    if (!a.key_.isEmpty() || !b.key_.isEmpty())
        return a.key_ == b.key_;
    return a.code_ == b.code_;
}
