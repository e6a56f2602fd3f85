/*
 * Checks the conversions between UTF-8 and the 936, 950 and 437 code pages, the replacement of
 * unconvertible input, legacy byte counting and truncation, the error for other code pages, and
 * how systemCodePage picks a code page from the environment.
 */
#include "platform/LegacyText.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace vyk {
namespace {

struct RoundTripCase {
    const char* name;
    const char* utf8;
    int codePage;
    const char* bytes;
};

TEST(LegacyText, EncodesAndDecodesEachCodePage) {
    // Each case must hold in both directions exactly, so the bytes column is the only encoding
    // accepted; ASCII passes through unchanged and the empty string stays empty.
    const RoundTripCase cases[] = {
        {"gbk", "\xE4\xB8\xAD\xE6\x96\x87" "A", 936, "\xD6\xD0\xCE\xC4" "A"},   // 中文A
        {"big5", "\xE4\xB8\xAD\xE6\x96\x87", 950, "\xA4\xA4\xA4\xE5"},       // 中文
        {"cp437", "\xC3\xA9\xE2\x94\x80", 437, "\x82\xC4"},                  // é─
        {"ascii", "Abc 1", 936, "Abc 1"},
        {"empty", "", 950, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encodeLegacy(c.utf8, c.codePage), c.bytes);
        EXPECT_EQ(decodeLegacy(c.bytes, c.codePage), c.utf8);
    }
}

TEST(LegacyText, UnmappableAndBrokenInputBecomesReplacementNotFailure) {
    // 中 cannot be written in CP437; a lone continuation byte is not UTF-8.
    EXPECT_EQ(encodeLegacy("a\xE4\xB8\xAD" "b", 437), "a?b");
    EXPECT_EQ(encodeLegacy("a\x80" "b", 936), "a?b");
    EXPECT_EQ(encodeLegacy("a\xE4\xB8", 936), "a?" "?");  // truncated sequence at the end
    // 0xFF is never a valid BIG5 lead byte.
    EXPECT_EQ(decodeLegacy("a\xFF" "b", 950), "a\xEF\xBF\xBD" "b");
}

TEST(LegacyText, ByteLengthCountsChineseAsTwo) {
    // The two Chinese characters count 2 each and "AB" 1 each: 6, the same with no code page as
    // under 950.
    EXPECT_EQ(legacyByteLength("\xE4\xB8\xAD\xE6\x96\x87" "AB"), 6);
    EXPECT_EQ(legacyByteLength("\xE4\xB8\xAD\xE6\x96\x87" "AB", 950), 6);
    EXPECT_EQ(legacyByteLength(""), 0);
    EXPECT_EQ(legacyByteLength("\xC3\xA9", 437), 1);
}

TEST(LegacyText, TruncateNeverSplitsACharacter) {
    const char* text = "A\xE4\xB8\xAD\xE6\x96\x87";  // A中文: 5 bytes
    EXPECT_EQ(legacyTruncate(text, 5), text);
    // Legacy lengths are 1, 2 and 2, so "A" plus the first character is 3 bytes; the second would
    // make 5, over 4, and is left out. With a limit of 2 only "A" fits.
    EXPECT_EQ(legacyTruncate(text, 4), "A\xE4\xB8\xAD");
    EXPECT_EQ(legacyTruncate(text, 2), "A");
    EXPECT_EQ(legacyTruncate(text, 0), "");
}

TEST(LegacyText, UnknownCodePageIsAnError) {
    EXPECT_FALSE(isSupportedCodePage(1252));
    EXPECT_THROW(encodeLegacy("a", 1252), CodePageError);
    EXPECT_THROW(decodeLegacy("a", 0), CodePageError);
}

TEST(LegacyText, SystemCodePageFromOverrideOrLocale) {
    const struct {
        const char* override;
        const char* lcAll;
        const char* lang;
        int expected;
    } cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", 936},
        {nullptr, nullptr, "zh_TW.UTF-8", 950},
        {nullptr, nullptr, "zh_HK.Big5", 950},
        {nullptr, "zh_TW.UTF-8", "zh_CN.UTF-8", 950},  // LC_ALL wins over LANG
        {nullptr, nullptr, "en_US.UTF-8", 437},
        {nullptr, nullptr, nullptr, 437},
        {"950", nullptr, "zh_CN.UTF-8", 950},
        {"1252", nullptr, "zh_CN.UTF-8", 437},  // only 936 and 950 survive
    };
    auto set = [](const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    };
    // LC_CTYPE is cleared for every case so only the override, LC_ALL and LANG decide, in that
    // order, with 437 when none of them gives 936 or 950.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang ? c.lang : "-") + " / " + (c.override ? c.override : "-"));
        set("VYK_SYSCODEPAGE", c.override);
        set("LC_ALL", c.lcAll);
        unsetenv("LC_CTYPE");
        set("LANG", c.lang);
        EXPECT_EQ(systemCodePage(), c.expected);
    }
    // Clearing the override keeps it from reaching later tests in the same process.
    unsetenv("VYK_SYSCODEPAGE");
}

}  // namespace
}  // namespace vyk
