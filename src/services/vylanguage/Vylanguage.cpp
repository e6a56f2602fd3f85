// Simplified/traditional conversion for the plug-in, on OpenCC.
#include "Vylanguage.h"

#include "platform/LegacyText.h"

#include <opencc/opencc.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The four conversions. Values use our own configurations, shipped in the folder "vylanguage"
// beside this library: simplified to the traditional characters of Taiwan (the forms BIG5
// encodes: 裡, 為, 線 rather than 裏, 爲, 綫) and back, with OpenCC's character tables only, so
// every character converts the same wherever it stands: a value keeps one predictable form
// (周记 -> 周記, never the phrase 週記) and a condition value converts like the stored text it
// names. Program texts read better with the phrase tables of OpenCC's own "s2tw" and "tw2s"
// (备注 -> 備註, 头发 -> 頭髮), which nothing compares with stored data.
enum Conversion { kToTraditional, kToSimplified, kPhrasesToTraditional, kPhrasesToSimplified };

std::string shippedConfig(const char* config)
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&shippedConfig), &info) == 0 || !info.dli_fname)
        return config;
    return (std::filesystem::path(info.dli_fname).parent_path() / "vylanguage" / config).string();
}

// One converter per conversion for the life of the process; opened on first use. A failed open
// is remembered so each call does not retry the file system.
opencc_t converter(Conversion conversion)
{
    static const opencc_t handles[] = {
        opencc_open(shippedConfig("s2tw-chars.json").c_str()),
        opencc_open(shippedConfig("tw2s-chars.json").c_str()),
        opencc_open("s2tw.json"),
        opencc_open("tw2s.json"),
    };
    return handles[conversion];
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

bool convert(Conversion conversion, const char* text, std::string& result)
{
    if (!text)
        return false;
    opencc_t handle = converter(conversion);
    if (!isOpen(handle))
        return false;
    char* converted = opencc_convert_utf8(handle, text, std::strlen(text));
    if (!converted)
        return false;
    result = converted;
    opencc_convert_utf8_free(converted);
    return true;
}

int convertWith(Conversion conversion, const char* text, char* out, int outSize)
{
    std::string result;
    return convert(conversion, text, result) ? deliver(result, out, outSize) : -1;
}

// The converted text in the code page's bytes; characters the code page lacks become '?'.
int encodeWith(Conversion conversion, int codePage, const char* text, char* out, int outSize)
{
    std::string result;
    if (!convert(conversion, text, result))
        return -1;
    return deliver(vyk::encodeLegacy(result, codePage), out, outSize);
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

__attribute__((visibility("default"))) int GBtoBIG5Phrases(const char* text, char* out, int outSize)
{
    return convertWith(kPhrasesToTraditional, text, out, outSize);
}

__attribute__((visibility("default"))) int BIG5toGBPhrases(const char* text, char* out, int outSize)
{
    return convertWith(kPhrasesToSimplified, text, out, outSize);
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
