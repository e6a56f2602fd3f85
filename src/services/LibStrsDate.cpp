// Date strings and date arithmetic on the yyyymmdd texts in which the database keeps dates.
#include "services/LibStrs.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

namespace vyk {

namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = sys_days(year(1899) / December / 30);
// The writable calendar: years 1 to 9999 (day numbers -693593 to 2958465).
constexpr sys_days kFirstDay = sys_days(year(1) / January / 1);
constexpr sys_days kLastDay = sys_days(year(9999) / December / 31);

// The date a number of days after `from`, or nothing when it falls outside the writable
// calendar. The sum is taken in 64 bits so that no count can wrap round.
std::optional<year_month_day> daysAfter(sys_days from, long long n) {
    const long long target = from.time_since_epoch().count() + n;
    if (target < kFirstDay.time_since_epoch().count() || target > kLastDay.time_since_epoch().count())
        return std::nullopt;
    return year_month_day(sys_days(days(target)));
}

// The calendar date of a day number; the time of day (fraction) is dropped. Nothing for a day
// number that is not finite or lies outside years 1 to 9999.
std::optional<year_month_day> civilOf(DateTime d) {
    if (!std::isfinite(d.days)) return std::nullopt;
    const double whole = std::trunc(d.days);
    if (whole < double((kFirstDay - kEpoch).count()) || whole > double((kLastDay - kEpoch).count()))
        return std::nullopt;
    return daysAfter(kEpoch, static_cast<long long>(whole));
}

DateTime dayNumberOf(const year_month_day& ymd) {
    return DateTime{static_cast<double>((sys_days(ymd) - kEpoch).count())};
}

// A wholly decimal field of a date text; anything else reads as 0.
int fieldOf(std::string_view s, std::size_t pos, std::size_t len) {
    if (pos + len > s.size()) return 0;
    int value = 0;
    for (char c : s.substr(pos, len)) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<year_month_day> dateOfText(std::string_view s) {
    const int y = fieldOf(s, 0, 4), m = fieldOf(s, 4, 2), d = fieldOf(s, 6, 2);
    if (y == 0 || m == 0 || d == 0) return std::nullopt;
    const year_month_day ymd{year(y), month(static_cast<unsigned>(m)),
                             day(static_cast<unsigned>(d))};
    if (!ymd.ok()) return std::nullopt;
    return ymd;
}

std::string yyyymmdd(const year_month_day& ymd) {
    const int y = static_cast<int>(ymd.year());
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02u%02u", y, static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return buf;
}

std::string twoDigits(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02u", v);
    return buf;
}

std::string atLeastDigits(int v, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return buf;
}

// Year, month and day of the written form; the year in the kind's own count.
struct DateParts {
    std::string year, month, day;
};

std::optional<DateParts> partsOf(DateTime d, int kind) {
    if (d.days == 0 || kind < 1 || kind > 5) return std::nullopt;
    const auto date = civilOf(d);
    if (!date) return std::nullopt;
    const year_month_day ymd = *date;
    const int y = static_cast<int>(ymd.year());
    DateParts p;
    p.year = kind == 4 ? atLeastDigits(y - 1911, 2)
           : kind == 5 ? atLeastDigits(y - 1911, 3)
                       : atLeastDigits(y, 4);
    p.month = twoDigits(static_cast<unsigned>(ymd.month()));
    p.day = twoDigits(static_cast<unsigned>(ymd.day()));
    return p;
}

// Years and months are counted in 64 bits: a count of billions must not wrap round into a
// plausible year. Nothing when the result leaves years 1 to 9999.
std::optional<year_month_day> addYears(const year_month_day& ymd, long long n) {
    const long long y = static_cast<int>(ymd.year()) + n;
    if (y < 1 || y > 9999) return std::nullopt;
    return year(static_cast<int>(y)) / ymd.month() / ymd.day();
}

std::optional<year_month_day> addMonths(const year_month_day& ymd, long long n) {
    const long long index =
        static_cast<int>(ymd.year()) * 12LL + (static_cast<unsigned>(ymd.month()) - 1) + n;
    if (index < 12 || index >= 10000 * 12LL) return std::nullopt;
    year_month_day moved{year(static_cast<int>(index / 12)),
                         month(static_cast<unsigned>(index % 12 + 1)), ymd.day()};
    // The day is taken back one at a time until the date exists (31 Jan + 1 month = 28/29 Feb).
    unsigned d = static_cast<unsigned>(ymd.day());
    while (!moved.ok() && d > 28)
        moved = moved.year() / moved.month() / day(--d);
    return moved.ok() ? std::optional(moved) : std::nullopt;
}

// The date moved by n units ('Y', 'M' or 'D'); nothing for another unit or outside the calendar.
std::optional<year_month_day> moveDate(const year_month_day& ymd, char unit, long long n) {
    switch (unit) {
    case 'Y': {
        // A day that does not exist in the target year (29 Feb) leaves the date as it was.
        const auto moved = addYears(ymd, n);
        if (!moved) return std::nullopt;
        return moved->ok() ? *moved : ymd;
    }
    case 'M': return addMonths(ymd, n);
    case 'D': return daysAfter(sys_days(ymd), n);
    default: return std::nullopt;
    }
}

std::string yyyymmddOf(const std::optional<year_month_day>& ymd) {
    return ymd ? yyyymmdd(*ymd) : std::string();
}

int toInteger(std::string_view text) {
    int value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+' && end - begin > 1 && begin[1] != '-') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (text.empty() || ec != std::errc() || ptr != end)
        throw NumberConversionError("'" + std::string(text) + "' is not a valid integer value");
    return value;
}

// Day of week with Sunday 1 ... Saturday 7.
unsigned dayOfWeek(const year_month_day& ymd) {
    return weekday(sys_days(ymd)).c_encoding() + 1;
}

}  // namespace

std::string DateToString(DateTime d, int kind, std::string_view sep) {
    const auto p = partsOf(d, kind);
    if (!p) return {};
    const std::string s = sep.empty() ? std::string() : std::string(1, sep.front());
    switch (kind) {
    case 2: return p->month + s + p->day + s + p->year;
    case 3: return p->day + s + p->month + s + p->year;
    default: return p->year + s + p->month + s + p->day;
    }
}

std::string MonthToString(DateTime d, int kind, std::string_view sep) {
    const auto p = partsOf(d, kind);
    if (!p) return {};
    const std::string s = sep.empty() ? std::string() : std::string(1, sep.front());
    return kind == 2 || kind == 3 ? p->month + s + p->year : p->year + s + p->month;
}

DateTime TransDateIn(std::string_view s) {
    if (s.size() != 8) return DateTime{0};
    const auto ymd = dateOfText(s);
    return ymd ? dayNumberOf(*ymd) : DateTime{0};
}

bool CheckDate(std::string_view s) {
    if (s.empty()) return true;
    return dateOfText(s).has_value() && s >= "17530101" && s <= "99991231";
}

std::string IncDateString(const Variant& d, std::string_view unit, int n) {
    DateTime start{0};
    if (d.kind() == VarKind::String || d.kind() == VarKind::Bytes)
        start = TransDateIn(d.toString());
    else if (d.kind() == VarKind::Date)
        start = d.toDate();
    if (start.days == 0) return {};
    const auto ymd = civilOf(start);
    if (!ymd) return {};
    const char u = unit.size() == 1 ? static_cast<char>(unit[0] & ~0x20) : '\0';
    return yyyymmddOf(moveDate(*ymd, u, n));
}

int DaysOfMonth(int year, int month) {
    if (month < 1 || month > 12) return 0;
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : lengths[month - 1];
}

// Counts are read as 32-bit integers but combined in 64 bits (7 * N + Offset cannot wrap), and a
// date that leaves years 1 to 9999 gives the empty result.
std::string UpdateDate(std::string_view base, std::string_view n, std::string_view unit,
                       std::string_view mode, std::string_view offset) {
    if (base.size() < 7) {
        const Variant firstDay{std::string(base) + "01"};
        const std::string first = IncDateString(firstDay, "M", toInteger(n));
        return first.substr(0, 6);
    }
    const Variant baseDate{std::string(base)};
    if (unit != "0") {
        const std::string moved = IncDateString(baseDate, "M", toInteger(n));
        switch (toInteger(mode)) {
        case 0: return IncDateString(Variant(moved), "D", toInteger(offset));
        case 1: return moved.empty() ? moved : moved.substr(0, 6) + "01";
        case 2: {
            if (moved.empty()) return moved;
            const int days = DaysOfMonth(fieldOf(moved, 0, 4), fieldOf(moved, 4, 2));
            return moved.substr(0, 6) + twoDigits(static_cast<unsigned>(days));
        }
        default: return moved;
        }
    }
    const auto start = base.size() == 8 ? dateOfText(base) : std::nullopt;
    if (mode != "0") {
        const long long weekDays = 7LL * toInteger(n);
        const auto t = start ? moveDate(*start, 'D', weekDays) : std::nullopt;
        if (!t) return {};
        const int w = static_cast<int>(dayOfWeek(*t));
        return yyyymmddOf(moveDate(*t, 'D', mode == "1" ? 1 - w : 7 - w));
    }
    const long long shift = 7LL * toInteger(n) + toInteger(offset);
    return start ? yyyymmddOf(moveDate(*start, 'D', shift)) : std::string();
}

}  // namespace vyk
