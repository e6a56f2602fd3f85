#include "platform/IniFile.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <ini.h>

namespace vyk {

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// inih, as packaged, cuts a value at " ;" (an inline comment) and lines at 200 bytes, reads
// an indented line as the continuation of the entry before it, and takes ':' as a separator.
// Profile files know none of that, so the text is prepared line by line before inih sees it:
// ';' and ':' inside a line travel as kSemicolon and kColon, a long entry is stood in for by
// kLongEntry plus its index, indentation goes, and a comment line is blanked so that no part
// of it can be read as an entry.
constexpr char kSemicolon = '\x1F';
constexpr char kColon = '\x1D';
constexpr char kLongEntry = '\x1E';
constexpr std::size_t kLongLine = 180;

std::string_view trimmedLeft(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    return s;
}

std::string_view trimmed(std::string_view s) {
    s = trimmedLeft(s);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string restored(const char* text) {
    std::string out(text ? text : "");
    for (char& c : out) {
        if (c == kSemicolon) c = ';';
        else if (c == kColon) c = ':';
    }
    return out;
}

// One pair of matching quotes around a value is dropped ("10.0.0.9" reads as 10.0.0.9).
std::string unquoted(std::string value) {
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.substr(1, value.size() - 2) : value;
}

}  // namespace

// inih calls this for every entry. A section that appears twice is merged into the first, so a
// look-up sees one section per name, in the order of first appearance.
int IniFile::onEntry(void* user, const char* section, const char* name, const char* value) {
    auto* ini = static_cast<IniFile*>(user);
    Section& s = ini->sectionFor(restored(section));
    if (!name || !value) return 1;
    if (name[0] == kLongEntry) {
        const std::size_t index = std::strtoul(name + 1, nullptr, 10);
        if (index < ini->longEntries_.size()) s.entries.push_back(ini->longEntries_[index]);
        return 1;
    }
    s.entries.emplace_back(restored(name), unquoted(restored(value)));
    return 1;
}

IniFile::Section& IniFile::sectionFor(std::string_view name) {
    for (auto& s : sections_)
        if (equalsIgnoreCase(s.name, name)) return s;
    sections_.push_back({std::string(name), {}});
    return sections_.back();
}

bool IniFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        sections_.clear();
        firstBadLine_ = 0;
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    parse(text);
    return true;
}

void IniFile::parse(std::string_view text) {
    sections_.clear();
    longEntries_.clear();
    firstBadLine_ = 0;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte order mark
    const std::string prepared = prepare(text);
    // inih goes on after a malformed line and reports the first one's number.
    const int rc = ini_parse_string(prepared.c_str(), &IniFile::onEntry, this);
    if (rc > 0) firstBadLine_ = rc;
    longEntries_.clear();
}

// One output line per input line, so inih's line numbers stay those of the file. Section headers
// are registered here too: inih reports a section only through its entries, and an empty section
// is still a section (a registry key without values).
std::string IniFile::prepare(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmedLeft(text.substr(pos, end - pos));
        pos = end + 1;
        const bool comment = !line.empty() && (line.front() == ';' || line.front() == '#');
        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.find(']');
            if (close != std::string_view::npos) sectionFor(line.substr(1, close - 1));
        }
        if (comment) {
            out += '\n';
            continue;
        }
        const std::size_t equals = line.find('=');
        if (line.size() > kLongLine && equals != std::string_view::npos) {
            longEntries_.emplace_back(std::string(trimmed(line.substr(0, equals))),
                                      unquoted(std::string(trimmed(line.substr(equals + 1)))));
            out += kLongEntry + std::to_string(longEntries_.size() - 1) + "=\n";
            continue;
        }
        std::string kept(line);
        for (char& c : kept) {
            if (c == ';') c = kSemicolon;
            else if (c == ':') c = kColon;
        }
        out += kept + '\n';
    }
    return out;
}

const IniFile::Section* IniFile::find(std::string_view section) const {
    for (const auto& s : sections_)
        if (equalsIgnoreCase(s.name, section)) return &s;
    return nullptr;
}

bool IniFile::hasSection(std::string_view section) const { return find(section) != nullptr; }

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
    if (const Section* s = find(section))
        for (const auto& [name, val] : s->entries)
            if (equalsIgnoreCase(name, key)) return val;
    return std::nullopt;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    auto v = value(section, key);
    return v ? *v : std::string(fallback);
}

int IniFile::readInteger(std::string_view section, std::string_view key, int fallback) const {
    const auto v = value(section, key);
    if (!v || v->empty()) return fallback;
    const char* begin = v->data();
    const char* end = begin + v->size();
    if (*begin == '+' && v->size() > 1 && begin[1] != '-') ++begin;  // from_chars takes no '+'
    int result = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, result);
    return ec == std::errc() && ptr == end ? result : fallback;
}

std::vector<IniFile::Entry> IniFile::entries(std::string_view section) const {
    const Section* s = find(section);
    return s ? s->entries : std::vector<Entry>{};
}

}  // namespace vyk
