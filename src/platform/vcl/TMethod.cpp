#include "platform/vcl/TMethod.h"

TMethod::TMethod(Code code, QObject* data)
    : code_(code ? std::make_shared<const Code>(std::move(code)) : nullptr), data_(data)
{
}

const void* TMethod::code() const
{
    return code_.get();
}

void TMethod::operator()(QObject* sender, QVariantList& args) const
{
    if (code_)
        (*code_)(sender, args);
}

void TMethod::operator()(QObject* sender) const
{
    QVariantList none;
    (*this)(sender, none);
}

bool operator==(const TMethod& a, const TMethod& b)
{
    if (a.data_.data() != b.data_.data())
        return false;
    if (!a.key_.isEmpty() || !b.key_.isEmpty())
        return a.key_ == b.key_;
    return a.code_ == b.code_;
}
