/*
 * Converts dates typed in an entry field into yyyymmdd and yyyymm texts, and builds the entry
 * masks and blank texts for that field, all steered by a date kind and a separator. Kinds 1 to 3
 * read year, month and day in different orders with a four-digit year. Kinds 4 and 5 read two- or
 * three-digit years and add 1911. The parsers split the trimmed text at the separator and read
 * each part with readNumber; when a part is not a plain number they return the text unchanged.
 */
#include "options/DateEntry.h"

#include "services/LibStrs.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <optional>

namespace vyk {
namespace {

constexpr std::int64_t kRepublicOffset = 1911;

// A trimmed token of plain decimal digits; a sign, other characters or overflow give nothing,
// so "-1" or "5x" never pass as a date part.
std::optional<std::int64_t> readNumber(std::string_view token) {
    token = TrimBlanks(token);
    // Refusing any first character other than a digit stops from_chars from accepting a leading
    // minus. from_chars reads into int, so a part beyond int's range is refused.
    if (token.empty() || token.front() < '0' || token.front() > '9') return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (error != std::errc{} || end != token.data() + token.size()) return std::nullopt;
    return value;
}

std::string formatDate(std::int64_t year, std::int64_t month, std::int64_t day) {
    char buffer[64];
    // %.2lld pads month and day to two digits, so 2024, 3 and 5 give 20240305; the year is printed
    // as it is.
    std::snprintf(buffer, sizeof buffer, "%lld%.2lld%.2lld", static_cast<long long>(year),
                  static_cast<long long>(month), static_cast<long long>(day));
    return buffer;
}

std::string formatMonth(std::int64_t year, std::int64_t month) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%lld%.2lld", static_cast<long long>(year),
                  static_cast<long long>(month));
    return buffer;
}

}  // namespace

DateEntry::DateEntry(int kind, std::string_view separator)
    : kind_(kind), separator_(separator.empty() ? "/" : separator) {}

DateEntry DateEntry::fromSystemInfo(std::string_view kindText, std::string_view separator) {
    const auto kind = readNumber(kindText);
    // A kind text that cannot be read falls back to kind 1.
    return DateEntry(kind ? static_cast<int>(*kind) : 1, separator);
}

std::string DateEntry::yearMask() const {
    // Kinds 4 and 5 take two and three year digits; all other kinds take four.
    if (kind_ == 4) return "99";
    if (kind_ == 5) return "999";
    return "9999";
}

std::string DateEntry::blankYear() const {
    return std::string(yearMask().size(), ' ');
}

std::string DateEntry::dateMask() const {
    const std::string& s = separator_;
    if (monthFirst()) return "99" + s + "99" + s + yearMask() + ";1; ";
    return yearMask() + s + "99" + s + "99" + ";1; ";
}

std::string DateEntry::monthMask() const {
    const std::string& s = separator_;
    if (monthFirst()) return "99" + s + yearMask() + ";1; ";
    return yearMask() + s + "99" + ";1; ";
}

std::string DateEntry::blankDate() const {
    const std::string& s = separator_;
    if (monthFirst()) return "  " + s + "  " + s + blankYear();
    return blankYear() + s + "  " + s + "  ";
}

std::string DateEntry::blankMonth() const {
    const std::string& s = separator_;
    if (monthFirst()) return "  " + s + blankYear();
    return blankYear() + s + "  ";
}

std::string DateEntry::displayToDate(std::string_view text, bool useDefault,
                                     std::string_view fallback) const {
    return displayToDate(text, useDefault, fallback, QDate::currentDate());
}

std::string DateEntry::displayToDate(std::string_view text, bool useDefault,
                                     std::string_view fallback, QDate today) const {
    const std::string t(TrimBlanks(text));
    // An empty field, or one holding only the blank mask's separators, counts as no date and goes
    // to the default handling below.
    if (!t.empty() && t != TrimBlanks(blankDate())) {
        std::string rest = t;
        const auto a = readNumber(CutToken(rest, separator_));
        const auto b = readNumber(CutToken(rest, separator_));
        const auto c = readNumber(rest);
        // All three parts are needed; a text such as 12/5 comes back trimmed and unconverted.
        if (!a || !b || !c) return t;
        switch (kind_) {
        case 1: return formatDate(*a, *b, *c);
        case 2: return formatDate(*c, *a, *b);
        case 3: return formatDate(*c, *b, *a);
        case 4:
        // Example: 113/03/05 as kind 5 reads 113 + 1911 = 2024, 3 and 5, giving 20240305.
        case 5: return formatDate(*a + kRepublicOffset, *b, *c);
        default: return "";
        }
    }
    if (!useDefault) return "";
    // The fallback "-1" asks for tomorrow's date; any other fallback is returned as given,
    // including an empty one.
    if (fallback != "-1") return std::string(fallback);
    // addDays carries across month and year ends, so the last day of a month moves to the first
    // day of the next.
    const QDate tomorrow = today.addDays(1);
    return formatDate(tomorrow.year(), tomorrow.month(), tomorrow.day());
}

std::string DateEntry::monthToYYYYMM(std::string_view text) const {
    const std::string t(TrimBlanks(text));
    if (t.empty() || t == TrimBlanks(blankMonth())) return "";
    std::string rest = t;
    const auto a = readNumber(CutToken(rest, separator_));
    const auto b = readNumber(rest);
    // A zero year or month, or a part that is not a number, returns the trimmed text unchanged.
    if (!a || !b || *a == 0 || *b == 0) return t;
    switch (kind_) {
    case 1: return formatMonth(*a, *b);
    // Kinds 2 and 3 both read the month before the year, so 03/2024 gives 202403.
    case 2:
    case 3: return formatMonth(*b, *a);
    case 4:
    case 5: return formatMonth(*a + kRepublicOffset, *b);
    default: return "";
    }
}

}  // namespace vyk
