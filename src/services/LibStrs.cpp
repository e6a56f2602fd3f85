// Token, string and variant helpers, and the general alert file.
#include "services/LibStrs.h"

#include "platform/LegacyText.h"
#include "platform/Registry.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace vyk {

namespace {

// Every byte up to the space counts as blank, so tabs, line breaks and other control bytes are
// trimmed; bytes above 0x7F never are.
bool isBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && isBlankOrControl(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlankOrControl(s.back())) s.remove_suffix(1);
    return s;
}

// Only ASCII letters fold case; all other bytes, UTF-8 sequences included, must match exactly.
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// UTF-8 of one code point (fill characters of PadL).
std::string utf8Of(int code) {
    std::string out;
    const auto c = static_cast<unsigned>(code);
    // One byte below 0x80, two below 0x800, otherwise three: 0xE9 gives C3 A9 and 0x4E2D gives E4
    // B8 AD.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

Variant decodeText(const Variant& v, int codePage) {
    // Only byte-string variants are decoded; text, numbers and other kinds pass through unchanged.
    if (v.kind() != VarKind::Bytes) return v;
    const std::string& bytes = v.asBytes().bytes;
    // An unknown code page falls back to the system's, as the default conversion would.
    const int page = isSupportedCodePage(codePage) ? codePage : systemCodePage();
    return Variant(decodeLegacy(bytes, page));
}

Variant decodeElements(const Variant& v, int codePage) {
    // Arrays are copied and each element is decoded recursively, so nested arrays of bytes are
    // decoded too.
    if (!v.isArray()) return decodeText(v, codePage);
    Variant copy = v;
    for (Variant& element : copy.array().elements()) element = decodeElements(element, codePage);
    return copy;
}

std::string programFolder() {
    std::error_code ec;
    // /proc/self/exe is the Linux link to the running executable; when it cannot be read, "./" is
    // used.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("./") : exe.parent_path().string() + "/";
}

// "C:\App" becomes "C:/App/"; an empty path stays empty.
std::string normalisedFolder(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

std::string GetToken(std::string_view s, std::string_view sep, int n) {
    // Tokens count from 1: "a,b,c" with "," gives "b" for n=2 and "" for n=4; "a,,c" gives "" for
    // n=2; an empty separator makes the whole text token 1.
    if (n <= 0 || s.empty()) return {};
    std::size_t start = 0;
    for (int i = 1;; ++i) {
        const std::size_t found = sep.empty() ? std::string_view::npos : s.find(sep, start);
        if (i == n) {
            // npos as the length makes substr run to the end of the text.
            const std::size_t length = found == std::string_view::npos ? found : found - start;
            return std::string(s.substr(start, length));
        }
        if (found == std::string_view::npos) return {};
        start = found + sep.size();
    }
}

// "a;b;c" with ";" returns "a" and leaves "b;c"; with no separator the whole text moves out and s
// becomes empty.
std::string CutToken(std::string& s, std::string_view sep) {
    const std::size_t found = sep.empty() ? std::string::npos : s.find(sep);
    if (found == std::string::npos) {
        std::string all = std::move(s);
        s.clear();
        return all;
    }
    std::string head = s.substr(0, found);
    s.erase(0, found + sep.size());
    return head;
}

int NumToken(std::string_view s, std::string_view sep) {
    if (s.empty()) return 0;
    if (sep.empty()) return 1;
    // Overwriting the first character of each hit lets overlapping hits count too; the mark must
    // differ from that character, or the same hit would be found forever.
    const char mark = sep.front() == '#' ? '*' : '#';
    std::string text(s);
    int count = 1;
    // The result is hits plus one: "aaa" with "aa" finds 0, marks it to "#aa", finds 1, marks it
    // to "##a", so it counts 3.
    for (std::size_t found = text.find(sep); found != std::string::npos; found = text.find(sep)) {
        text[found] = mark;
        ++count;
    }
    return count;
}

std::string SwapStr(std::string_view s, std::string_view oldText, std::string_view newText,
                    bool doTrim) {
    std::string out;
    // Nothing is replaced when old and new differ only in ASCII case: SwapStr("Abc", "abc", "ABC")
    // returns "Abc", though the search itself is case-sensitive.
    if (oldText.empty() || equalsIgnoreAsciiCase(oldText, newText)) {
        out = s;
    } else {
        std::size_t start = 0;
        // Scanning resumes after each inserted text, so it is never rescanned: replacing "a" with
        // "aa" in "aa" gives "aaaa".
        for (std::size_t found = s.find(oldText); found != std::string_view::npos;
             found = s.find(oldText, start)) {
            out.append(s.substr(start, found - start)).append(newText);
            start = found + oldText.size();
        }
        out.append(s.substr(start));
    }
    return doTrim ? std::string(trimBlanks(out)) : out;
}

std::string PadL(std::string_view s, std::initializer_list<int> args) {
    if (args.size() == 0) return std::string(s);
    // The first argument is the width, the second an optional fill code point (space otherwise);
    // lengths are bytes of the legacy encoding.
    const int width = *args.begin();
    const std::string fill = utf8Of(args.size() > 1 ? *(args.begin() + 1) : ' ');
    const int fillWidth = legacyByteLength(fill);
    int length = legacyByteLength(s);
    std::string prefix;
    // A fill of several bytes can overshoot: width 5, text length 4, fill length 2 gives one fill
    // and length 6; the text is never cut, and a zero-length fill stops the loop.
    while (length < width && fillWidth > 0) {
        prefix += fill;
        length += fillWidth;
    }
    return prefix.append(s);
}

std::string ZeroATfirst(std::int64_t value, int width) {
    const bool negative = value < 0;
    // Unsigned negation covers the most negative int64 too; the width counts digits only: -5 with
    // width 3 gives "-005".
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return negative ? "-" + digits : digits;
}

// Only this exact IPv4 loopback literal counts; "localhost" gives false.
bool IsLocalAddress(std::string_view s) { return s == "127.0.0.1"; }

std::string GetCHTButtonCaption(std::string_view s) {
    static constexpr std::pair<std::string_view, std::string_view> captions[] = {
        {"Yes", "是(&Y)"},     {"No", "否(&N)"},        {"OK", "确定"},
        {"Cancel", "取消"},    {"Abort", "中断(&A)"},   {"Retry", "重试(&R)"},
        {"Ignore", "忽略(&I)"}, {"All", "全部(&A)"},     {"NoToAll", "全否(&o)"},
        {"YesToAll", "全是(&A)"}, {"Help", "帮助(&H)"},
    };
    // The lookup is exact and case-sensitive; unknown names come back unchanged.
    for (const auto& [name, caption] : captions)
        if (name == s) return std::string(caption);
    return std::string(s);
}

double StrToExtDef(std::string_view s, double fallback) {
    s = trimBlanks(s);
    std::size_t i = 0;
    // The sign is taken off here because from_chars does not accept a leading '+': " -1.5e3 "
    // parses "1.5e3" to 1500 and returns -1500, "+.5" gives 0.5, "1,5" and "1e" give the fallback.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // from_chars alone would also take "inf", "nan" and hexadecimal forms; only decimal
    // numbers with at least one digit before the exponent count.
    bool digit = false;
    for (std::size_t j = i; j < s.size() && s[j] != 'e' && s[j] != 'E'; ++j) {
        if (s[j] >= '0' && s[j] <= '9') digit = true;
        else if (s[j] != '.') return fallback;
    }
    if (!digit) return fallback;
    const char* begin = s.data() + i;
    const char* end = s.data() + s.size();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::general);
    if (ec != std::errc() || ptr != end) return fallback;
    return i > 0 && s[0] == '-' ? -value : value;
}

Variant IIF(bool cond, const Variant& a, const Variant& b) { return cond ? a : b; }

bool IsVarEmptyOrNull(const Variant& v) { return v.isEmpty() || v.isNull(); }

int CompareFloat(double a, double b) {
    // Rounding both to 15 significant digits first makes 0.1 + 0.2 equal 0.3.
    auto rounded = [](double v) {
        char buf[40];
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
        double back = v;
        std::from_chars(buf, res.ptr, back, std::chars_format::general);
        return back;
    };
    const double x = rounded(a);
    const double y = rounded(b);
    // The tolerance is absolute after rounding, so tiny values such as 1e-11 and 2e-11 compare as
    // equal.
    if (std::fabs(x - y) < 1e-10) return 0;
    return x < y ? -1 : 1;
}

Variant VyStrToWideString(const Variant& v, int codePage) {
    try {
        return decodeElements(v, codePage);
    } catch (const std::exception& e) {
        // Decoding errors go to the "libstrs" alert file, one file per day, and the value is
        // returned undecoded.
        WriteToAlertFile("libstrs", std::string("LINE[115] ") + e.what(), "D");
        return v;
    }
}

// Name "Q" with the array [2, "a", "b", "c"] gives "Q", "2", "a", "b", each followed by byte 0x03:
// element 0 is the count and is written too; anything other than a one-dimensional array gives
// just the name and 0x03.
std::string BLVariantToWideString(std::string_view name, const Variant& params) {
    std::string out(name);
    out += '\x03';
    if (!params.isArray() || params.array().dimCount() != 1) return out;
    const VariantArray& p = params.array();
    int last = p.highBound();
    try {
        // A count beyond the elements present is capped at the high bound.
        last = std::min(last, p.lowBound() + p.at(p.lowBound()).toInt());
    } catch (const VariantError&) {
        // A count that is no number: every element present is passed.
    }
    for (int i = p.lowBound(); i <= last; ++i) {
        out += VarToStr(p.at(i));
        out += '\x03';
    }
    return out;
}

std::string AlertLogRoot() {
    RegistryKey key;
    if (!key.open(kTolvaneKey)) return {};
    // ClientPath is tried before ServerPath, and an empty value counts as missing.
    for (const char* name : {"ClientPath", "ServerPath"}) {
        const auto path = key.readString(name);
        if (path && !path->empty()) return normalisedFolder(*path);
    }
    return {};
}

bool WriteToAlertFile(std::string_view name, std::string_view msg, std::string_view mode) {
    try {
        std::string root = AlertLogRoot();
        if (root.empty()) root = programFolder();
        const std::filesystem::path folder = root + "Log";
        std::error_code ec;
        // The error is not checked here; a folder that cannot be made makes the open below fail,
        // returning false.
        std::filesystem::create_directories(folder, ec);

        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            now.time_since_epoch()).count() % 1000;
        std::tm tm{};
        localtime_r(&t, &tm);
        // "M" gives one file per month, "Y" one per year, anything else one per day.
        const char* stampFormat = mode == "M" ? "%Y%m" : mode == "Y" ? "%Y" : "%Y%m%d";
        char stamp[16];
        std::strftime(stamp, sizeof stamp, stampFormat, &tm);
        char when[40];
        std::strftime(when, sizeof when, "%Y/%m/%d %H:%M:%S", &tm);
        char millis[8];
        std::snprintf(millis, sizeof millis, ":%03d", static_cast<int>(ms));

        std::string file = "Alert_" + std::string(name) + "_" + stamp;
        // A name that contains a dot gets no ".log" extension.
        if (name.find('.') == std::string_view::npos) file += ".log";
        std::ofstream out(folder / file, std::ios::app | std::ios::binary);
        if (!out) return false;
        // Each entry is one line, "[YYYY/MM/DD HH:MM:SS:mmm] msg", with the milliseconds taken
        // within the current second.
        out << '[' << when << millis << "] " << msg << '\n';
        out.close();
        // Closing before the check makes a failed final flush report false.
        return !out.fail();
    } catch (const std::exception&) {
        // Filesystem and stream exceptions are turned into false, so logging never raises to the
        // caller.
        return false;
    }
}

}  // namespace vyk
