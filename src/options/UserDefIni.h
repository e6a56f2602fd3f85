#pragma once
// The user's default voucher formats: section "VoucherFormatDef" of UserDef.ini in the client
// folder, one "Section_Name=Format" entry per report. Read once when constructed, never written.

#include "platform/IniFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace vyk {

class UserDefIni {
public:
    // Reads UserDef.ini from the client folder of the client configuration.
    UserDefIni();
    // Reads UserDef.ini from clientFolder; an empty folder reads nothing.
    explicit UserDefIni(std::string_view clientFolder);

    const std::string& fileName() const { return fileName_; }
    // The section's entries as "key=value" lines, in file order.
    std::vector<std::string> entries() const;
    // The format stored for key Section + "_" + Name, "=" in the key written as "$EQUAL$"
    // (an INI key cannot hold "="); "<New>" when there is none.
    std::string defaultFormat(std::string_view section, std::string_view name) const;

private:
    std::string fileName_;
    IniFile ini_;
};

}  // namespace vyk
