/*
 * Builds the client and server configuration objects from a registry key and a profile INI file.
 * Each constructor runs load, which calls locate to find ClientPath and the INI file. Load then
 * reads the code pages, its own settings and the work-DLL folders, and loaded_ records whether it
 * ran to the end. The helpers turn "\" into "/", trim and upper-case text, and join relative paths
 * to ClientPath. The server object also lays out its database settings in a 4 x 8 Variant grid.
 */
#include "services/TolvaneINI.h"

#include "platform/IniFile.h"
#include "platform/LegacyText.h"
#include "platform/Registry.h"
#include "services/LibStrs.h"
#include "services/OrvelGeneratorU.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace vyk {

namespace {

std::string withSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

std::string asFolder(std::string path) {
    path = withSlashes(std::move(path));
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

std::string trimmedText(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return std::string(s);
}

// The semicolon-separated host list, each name trimmed; empty names (";;", a trailing ";",
// blanks) are skipped.
std::vector<std::string> hostNames(std::string list) {
    std::vector<std::string> hosts;
    // The loop ends only once CutToken has used up the list. For example, " a ; ;b;" gives "a" and
    // "b".
    while (!list.empty()) {
        const std::string host = trimmedText(CutToken(list, ";"));
        if (!host.empty()) hosts.push_back(host);
    }
    return hosts;
}

std::string upperText(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool isTrueText(const std::string& s) {
    const std::string u = upperText(trimmedText(s));
    // Compared after trimming and upper-casing, so " yes " and "true" both count. Anything else,
    // "2" included, is false.
    return u == "1" || u == "Y" || u == "YES" || u == "TRUE";
}

std::uint8_t uiChangeType(const std::string& ui, const std::string& sys) {
    // Only the two code-page strings decide. A UI of "950" gives 2 whatever the system; a UI of
    // "936" on a "950" system gives 4; every other pair gives 0.
    if (ui == "950") return 2;
    if (ui == "936" && sys == "950") return 4;
    return 0;
}

std::uint8_t dbChangeType(const std::string& ui, const std::string& db) {
    // Only the two crossed pairs are non-zero. A UI of "950" with a database of "936" gives 2, and
    // the reverse gives 1.
    if (ui == "950" && db == "936") return 2;
    if (ui == "936" && db == "950") return 1;
    return 0;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

constexpr const char* kDbe = "DBE Setting";
constexpr const char* kPasswordCtrl = "DBPasswordCtrl";

}  // namespace

std::string JoinClientPath(std::string_view path, std::string_view base) {
    // A leading "/" or a drive letter with ":" is kept as given, so ("C:\x\", base) gives "C:/x/".
    // A leading "\" is dropped and the rest is appended, so ("\Pkg\", "/opt/t/") gives
    // "/opt/t/Pkg/". No separator is inserted between base and path.
    const bool namesDrive =
        (!path.empty() && path.front() == '/') ||
        (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':');
    if (namesDrive) return withSlashes(std::string(path));
    if (!path.empty() && path.front() == '\\')
        return withSlashes(std::string(base) + std::string(path.substr(1)));
    return withSlashes(std::string(base) + std::string(path));
}

std::string OperatingSystemUserName() {
    std::string name;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) name = pw->pw_name;
    else if (const char* env = std::getenv("USER")) name = env;
    // Cut to 32 bytes. The result is empty when neither source gives a name.
    return name.substr(0, 32);
}

TTolvaneIniBase::TTolvaneIniBase() {
    // Before any profile is read, the UI code page equals the system one and DBCodePage keeps
    // "936", so both change types start from those values. readCodePages later recomputes them
    // from the profile.
    SysCodePage = std::to_string(systemCodePage());
    UICodePage = SysCodePage;
    UIChangeType = uiChangeType(UICodePage, SysCodePage);
    DBChangeType = dbChangeType(UICodePage, DBCodePage);
}

bool TTolvaneIniBase::locate(const char* pathValue, const char* iniName, IniFile& ini) {
    RegistryKey key;
    if (!key.open(kTolvaneKey)) {
        ErrorCode = "E;000015";
        return false;
    }
    // A missing value leaves ClientPath empty, and load fails without setting an error code,
    // unlike a key that cannot be opened. ProfileType is read before that check, so it is kept
    // even then.
    ClientPath = key.readString(pathValue).value_or("");
    if (const auto type = key.readString("ProfileType")) ProfileType = *type;
    if (ClientPath.empty()) return false;
    ClientPath = asFolder(ClientPath);

    ProfilePath = ClientPath;
    // Any ProfileType other than empty or "0" selects the per-user folder Profile/<user>/ under
    // ClientPath.
    if (!ProfileType.empty() && ProfileType != "0") {
        ProfileName = OperatingSystemUserName();
        ProfilePath = ClientPath + "Profile/" + ProfileName + "/";
    }
    IniFileName = ProfilePath + iniName;
    // A per-user profile without its own file shares the one in the installation folder.
    if (!fileExists(IniFileName)) {
        ProfilePath = ClientPath;
        IniFileName = ClientPath + iniName;
    }
    ini.load(IniFileName);  // a missing file leaves every key at its default
    return true;
}

void TTolvaneIniBase::readCodePages(const IniFile& ini) {
    Version = ini.readString("ProductVersion", "Version", "");
    UICodePage = ini.readString("CodePage", "UICodePage", SysCodePage);
    DBCodePage = ini.readString("CodePage", "DBCodePage", "936");
    UIChangeType = uiChangeType(UICodePage, SysCodePage);
    DBChangeType = dbChangeType(UICodePage, DBCodePage);
}

void TTolvaneIniBase::readWorkDLLPaths(const IniFile& ini, const char* defaultFolder) {
    WorkDLLPaths.clear();
    for (const auto& entry : ini.entries("WorkDLLPath")) {
        std::string folder = entry.second;
        // A trailing "\" makes JoinClientPath return a folder. The entry "PKG" becomes
        // "<ClientPath>PKG/", and an empty entry becomes ClientPath itself.
        if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '\\';
        WorkDLLPaths.push_back(JoinClientPath(folder, ClientPath));
    }
    // With no entries, the default folder under ClientPath is the only one, for example
    // "<ClientPath>C_PKG/".
    if (WorkDLLPaths.empty()) WorkDLLPaths.push_back(ClientPath + defaultFolder);
}

// Fields read before a failure keep their values; only loaded_ tells whether the whole load
// succeeded.
TTolvaneIniC::TTolvaneIniC() { loaded_ = load(); }

bool TTolvaneIniC::load() {
    IniFile ini;
    if (!locate("ClientPath", "TolvaneC.ini", ini)) return false;

    LangType = ini.readString("Client Components", "LangType", "ENG");
    CreateGifBeforeSendKq = ini.readString("UserDefine", "CreateGifBeforeSendKq", "Y");
    readCodePages(ini);
    SupportCallBack = isTrueText(ini.readString("Server Information", "SupportCallBack", "0"));
    const std::string trustFile = trimmedText(ini.readString("Server Information", "TLSTrustFile", ""));
    if (!trustFile.empty()) TlsTrustFile = JoinClientPath(trustFile, ClientPath);
    AllowPlainSecret = isTrueText(ini.readString("Server Information", "AllowPlainSecret", "0"));
    const char* tmc = "TaskMessageCenter Setting";
    AutoCheckNewMsg = ini.readString(tmc, "AutoCheckNewMsg", "1");
    CheckInterval = ini.readString(tmc, "CheckInterval", "1");
    PopupMsg = ini.readString(tmc, "PopupMsg", "1");
    LoginCheck = ini.readString(tmc, "LoginCheck", "0");
    readWorkDLLPaths(ini, "C_PKG/");

    const std::vector<std::string> hosts =
        hostNames(ini.readString("Server Information", "ComputerName", "127.0.0.1"));
    // A value made only of blanks and separators leaves no host, and load fails with this code.
    if (hosts.empty()) {
        ErrorCode = "E;000016";
        return false;
    }
    const int port = ini.readInteger("Server Information", "ServerPort", 211);
    const int count = static_cast<int>(hosts.size());
    // The bounds give 2 rows and one column per host, and every host gets the same port. With
    // "a;b" and no ServerPort, cell (0,0) is "a", (1,0) is 211, (0,1) is "b" and (1,1) is 211.
    Servers = VarArrayCreate({0, 1, 0, count - 1});
    for (int i = 0; i < count; ++i) {
        Servers.at(0, i) = Variant(hosts[static_cast<std::size_t>(i)]);
        Servers.at(1, i) = Variant(port);
    }
    return true;
}

TTolvaneIniS::TTolvaneIniS() { loaded_ = load(); }

void TTolvaneIniS::GetDLLPath(std::vector<std::string>& list) const { list = WorkDLLPaths; }

bool TTolvaneIniS::load() {
    IniFile ini;
    if (!locate("ServerPath", "TolvaneS.ini", ini)) return false;
    readCodePages(ini);
    readDatabaseSettings(ini);
    // The server reads SupportCallBack from the DBPasswordCtrl section, not from "Server
    // Information".
    SupportCallBack = isTrueText(ini.readString(kPasswordCtrl, "SupportCallBack", "0"));
    readWorkDLLPaths(ini, "S_PKG/");
    return true;
}

void TTolvaneIniS::readDatabaseSettings(const IniFile& ini) {
    // Row 0 holds the main database and row 1 the temporary one. Their columns are alias, user,
    // password, type, database name, server or driver name, connection timeout and command
    // timeout. Row 2 holds the DBPasswordCtrl host and ports plus the code order, and row 3 the
    // Ect alias, user and password. Any other cells in rows 2 and 3 keep what VarArrayCreate put
    // there.
    DBSettings = VarArrayCreate({0, 3, 0, 7});
    auto text = [&](int row, int col, const char* section, const char* key, const char* fallback) {
        DBSettings.at(row, col) = Variant(ini.readString(section, key, fallback));
    };
    auto number = [&](int row, int col, const char* section, const char* key, int fallback) {
        DBSettings.at(row, col) = Variant(ini.readInteger(section, key, fallback));
    };
    auto password = [&](int row, const char* key) {
        // The stored form is decoded, so a malformed one leaves the error marker in the cell.
        DBSettings.at(row, 2) = Variant(DecodeDbPassword(ini.readString(kDbe, key, "")));
    };
    text(0, 0, kDbe, "MainAlias", "Pelion");
    text(0, 1, kDbe, "MainUserName", "sa");
    password(0, "XXXXXX");
    text(0, 3, kDbe, "MainDBType", "MSSQL");
    text(0, 4, kDbe, "MainDBName", "");
    text(0, 5, kDbe, "MainServerName", "");
    number(0, 6, kDbe, "MainConnectionTimeOut", 300);
    number(0, 7, kDbe, "MainCommandTimeOut", 3000);
    text(1, 0, kDbe, "TempAlias", "PelionTemp");
    text(1, 1, kDbe, "TempUserName", "sa");
    password(1, "TempPassword");
    text(1, 3, kDbe, "TempDBType", "PARADOX");
    text(1, 4, kDbe, "TempDBName", "");
    text(1, 5, kDbe, "TempDriverName", "PostgreSQL");
    number(1, 6, kDbe, "TempConnectionTimeOut", 300);
    number(1, 7, kDbe, "TempCommandTimeOut", 3000);
    DBSettings.at(2, 0) = Variant(trimmedText(ini.readString(kPasswordCtrl, "ComputerName", "")));
    number(2, 1, kPasswordCtrl, "ServerPort", 211);
    number(2, 2, kPasswordCtrl, "ClientSocketPort", 1024);
    text(2, 3, kDbe, "DataBaseCodeOrder", "Chinese_Taiwan_Stroke_BIN");
    text(3, 0, kDbe, "EctAlias", "EDIDATA");
    text(3, 1, kDbe, "EctUserName", "sa");
    text(3, 2, kDbe, "EctPassword", "");  // kept as stored

    // The value comes from the grid, so the main server name must be written before the addresses.
    // A blank address key falls back to it.
    const std::string mainServer = DBSettings.at(0, 5).toString();
    auto address = [&](const char* key) {
        const std::string value = trimmedText(ini.readString(kDbe, key, ""));
        return value.empty() ? mainServer : value;
    };
    SystemControlAddress = address("SystemControlAddress");
    OtherSystemControlAddress = address("OtherSystemControlAddress");

    const std::string dbType = upperText(DBSettings.at(0, 3).toString());
    // The comparison ignores case but does not trim, so "oracle" gives 1, "Db2" gives 2 and "
    // Oracle" gives 0.
    DBKind = dbType == "ORACLE" ? 1 : dbType == "DB2" ? 2 : 0;
}

}  // namespace vyk
