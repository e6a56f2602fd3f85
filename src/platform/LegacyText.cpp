#include "platform/LegacyText.h"

#include <QString>

#include <cerrno>
#include <cstdlib>
#include <iconv.h>

namespace vyk {

namespace {

// Owns one iconv descriptor for the duration of a conversion.
class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw CodePageError(std::string("cannot convert from ") + from + " to " + to);
    }
    ~IconvHandle() { iconv_close(cd_); }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    // Converts as much as possible; returns false when stopped at a sequence it cannot convert
    // (in/inLeft then point at it). Output grows as needed.
    bool convert(const char*& in, std::size_t& inLeft, std::string& out) {
        char buffer[256];
        while (inLeft > 0) {
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            char* src = const_cast<char*>(in);
            const std::size_t rc = iconv(cd_, &src, &inLeft, &dst, &dstLeft);
            const int err = errno;
            in = src;
            out.append(buffer, sizeof buffer - dstLeft);
            if (rc != static_cast<std::size_t>(-1)) continue;
            if (err == E2BIG) continue;
            return false;
        }
        return true;
    }

private:
    iconv_t cd_;
};

// Byte length of the UTF-8 sequence that starts with lead, 1 for a byte that cannot lead one.
std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::string validUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

int systemCodePage() {
    if (const char* env = std::getenv("VYK_SYSCODEPAGE"); env && *env) {
        const std::string_view v(env);
        return v == "936" ? 936 : v == "950" ? 950 : 437;
    }
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* env = std::getenv(name);
        if (!env || !*env) continue;
        const std::string_view locale(env);
        if (locale.starts_with("zh_CN")) return 936;
        if (locale.starts_with("zh_TW") || locale.starts_with("zh_HK")) return 950;
        return 437;
    }
    return 437;
}

bool isSupportedCodePage(int codePage) {
    return codePage == 936 || codePage == 950 || codePage == 437;
}

const char* codePageCharset(int codePage) {
    switch (codePage) {
    case 936: return "GBK";
    case 950: return "BIG5";
    case 437: return "CP437";
    default: throw CodePageError("unsupported code page " + std::to_string(codePage));
    }
}

namespace {

// The encoding of encodeLegacy; each whole character the code page lacks is also appended to
// `missing` (when given) the first time it is met.
std::string encodeCollecting(std::string_view utf8, int codePage, std::string* missing) {
    IconvHandle cd(codePageCharset(codePage), "UTF-8");
    std::string out;
    const char* in = utf8.data();
    std::size_t left = utf8.size();
    while (!cd.convert(in, left, out)) {
        // Skip one whole character when it is well formed but not in the code page, else one
        // byte of a broken sequence.
        std::size_t skip = utf8SequenceLength(static_cast<unsigned char>(*in));
        if (skip > left) skip = 1;
        const std::string_view character(in, skip);
        if (missing && skip > 1 && missing->find(character) == std::string::npos)
            missing->append(character);
        out += '?';
        in += skip;
        left -= skip;
    }
    return out;
}

}  // namespace

std::string encodeLegacy(std::string_view utf8, int codePage) {
    return encodeCollecting(utf8, codePage, nullptr);
}

std::string missingCharacters(std::string_view utf8, int codePage) {
    std::string missing;
    encodeCollecting(utf8, codePage, &missing);
    return missing;
}

std::string decodeLegacy(std::string_view bytes, int codePage) {
    IconvHandle cd("UTF-8", codePageCharset(codePage));
    std::string out;
    const char* in = bytes.data();
    std::size_t left = bytes.size();
    while (!cd.convert(in, left, out)) {
        out += "\xEF\xBF\xBD";
        ++in;
        --left;
    }
    return out;
}

int legacyByteLength(std::string_view utf8, int codePage) {
    return static_cast<int>(encodeLegacy(utf8, codePage).size());
}

std::string legacyTruncate(std::string_view utf8, int maxBytes, int codePage) {
    int used = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t len = utf8SequenceLength(static_cast<unsigned char>(utf8[pos]));
        if (pos + len > utf8.size()) len = utf8.size() - pos;
        const int width = legacyByteLength(utf8.substr(pos, len), codePage);
        if (used + width > maxBytes) break;
        used += width;
        pos += len;
    }
    return std::string(utf8.substr(0, pos));
}

}  // namespace vyk
