#pragma once
// The client and server configuration objects. Each reads the registry key
// "Software\Vyk\Tolvane" and one profile file when constructed, keeps the values in fields and is
// dropped right after use; nothing is cached and nothing is written back. Paths use "/" and end
// with "/"; values written with "\" in the registry or the profile are accepted.

#include "platform/Variant.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vyk {

class IniFile;

// Path unchanged when it names a drive (begins with "/" or a letter and ":"), Base + Path
// without its first character when Path begins with "\", else Base + Path; "\" becomes "/".
std::string JoinClientPath(std::string_view path, std::string_view base);

// The operating-system user name (getpwuid of the effective user, else $USER), at most 32
// characters.
std::string OperatingSystemUserName();

// What both objects share: installation folder, profile and code pages.
class TTolvaneIniBase {
public:
    std::string ClientPath;
    std::string ProfilePath;
    std::string ProfileType = "0";
    std::string ProfileName = "Default";
    std::string UICodePage;
    std::string DBCodePage = "936";
    std::string SysCodePage;
    std::uint8_t UIChangeType = 0;
    std::uint8_t DBChangeType = 0;
    bool SupportCallBack = false;
    std::string IniFileName;

    std::string ErrorCode;
    std::vector<std::string> WorkDLLPaths;
    std::string Version;

    // True when the registry and the profile were read to the end.
    bool loaded() const { return loaded_; }

protected:
    TTolvaneIniBase();
    // Registry and profile location; false (with ErrorCode "E;000015" when the key cannot be
    // opened) when there is nothing to read.
    bool locate(const char* pathValue, const char* iniName, IniFile& ini);
    void readCodePages(const IniFile& ini);
    void readWorkDLLPaths(const IniFile& ini, const char* defaultFolder);

    bool loaded_ = false;
};

class TTolvaneIniC : public TTolvaneIniBase {
public:
    TTolvaneIniC();

    Variant Servers;  // [0][i] host, [1][i] port of server i
    // "Server Information" "TLSTrustFile": PEM certificates the client trusts; set, it reaches
    // the application server over TLS only. A relative path is taken from ClientPath.
    std::string TlsTrustFile;
    // "Server Information" "AllowPlainSecret": the secret may go in clear text beyond loopback.
    bool AllowPlainSecret = false;
    std::string LangType = "ENG";
    std::string CreateGifBeforeSendKq = "Y";
    std::string AutoCheckNewMsg = "1";
    std::string CheckInterval = "1";
    std::string PopupMsg = "1";
    std::string LoginCheck = "0";

private:
    bool load();
};

class TTolvaneIniS : public TTolvaneIniBase {
public:
    TTolvaneIniS();

    // Replaces the contents of list with WorkDLLPaths.
    void GetDLLPath(std::vector<std::string>& list) const;

    Variant DBSettings;  // 4 x 8 cells, rows 0-3, columns 0-7
    std::uint8_t DBKind = 0;  // 1 Oracle, 2 DB2, 0 SQL Server and others
    std::string SystemControlAddress;
    std::string OtherSystemControlAddress;

private:
    bool load();
    void readDatabaseSettings(const IniFile& ini);
};

}  // namespace vyk
