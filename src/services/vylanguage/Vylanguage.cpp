// Simplified/traditional conversion for the plug-in, on OpenCC.
#include "Vylanguage.h"

#include "platform/LegacyText.h"

#include <opencc/opencc.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Configurations: "s2tw" maps simplified characters to the traditional forms used in Taiwan,
// which are the forms BIG5 encodes (裡, 為, 線 rather than the OpenCC standard 裏, 爲, 綫);
// "tw2s" is its inverse, giving GB2312 simplified characters. Both work character by character
// on purpose: the phrase variants (s2twp, tw2sp) replace mainland words by Taiwan words
// (软件 -> 軟體), which would make condition values no longer match the stored data.
constexpr const char* kToTraditional = "s2tw.json";
constexpr const char* kToSimplified = "tw2s.json";

// One converter per direction for the life of the process; opened on first use. A failed open
// is remembered so each call does not retry the file system.
opencc_t converter(const char* config)
{
    static opencc_t toTraditional = opencc_open(kToTraditional);
    static opencc_t toSimplified = opencc_open(kToSimplified);
    return std::strcmp(config, kToTraditional) == 0 ? toTraditional : toSimplified;
}

bool isOpen(opencc_t handle)
{
    return handle != reinterpret_cast<opencc_t>(-1) && handle != nullptr;
}

int deliver(const std::string& result, char* out, int outSize)
{
    if (out && outSize > 0) {
        const std::size_t n = std::min<std::size_t>(result.size(), static_cast<std::size_t>(outSize - 1));
        std::memcpy(out, result.data(), n);
        out[n] = '\0';
    }
    return static_cast<int>(result.size());
}

bool convert(const char* config, const char* text, std::string& result)
{
    if (!text)
        return false;
    opencc_t handle = converter(config);
    if (!isOpen(handle))
        return false;
    char* converted = opencc_convert_utf8(handle, text, std::strlen(text));
    if (!converted)
        return false;
    result = converted;
    opencc_convert_utf8_free(converted);
    return true;
}

int convertWith(const char* config, const char* text, char* out, int outSize)
{
    std::string result;
    return convert(config, text, result) ? deliver(result, out, outSize) : -1;
}

// The converted text in the code page's bytes; characters the code page lacks become '?'.
int encodeWith(const char* config, int codePage, const char* text, char* out, int outSize)
{
    std::string result;
    return convert(config, text, result) ? deliver(vyk::encodeLegacy(result, codePage), out, outSize) : -1;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int GBtoBIG5(const char* text, char* out, int outSize)
{
    return convertWith(kToTraditional, text, out, outSize);
}

__attribute__((visibility("default"))) int BIG5toGB(const char* text, char* out, int outSize)
{
    return convertWith(kToSimplified, text, out, outSize);
}

__attribute__((visibility("default"))) int GetBIG5Data(const char* text, char* out, int outSize)
{
    return encodeWith(kToTraditional, 950, text, out, outSize);
}

__attribute__((visibility("default"))) int GetGBData(const char* text, char* out, int outSize)
{
    return encodeWith(kToSimplified, 936, text, out, outSize);
}

__attribute__((visibility("default"))) int SaveOrder(const char*, char*, int)
{
    return -1;
}

}  // extern "C"
