/*
 * Turns relative date rule texts into RelativeDateRule values and back, and applies one shift to a
 * stored date. parse splits a text on kRuleSeparator, checks the kind, the field count, the Y/N
 * flags and the closing "D", then fills begin (and end for a range) through readShift. text writes
 * the same layout back, so a parsed rule gives its text again. FindRelativeRule parses each text
 * in turn and skips any that do not parse.
 */
#include "schemes/RelativeDateRule.h"

#include "services/LibStrs.h"

#include <QString>

namespace vyk {
namespace {

// A range rule is kind, name, two five-field shifts and "D": 2 + 10 + 1 = 13. A single rule has
// one shift: 2 + 5 + 1 = 8.
constexpr std::size_t kRangeFields = 13;
constexpr std::size_t kSingleFields = 8;

// Every separator starts a new field, so two adjacent separators give an empty field and a
// trailing one an empty last field. An empty text still gives one empty field, so parse can always
// read f[0].
std::vector<std::string> splitFields(std::string_view text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(kRuleSeparator, start);
        fields.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (end == std::string_view::npos)
            return fields;
        start = end + 1;
    }
}

bool isFlag(const std::string& s) { return s == "Y" || s == "N"; }

// Five fields from `at`: Y/N, count, unit, mode, days.
std::optional<RelativeShift> readShift(const std::vector<std::string>& f, std::size_t at)
{
    // Only the flag is checked here. The caller's field count keeps at + 4 in range: 2 + 4 = 6 <
    // 8, and 7 + 4 = 11 < 13.
    if (!isFlag(f[at]))
        return std::nullopt;
    return RelativeShift{f[at] == "Y", f[at + 1], f[at + 2], f[at + 3], f[at + 4]};
}

void writeShift(std::string& out, const RelativeShift& s)
{
    // Writes only the four texts after the flag, each after a separator. The caller writes the Y/N
    // flag before and the separator after.
    for (const std::string* part : {&s.count, &s.unit, &s.mode, &s.days}) {
        out += kRuleSeparator;
        out += *part;
    }
}

}  // namespace

bool RelativeShift::movesDate() const
{
    // The texts are compared literally, so "00" counts as a moving shift. unit is not part of the
    // test.
    return relative && !(count == "0" && mode == "0" && days == "0");
}

std::string RelativeShift::apply(std::string_view date) const
{
    if (date.empty() || !movesDate())
        return std::string(date);
    return UpdateDate(date, count, unit, mode, days);
}

std::optional<RelativeDateRule> RelativeDateRule::parse(std::string_view text)
{
    const std::vector<std::string> f = splitFields(text);
    RelativeDateRule rule;
    // Kind and count must agree: a "0" text with 8 fields is refused, not read as a single rule.
    if (f[0] == "0" && f.size() == kRangeFields) {
        rule.range = true;
        const auto begin = readShift(f, 2);
        const auto end = readShift(f, 7);
        if (!begin || !end)
            return std::nullopt;
        rule.begin = *begin;
        rule.end = *end;
    } else if (f[0] == "1" && f.size() == kSingleFields) {
        const auto shift = readShift(f, 2);
        if (!shift)
            return std::nullopt;
        rule.begin = *shift;
    } else {
        return std::nullopt;
    }
    // A text with the right count still fails unless its last field is exactly "D".
    if (f.back() != "D")
        return std::nullopt;
    rule.component = f[1];
    return rule;
}

std::string RelativeDateRule::text() const
{
    // Example: a single relative rule for X of 1 month to the last day writes "1", X, "Y", "1",
    // "1", "2", "0", "D", which is 8 fields. The end shift of a single rule is never written.
    std::string out = range ? "0" : "1";
    out += kRuleSeparator;
    out += component;
    out += kRuleSeparator;
    out += begin.relative ? "Y" : "N";
    writeShift(out, begin);
    out += kRuleSeparator;
    if (range) {
        out += end.relative ? "Y" : "N";
        writeShift(out, end);
        out += kRuleSeparator;
    }
    out += "D";
    return out;
}

std::optional<RelativeDateRule> FindRelativeRule(const std::vector<std::string>& rules,
                                                 std::string_view component)
{
    // Both names go through QString, so the case-insensitive match also covers letters outside
    // ASCII.
    const QString wanted = QString::fromUtf8(component.data(), qsizetype(component.size()));
    for (const std::string& text : rules) {
        auto rule = RelativeDateRule::parse(text);
        if (rule && QString::fromStdString(rule->component).compare(wanted, Qt::CaseInsensitive) == 0)
            return rule;
    }
    return std::nullopt;
}

}  // namespace vyk
