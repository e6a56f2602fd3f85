/*
 * Finds UserDef.ini in a client folder, loads it once into an IniFile, and answers look-ups in its
 * VoucherFormatDef section. The default constructor takes the folder from the ClientPath of
 * TTolvaneIniC and hands it to the folder constructor, which builds the path and loads the file.
 */
#include "options/UserDefIni.h"

#include "services/LibStrs.h"
#include "services/TolvaneINI.h"

namespace vyk {
namespace {

constexpr std::string_view kSection = "VoucherFormatDef";

std::string clientFolderOfConfiguration() {
    return TTolvaneIniC().ClientPath;
}

}  // namespace

UserDefIni::UserDefIni() : UserDefIni(clientFolderOfConfiguration()) {}

UserDefIni::UserDefIni(std::string_view clientFolder) {
    if (clientFolder.empty()) return;
    fileName_ = std::string(clientFolder);
    // The '/' is added only when it is missing, so "dir" and "dir/" both give "dir/UserDef.ini".
    if (fileName_.back() != '/') fileName_ += '/';
    fileName_ += "UserDef.ini";
    ini_.load(fileName_);  // a missing file leaves every format "<New>"
}

std::vector<std::string> UserDefIni::entries() const {
    std::vector<std::string> lines;
    for (const auto& [key, value] : ini_.entries(kSection)) lines.push_back(key + "=" + value);
    return lines;
}

std::string UserDefIni::defaultFormat(std::string_view section, std::string_view name) const {
    const std::string key = SwapStr(std::string(section) + "_" + std::string(name), "=",
                                    "$EQUAL$", false);
    return ini_.value(kSection, key).value_or("<New>");
}

}  // namespace vyk
