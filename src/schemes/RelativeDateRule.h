#pragma once
// Relative date rules of saved condition schemes. A rule belongs to one date field of an option
// form and tells how a date moves when the scheme is saved or opened: by a count of weeks or
// months, then to the first or last day or by a number of days (UpdateDate does the arithmetic).
// A rule travels as one text, its fields separated by chr(3):
//   range field:  "0", name, begin Y/N, count, unit, mode, days, end Y/N, count, unit, mode, days, "D"
//   single field: "1", name, Y/N, count, unit, mode, days, "D"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vyk {

inline constexpr char kRuleSeparator = '\x03';

// How one date (or one side of a range) moves. The texts are kept as the editor wrote them.
struct RelativeShift {
    bool relative = false;
    std::string count = "0";
    std::string unit = "0";  // "0" week, "1" month
    std::string mode = "0";  // "0" add/subtract days, "1" first day, "2" last day
    std::string days = "0";

    // Whether apply can change a date: relative, and not count, mode and days all "0".
    bool movesDate() const;
    // The "YYYYMMDD" date moved by the shift; an empty date or a shift that does not move
    // dates gives the date back. Raises NumberConversionError for a count, mode or days text
    // that is not a number.
    std::string apply(std::string_view date) const;
};

struct RelativeDateRule {
    bool range = false;
    std::string component;
    RelativeShift begin;  // the only shift of a single date field
    RelativeShift end;    // range fields only

    // Nothing for a text of the wrong shape (field count, kind or "Y"/"N" flags).
    static std::optional<RelativeDateRule> parse(std::string_view text);
    std::string text() const;
};

// The first rule in the list that belongs to the component (names compared ignoring case).
std::optional<RelativeDateRule> FindRelativeRule(const std::vector<std::string>& rules,
                                                 std::string_view component);

}  // namespace vyk
