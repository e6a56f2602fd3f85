#include "services/TranslatorU.h"

#include <vector>

namespace vyk {

TTranslator::TTranslator(const std::string& libraryName)
    : library_(libraryName)
{
    if (!library_.loaded())
        throw TranslatorError("Load Library " + libraryName + " Error!");
    gbToBig5_ = library_.entry<Entry>("GBtoBIG5");
    big5ToGb_ = library_.entry<Entry>("BIG5toGB");
    gbToBig5Phrases_ = library_.entry<Entry>("GBtoBIG5Phrases");
    big5ToGbPhrases_ = library_.entry<Entry>("BIG5toGBPhrases");
    getBig5Data_ = library_.entry<Entry>("GetBIG5Data");
    getGbData_ = library_.entry<Entry>("GetGBData");
    saveOrder_ = library_.entry<Entry>("SaveOrder");
    if (!gbToBig5_ || !big5ToGb_)
        throw TranslatorError("Get Library Procedure Address Error!");
    // A library that cannot open its conversion tables refuses every text; finding out now
    // keeps it from passing texts through unconverted as if they had been converted.
    char probe[1];
    if (gbToBig5_("", probe, 1) < 0 || big5ToGb_("", probe, 1) < 0)
        throw TranslatorError("Library " + libraryName + " cannot open its conversion tables!");
}

std::string TTranslator::GBtoBIG5(const std::string& s) const
{
    return call(gbToBig5_, s);
}

std::string TTranslator::BIG5toGB(const std::string& s) const
{
    return call(big5ToGb_, s);
}

std::string TTranslator::GBtoBIG5Phrases(const std::string& s) const
{
    return call(gbToBig5Phrases_ ? gbToBig5Phrases_ : gbToBig5_, s);
}

std::string TTranslator::BIG5toGBPhrases(const std::string& s) const
{
    return call(big5ToGbPhrases_ ? big5ToGbPhrases_ : big5ToGb_, s);
}

std::string TTranslator::call(Entry entry, const std::string& s)
{
    if (!entry || s.empty())
        return s;
    // Converted text rarely grows by more than a few bytes; one retry covers the rest.
    std::vector<char> buffer(s.size() + s.size() / 2 + 16);
    int n = entry(s.c_str(), buffer.data(), static_cast<int>(buffer.size()));
    if (n < 0)
        return s;
    if (static_cast<std::size_t>(n) >= buffer.size()) {
        buffer.resize(static_cast<std::size_t>(n) + 1);
        n = entry(s.c_str(), buffer.data(), static_cast<int>(buffer.size()));
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size())
            return s;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace vyk
