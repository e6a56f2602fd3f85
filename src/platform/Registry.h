#pragma once
// The machine-wide registry, read-only: an INI-style file named by the environment variable
// VYK_REGISTRY (default /etc/vyk/registry.ini) with one section per key, for example
//   [Software\Vyk\Tolvane]
//   ClientPath=/opt/vyk/client/
// Key and value names ignore letter case, as the original registry does. A missing or
// unreadable file, or a missing section, is a key that cannot be opened.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vyk {

class RegistryKey {
public:
    // The file the registry is read from, as the environment names it now.
    static std::string registryFile();

    // Opens a key (a path such as "Software\Vyk\Tolvane") read-only; false when the registry
    // file cannot be read or holds no such key. Every call rereads the file.
    bool open(std::string_view keyPath);
    bool isOpen() const { return open_; }

    // A value of the open key; nothing when the key is not open or has no such value.
    std::optional<std::string> readString(std::string_view name) const;

private:
    bool open_ = false;
    std::vector<std::pair<std::string, std::string>> values_;
};

// The one key the client reads.
inline constexpr std::string_view kTolvaneKey = "Software\\Vyk\\Tolvane";

}  // namespace vyk
