/*
 * Reads the registry file each time a key is opened, picks the section whose name matches the key
 * path once backslashes are trimmed and case is lowered, and keeps a copy of that section's
 * entries. readString then searches only that copy, folding case on both sides, so value lookups
 * do not touch the file.
 */
#include "platform/Registry.h"

#include "platform/IniFile.h"

#include <cctype>
#include <cstdlib>

namespace vyk {

namespace {

// Each byte goes through unsigned char, so bytes above 0x7F are valid arguments to tolower.
std::string foldCase(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Key paths compare ignoring case and a leading or trailing backslash.
std::string normaliseKey(std::string_view key) {
    while (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    while (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    return foldCase(key);
}

}  // namespace

std::string RegistryKey::registryFile() {
    const char* env = std::getenv("VYK_REGISTRY");
    return env && *env ? std::string(env) : std::string("/etc/vyk/registry.ini");
}

bool RegistryKey::open(std::string_view keyPath) {
    // Reset first, so a failed open leaves no values from an earlier key and readString finds
    // nothing.
    open_ = false;
    values_.clear();
    IniFile ini;
    if (!ini.load(registryFile())) return false;
    const std::string wanted = normaliseKey(keyPath);
    for (const auto& section : ini.sections()) {
        if (normaliseKey(section.name) != wanted) continue;
        values_ = section.entries;
        open_ = true;
        return true;
    }
    return false;
}

std::optional<std::string> RegistryKey::readString(std::string_view name) const {
    const std::string wanted = foldCase(name);
    for (const auto& [key, value] : values_)
        if (foldCase(key) == wanted) return value;
    return std::nullopt;
}

}  // namespace vyk
