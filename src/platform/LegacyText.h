#pragma once
// Text in the legacy code pages the system exchanges with older parts: 936 (GBK, a superset of
// GB2312), 950 (BIG5) and 437 (the DOS Latin page). Inside the program text is UTF-8; these
// helpers convert at the edges and measure lengths the way the legacy byte strings count them.

#include <stdexcept>
#include <string>
#include <string_view>

namespace vyk {

inline constexpr int kDefaultCodePage = 936;

// Raised when a code page is not one of 936, 950, 437.
class CodePageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The system's ANSI code page: VYK_SYSCODEPAGE when set, else from the locale (LC_ALL, then
// LC_CTYPE, then LANG): zh_CN 936, zh_TW and zh_HK 950. Anything else, including an override
// other than 936 or 950, is 437.
int systemCodePage();

// The iconv name of a code page ("GBK", "BIG5", "CP437"); raises CodePageError for others.
const char* codePageCharset(int codePage);
bool isSupportedCodePage(int codePage);

// UTF-8 to legacy bytes. A character the code page cannot hold becomes '?', and an invalid
// UTF-8 sequence is replaced byte by byte with '?', so the result always has one unit per input
// character and the conversion never fails on content.
std::string encodeLegacy(std::string_view utf8, int codePage = kDefaultCodePage);

// The characters of a UTF-8 text that the code page cannot hold (those encodeLegacy turns into
// '?'), each once, in order of appearance; empty when every character fits.
std::string missingCharacters(std::string_view utf8, int codePage = kDefaultCodePage);

// Legacy bytes to UTF-8. A byte sequence that is not valid in the code page becomes U+FFFD.
std::string decodeLegacy(std::string_view bytes, int codePage = kDefaultCodePage);

// text with every byte that is not part of a valid UTF-8 sequence replaced by U+FFFD.
std::string validUtf8(std::string_view text);

// The length of a UTF-8 text once encoded in the code page: a Chinese character counts 2 in
// 936 and 950, ASCII counts 1. This is the one measure for byte widths, name limits and
// column lengths.
int legacyByteLength(std::string_view utf8, int codePage = kDefaultCodePage);

// The longest prefix of a UTF-8 text whose legacy length fits in maxBytes; never splits a
// character (a two-byte character that would straddle the limit is left out).
std::string legacyTruncate(std::string_view utf8, int maxBytes, int codePage = kDefaultCodePage);

}  // namespace vyk
