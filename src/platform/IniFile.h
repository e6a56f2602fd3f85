#pragma once
// Reads an INI file (sections, "name=value" entries, ";" and "#" comments) and keeps the order of
// sections and of the entries within each. Look-ups ignore the case of section and key names, as
// the profile files of the original platform do. Reading only; nothing is ever written back.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vyk {

class IniFile {
public:
    using Entry = std::pair<std::string, std::string>;
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    // Reads a file. A file that cannot be opened leaves the object empty and returns false;
    // malformed lines are skipped (the first one's number is kept in firstBadLine()) and the
    // rest is read.
    bool load(const std::string& path);
    // The same for text already in memory.
    void parse(std::string_view text);

    bool hasSection(std::string_view section) const;
    // The value of the first entry named key, or nothing when the section or the key is absent.
    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // Whole decimal integers only; anything else (empty, "12abc") gives the fallback.
    int readInteger(std::string_view section, std::string_view key, int fallback) const;
    // Entries of a section in file order; empty when the section is absent.
    std::vector<Entry> entries(std::string_view section) const;

    const std::vector<Section>& sections() const { return sections_; }
    int firstBadLine() const { return firstBadLine_; }  // 0 when every line was well formed

private:
    static int onEntry(void* user, const char* section, const char* name, const char* value);
    Section& sectionFor(std::string_view name);
    std::string prepare(std::string_view text);
    const Section* find(std::string_view section) const;

    std::vector<Section> sections_;
    int firstBadLine_ = 0;
    std::vector<Entry> longEntries_;  // only while parsing
};

}  // namespace vyk
