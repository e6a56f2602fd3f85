/*
 * Evaluates the option-form rules on plain strings. A send route is picked from a ';'-separated
 * routing text with ','-separated fields through GetToken. A layout's option text is split into
 * lines and compared with control states that the caller's callback supplies. linesOf and valueOf
 * split and search the text the way a string list reads it, so a stored condition is judged as the
 * form would read it.
 */
#include "report/OptionRules.h"

#include "services/LibStrs.h"

#include <cctype>
#include <utility>
#include <vector>

namespace vyk::report {

namespace {

// Upper-cases byte by byte, passing each char through unsigned char so that bytes above 127 never
// reach toupper as negative values.
std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Lines as a string list reads them: CR LF, LF or CR end a line; a final break adds no line.
std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // A last line without a break is kept, but nothing is added after a final break. So "a\nb\n"
    // gives two lines, and "a\n\n" gives "a" and "".
    if (!line.empty())
        lines.push_back(std::move(line));
    return lines;
}

// The value of the first line whose name (the text before "=") is key, as a string list's
// Values[] finds it; names compare without regard to case.
std::string valueOf(const std::vector<std::string>& lines, std::string_view key)
{
    const std::string wanted = upper(key);
    for (const std::string& line : lines) {
        const std::size_t eq = line.find('=');
        // Lines without "=" are skipped and the first matching name wins, so a later line with the
        // same name is never read.
        if (eq != std::string::npos && upper(std::string_view(line).substr(0, eq)) == wanted)
            return line.substr(eq + 1);
    }
    return {};
}

}  // namespace

TSendRoute SendRouteOf(std::string_view routing, int wayIndex, bool sending, int currentSendType)
{
    // wayIndex is 0-based while the token positions here start at 1, hence the + 1; wayIndex 1
    // takes the second ';' entry.
    const std::string entry = GetToken(routing, ";", wayIndex + 1);
    TSendRoute route{GetToken(entry, ",", 1), GetToken(entry, ",", 2), GetToken(entry, ",", 3),
                     currentSendType};
    const std::string kind = upper(route.Kind);
    if (kind == "FAX")
        route.SendType = 2;
    else if (kind == "EMAIL")
        route.SendType = 1;
    // Print mode overrides the kind check, so a FAX entry still gives SendType 0 when sending is
    // off.
    if (!sending)
        route.SendType = 0;
    return route;
}

bool TargetIsTyped(const TSendRoute& route) { return route.SendType != 0 && route.AddressField.empty(); }

std::string SendStatusCondition(int statusIndex)
{
    switch (statusIndex) {
    case 0: return "<>0";
    case 1: return "=0";
    default: return {};
    }
}

TBlockSetting BlockSettingOf(const TBlockSource& source)
{
    // Worked cases: no kind code and ProgramFound false give Enabled true unless KindFlag is "N".
    // ProgramFound true with an empty ProgramCode gives {"", true}, whatever ProgramFlag says.
    if (!source.KindCode.empty())
        return {source.KindCode, source.KindFlag == "Y"};
    if (!source.ProgramFound)
        return {{}, source.KindFlag != "N"};
    if (!source.ProgramCode.empty())
        return {source.ProgramCode, source.ProgramFlag == "Y"};
    return {{}, true};
}

bool MatchFormatCondition(std::string_view text, const TControlState& stateOf)
{
    // Text of blanks only matches without asking any control.
    if (TrimBlanks(text).empty())
        return true;
    const std::vector<std::string> lines = linesOf(text);
    for (const std::string& line : lines) {
        // For "cboX:ItemIndex=1" the component is "cboX" and the key is "cboX:ItemIndex". A line
        // without ':' uses the whole line as the component name.
        const std::string component = line.substr(0, line.find(':'));
        const std::string key = line.substr(0, line.find('='));
        const std::optional<std::string> actual = stateOf(component);
        // The expected value comes from valueOf over all lines, so lines with the same key are all
        // compared against the first one's value. A control found with a different state, or no
        // control at all, fails the whole text.
        if (!actual || *actual != valueOf(lines, key))
            return false;
    }
    return true;
}

}  // namespace vyk::report
