#pragma once
// TTranslator: binds the conversion library Vylanguage.so by name and calls its simplified and
// traditional conversions.

#include "platform/SharedLibrary.h"

#include <stdexcept>
#include <string>

namespace vyk {

// Raised when the library cannot be loaded or lacks one of its two conversion entry points.
class TranslatorError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TTranslator {
public:
    static constexpr const char* kLibraryName = "Vylanguage.so";

    // Loads the library (searched for as SharedLibrary does) and looks up its entry points.
    // Raises TranslatorError "Load Library %s Error!", "Get Library Procedure Address Error!"
    // or, when the library cannot open its conversion tables, "Library %s cannot open its
    // conversion tables!".
    explicit TTranslator(const std::string& libraryName = kLibraryName);

    // UTF-8 text in, converted UTF-8 text out, one character at a time (for values). A missing
    // entry point or a conversion the library refuses leaves the text unchanged.
    std::string GBtoBIG5(const std::string& s) const;
    std::string BIG5toGB(const std::string& s) const;
    // The same by phrase (for program texts); a library without "GBtoBIG5Phrases" and
    // "BIG5toGBPhrases" converts them character by character.
    std::string GBtoBIG5Phrases(const std::string& s) const;
    std::string BIG5toGBPhrases(const std::string& s) const;

    // The remaining entry points: null when the library does not export them.
    bool hasGetBIG5Data() const { return getBig5Data_ != nullptr; }
    bool hasGetGBData() const { return getGbData_ != nullptr; }
    bool hasSaveOrder() const { return saveOrder_ != nullptr; }

private:
    using Entry = int (*)(const char*, char*, int);
    static std::string call(Entry entry, const std::string& s);

    SharedLibrary library_;
    Entry gbToBig5_ = nullptr;
    Entry big5ToGb_ = nullptr;
    Entry gbToBig5Phrases_ = nullptr;
    Entry big5ToGbPhrases_ = nullptr;
    Entry getBig5Data_ = nullptr;
    Entry getGbData_ = nullptr;
    Entry saveOrder_ = nullptr;
};

}  // namespace vyk
