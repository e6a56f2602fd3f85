#include "platform/IniFile.h"

#include <cctype>
#include <charconv>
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

}  // namespace

// inih calls this for every section header and entry. A section that appears twice is merged
// into the first, so a look-up sees one section per name, in the order of first appearance.
int IniFile::onEntry(void* user, const char* section, const char* name, const char* value) {
    auto* ini = static_cast<IniFile*>(user);
    Section& s = ini->sectionFor(section);
    if (name && value) s.entries.emplace_back(name, value);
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
    firstBadLine_ = 0;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a UTF-8 byte order mark
    registerHeaders(text);
    const std::string copy(text);
    // inih goes on after a malformed line and reports the first one's number.
    const int rc = ini_parse_string(copy.c_str(), &IniFile::onEntry, this);
    if (rc > 0) firstBadLine_ = rc;
}

// inih reports a section only through its entries; an empty section is still a section (a
// registry key without values), so headers are taken from the text first, in order.
void IniFile::registerHeaders(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.front())))
            line.remove_prefix(1);
        if (line.empty() || line.front() != '[') continue;
        const std::size_t close = line.find(']');
        if (close != std::string_view::npos) sectionFor(line.substr(1, close - 1));
    }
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
