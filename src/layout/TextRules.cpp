/*
 * Turns stored field values into their printed forms: amounts in Chinese capital digits, dates,
 * percentages, dictionary texts, and the barcode replacement for invalid characters.
 * AmountToChinese splits the text with amountPartsOf, writes the integer in four-digit groups
 * through GroupToChinese, and appends the fraction from centsToChinese. All of these take their
 * words from a CapitalDigits table. The Printed… functions return the value unchanged when it does
 * not parse, and PrintedChinese turns an AmountTextError into exactly that fallback.
 */
#include "layout/TextRules.h"

#include "services/LibStrs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace vyk {
namespace {

bool allDigits(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool allZeros(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == '0'; });
}

int digitOf(char c) { return c - '0'; }

// The parts of an amount text: sign, integer digits without leading zeros, and exactly two
// fraction digits (cut or filled with "0").
struct AmountParts {
    bool negative = false;
    std::string integer;
    std::string cents;
};

AmountParts amountPartsOf(std::string_view amount) {
    std::string s;
    // Blanks around the text and every comma are dropped: " -1,005.3 " becomes "-1005.3".
    for (const char c : TrimBlanks(amount))
        if (c != ',') s += c;
    AmountParts p;
    std::string_view rest = s;
    if (!rest.empty() && rest.front() == '-') {
        p.negative = true;
        rest.remove_prefix(1);
    }
    const auto dot = rest.find('.');
    std::string_view integer = rest.substr(0, dot);
    const std::string_view fraction = dot == rest.npos ? std::string_view() : rest.substr(dot + 1);
    // An empty text is the zero amount; a sign or a point without digits is no amount.
    const bool noDigits = integer.empty() && fraction.empty() && !s.empty();
    if (!allDigits(integer) || !allDigits(fraction) || noDigits)
        throw AmountTextError("'" + std::string(amount) + "' is not an amount");
    while (!integer.empty() && integer.front() == '0') integer.remove_prefix(1);
    p.integer = integer;
    // Fraction digits past the second are cut, not rounded: "1.239" gives cents "23", and ".5"
    // gives "50".
    p.cents = std::string(fraction.substr(0, 2));
    p.cents.resize(2, '0');
    return p;
}

// The integer part group by group with 万 and 亿; an all-zero group adds nothing, and a group
// after the first that starts with zeros is joined by 零.
std::string integerToChinese(const std::string& integer, const CapitalDigits& t) {
    // At most three groups (twelve digits) can be written; the lowest group's unit is t[15], the
    // next 万 (t[16]), the top 亿 (t[17]). An empty integer gives no groups and an empty result.
    const std::size_t groups = (integer.size() + 3) / 4;
    if (groups > 3) throw AmountTextError("amount " + integer + " is too large to write");
    const std::string padded = std::string(groups * 4 - integer.size(), '0') + integer;
    std::string r;
    for (std::size_t k = groups; k >= 1; --k) {
        const std::string_view group = std::string_view(padded).substr((groups - k) * 4, 4);
        const std::string& unit = t[static_cast<int>(k) + 14];
        // Example "10000500": group "1000" gives 壹仟万, then "0500" starts with zero and gets 零
        // before 伍佰, giving 壹仟万零伍佰; "100000000" gives 壹亿 because both zero groups add nothing.
        if (k == groups || group.front() != '0') r += GroupToChinese(group, t) + unit;
        else if (!allZeros(group)) r += t[0] + GroupToChinese(group, t) + unit;
    }
    return r;
}

std::string centsToChinese(const AmountParts& p, const CapitalDigits& t) {
    // No cents ends the amount with 元整.
    if (p.cents == "00") return t[18] + t[19];
    const bool whole = !p.integer.empty();
    const char d1 = p.cents[0];
    const char d2 = p.cents[1];
    std::string r;
    // With a whole part, 元 comes first and a zero 角 digit is spoken as 零 before the 分: "3.05"
    // gives …元零伍分. Without a whole part nothing precedes the digits, so "0.05" gives 伍分.
    if (d1 == '0') {
        if (whole) r += t[18] + t[0];
    } else {
        r += (whole ? t[18] : std::string()) + t[digitOf(d1)] + t[13];
    }
    if (d2 != '0') r += t[digitOf(d2)] + t[14];
    return r;
}

}  // namespace

CapitalDigits CapitalDigits::standard() {
    // Index layout: 0 zero, 1–9 digits, 10–12 the units 仟 佰 拾, 13 角, 14 分, 15 the unit of the
    // lowest group, 16 万, 17 亿, 18 元, 19 整, 20 the minus word.
    return CapitalDigits({"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖", "仟",
                          "佰", "拾", "角", "分", "", "万", "亿", "元", "整", "负"});
}

CapitalDigits CapitalDigits::fromLines(const std::vector<std::string>& lines) {
    // Lines beyond kCount are ignored; only entry 15 is trimmed, so a blank line there still gives
    // the empty lowest-group unit.
    if (lines.size() < static_cast<std::size_t>(kCount))
        throw std::invalid_argument("the capital digit list has " + std::to_string(lines.size()) +
                                    " lines, " + std::to_string(kCount) + " are needed");
    std::vector<std::string> texts(lines.begin(), lines.begin() + kCount);
    texts[15] = std::string(TrimBlanks(texts[15]));
    return CapitalDigits(std::move(texts));
}

std::string GroupToChinese(std::string_view fourDigits, const CapitalDigits& t) {
    if (fourDigits.size() != 4 || !allDigits(fourDigits))
        throw AmountTextError("'" + std::string(fourDigits) + "' is not a group of four digits");
    std::string r;
    for (std::size_t j = 0; j < 4; ++j) {
        const int d = digitOf(fourDigits[j]);
        // A zero gives 零 only when a nonzero digit follows and something has already been written:
        // "1005" gives 壹仟零伍, and "0001" gives just 壹.
        if (d != 0) r += t[d] + (j < 3 ? t[10 + static_cast<int>(j)] : std::string());
        else if (j < 3 && fourDigits[j + 1] != '0' && !r.empty()) r += t[0];
    }
    return r;
}

std::string AmountToChinese(std::string_view amount, const CapitalDigits& t) {
    const AmountParts p = amountPartsOf(amount);
    // An empty text or any zero amount gives 零元整.
    if (p.integer.empty() && p.cents == "00") return t[0] + t[18] + t[19];
    const std::string r = integerToChinese(p.integer, t) + centsToChinese(p, t);
    return p.negative ? t[20] + r : r;
}

// Text types 1–5 pick a hook; every other number prints without one.
PrintHook PrintHookOf(int textType) {
    switch (textType) {
    case 1: return PrintHook::Date;
    case 2: return PrintHook::Percent;
    case 3: return PrintHook::Chinese;
    case 4: return PrintHook::Asterisk;
    case 5: return PrintHook::Dictionary;
    default: return PrintHook::None;
    }
}

std::string PrintedDate(std::string_view value, int dateKind, std::string_view dateSeparator) {
    const DateTime d = TransDateIn(value);
    // A value TransDateIn reads as day 0, or one DateToString cannot format, prints as it came.
    if (d.days == 0) return std::string(value);
    const std::string text = DateToString(d, dateKind, dateSeparator);
    return text.empty() ? std::string(value) : text;
}

std::string PrintedPercent(std::string_view value) {
    // Text that is not a number becomes NaN and prints unchanged; "12.5" prints as "1250%".
    const double number = StrToExtDef(value, std::numeric_limits<double>::quiet_NaN());
    // Adding 0.0 turns -0 into 0; 15 significant digits hide the binary error of "0.07 * 100".
    const double percent = number * 100 + 0.0;
    if (!std::isfinite(percent)) return std::string(value);
    char buf[32];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, percent, std::chars_format::general, 15);
    return std::string(buf, res.ptr) + "%";
}

std::string PrintedChinese(std::string_view value, const CapitalDigits& t) {
    try {
        return AmountToChinese(value, t);
    } catch (const AmountTextError&) {
        return std::string(value);
    }
}

// Codes are compared whole, entry by entry: a code must not be found inside a longer one.
std::string PrintedDictionary(std::string_view value, std::string_view dictionary) {
    // Entries are "code\3text" separated by "||", and the code must be followed by \3. With
    // "A\3Apple||AB\3Abbey", the value " AB " skips "A\3Apple" and prints "Abbey". An empty
    // dictionary or no match gives the value back.
    const std::string key = std::string(TrimBlanks(value)) + '\3';
    std::string_view rest = dictionary;
    while (true) {
        const auto end = rest.find("||");
        const std::string_view entry = rest.substr(0, end);
        if (entry.substr(0, key.size()) == key) return std::string(entry.substr(key.size()));
        if (end == rest.npos) return std::string(value);
        rest.remove_prefix(end + 2);
    }
}

std::string BarCodeInvalidCharReplacement(int barcodeType) {
    switch (barcodeType) {
    // Types 7 and 22 replace an invalid character with "00", type 12 with "0", and any other type
    // with a blank.
    case 7:
    case 22: return "00";
    case 12: return "0";
    default: return " ";
    }
}

}  // namespace vyk
