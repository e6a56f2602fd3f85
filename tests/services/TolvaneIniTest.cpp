/*
 * Tests the client (TTolvaneIniC) and server (TTolvaneIniS) settings readers. ConfigFixture's
 * registry() and write() helpers create the registry entry and the profile files under root_. Each
 * reader loads everything in its constructor, so a test sets up the files first and then builds a
 * new object to see changed content. The tests fix the defaults, how paths are joined and
 * normalised, the server list, the code page change types, the per-user profile fallback and when
 * loaded() and ErrorCode report failure.
 */
#include "services/TolvaneINI.h"

#include "ConfigFixture.h"
#include "services/OrvelGeneratorU.h"

#include <vector>

namespace vyk {
namespace {

using ClientConfig = ConfigFixture;

// The registry names only ClientPath, without a trailing slash, and there is no TolvaneC.ini.
// ClientPath gains the slash, ProfilePath equals ClientPath for profile type 0, the server list
// holds one host with the default port, and the package path is C_PKG under the client folder.
TEST_F(ClientConfig, DefaultsWhenTheProfileFileIsMissing) {
    registry("ClientPath=" + root_ + "client\n");
    const TTolvaneIniC ini;
    EXPECT_TRUE(ini.loaded());
    EXPECT_EQ(ini.ErrorCode, "");
    EXPECT_EQ(ini.ClientPath, root_ + "client/");
    EXPECT_EQ(ini.ProfilePath, ini.ClientPath);
    EXPECT_EQ(ini.ProfileType, "0");
    EXPECT_EQ(ini.ProfileName, "Default");
    EXPECT_EQ(ini.IniFileName, root_ + "client/TolvaneC.ini");
    EXPECT_EQ(ini.SysCodePage, "936");
    EXPECT_EQ(ini.UICodePage, "936");
    EXPECT_EQ(ini.DBCodePage, "936");
    EXPECT_EQ(ini.LangType, "ENG");
    EXPECT_EQ(ini.CreateGifBeforeSendKq, "Y");
    EXPECT_EQ(ini.AutoCheckNewMsg, "1");
    EXPECT_EQ(ini.LoginCheck, "0");
    EXPECT_FALSE(ini.SupportCallBack);
    EXPECT_EQ(ini.TlsTrustFile, "");
    EXPECT_FALSE(ini.AllowPlainSecret);
    EXPECT_EQ(ini.Servers.at(0, 0), Variant("127.0.0.1"));
    EXPECT_EQ(ini.Servers.at(1, 0), Variant(211));
    EXPECT_EQ(ini.WorkDLLPaths, std::vector<std::string>{root_ + "client/C_PKG/"});
}

TEST_F(ClientConfig, ReadsTheProfileFile) {
    registry("ClientPath=" + root_ + "client/\n");
    // Values padded with spaces come back trimmed. The relative backslash trust file path is
    // joined to the client folder. Of the package paths, a leading backslash (A) and a bare name
    // (D) go under the client folder, a drive path (B) and an absolute Unix path (C) stay as they
    // are, and every entry gains a trailing slash.
    write("client/TolvaneC.ini",
          "[Client Components]\nLangType=CHS\n[ProductVersion]\nVersion=7.1\n"
          "[CodePage]\nUICodePage=950\nDBCodePage=936\n"
          "[Server Information]\nComputerName= host1;10.0.0.2; \nServerPort=5000\n"
          "SupportCallBack=yes\nTLSTrustFile= certs\\appserver.crt \nAllowPlainSecret=Y\n"
          "[WorkDLLPath]\nA=\\Pkg\\Sub\nB=D:\\Shared\\Pkg\nC=/opt/pkg\nD=rel\n"
          "[TaskMessageCenter Setting]\nPopupMsg=0\nCheckInterval=5\n");
    const TTolvaneIniC ini;
    ASSERT_TRUE(ini.loaded());
    EXPECT_EQ(ini.LangType, "CHS");
    EXPECT_EQ(ini.Version, "7.1");
    EXPECT_EQ(ini.UICodePage, "950");
    EXPECT_TRUE(ini.SupportCallBack);
    EXPECT_EQ(ini.TlsTrustFile, root_ + "client/certs/appserver.crt");
    EXPECT_TRUE(ini.AllowPlainSecret);
    EXPECT_EQ(ini.PopupMsg, "0");
    EXPECT_EQ(ini.CheckInterval, "5");
    // Two hosts and a trailing semicolon: two rows, each with the one port.
    ASSERT_EQ(VarArrayHighBound(ini.Servers, 2), 1);
    // Row 0 holds the host names and row 1 the ports, with one column per host, so the single
    // ServerPort repeats in each column.
    EXPECT_EQ(ini.Servers.at(0, 0), Variant("host1"));
    EXPECT_EQ(ini.Servers.at(0, 1), Variant("10.0.0.2"));
    EXPECT_EQ(ini.Servers.at(1, 0), Variant(5000));
    EXPECT_EQ(ini.Servers.at(1, 1), Variant(5000));
    const std::vector<std::string> paths{root_ + "client/Pkg/Sub/", "D:/Shared/Pkg/", "/opt/pkg/",
                                         root_ + "client/rel/"};
    EXPECT_EQ(ini.WorkDLLPaths, paths);
}

// Both change types depend on the system code page as well as the profile's, as the cases show.
// With UI and DB at 936, system 936 gives 0/0 and system 950 gives 4/0. System 936 with UI 950
// gives 2/2.
TEST_F(ClientConfig, ChangeTypesFollowTheCodePages) {
    const struct {
        const char* sys;
        const char* ui;
        const char* db;
        int uiChange;
        int dbChange;
    } cases[] = {
        {"936", "936", "936", 0, 0}, {"936", "950", "936", 2, 2}, {"950", "936", "936", 4, 0},
        {"936", "936", "950", 0, 1}, {"437", "437", "936", 0, 0}, {"950", "950", "950", 2, 0},
    };
    registry("ClientPath=" + root_ + "c\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sys) + "/" + c.ui + "/" + c.db);
        // The system code page comes from this environment variable, which is overwritten before
        // each case.
        setenv("VYK_SYSCODEPAGE", c.sys, 1);
        // The profile is rewritten for each case, and a fresh reader picks it up.
        write("c/TolvaneC.ini",
              std::string("[CodePage]\nUICodePage=") + c.ui + "\nDBCodePage=" + c.db + "\n");
        const TTolvaneIniC ini;
        EXPECT_EQ(ini.UIChangeType, c.uiChange);
        EXPECT_EQ(ini.DBChangeType, c.dbChange);
    }
}

// With ProfileType=1 the profile name is the OS user. While Profile/<user>/ has no TolvaneC.ini,
// the shared one in the client folder is read and ProfilePath stays the client folder. Once the
// user's file exists, both come from it.
TEST_F(ClientConfig, PerUserProfileAndItsFallBack) {
    registry("ClientPath=" + root_ + "client\nProfileType=1\n");
    const std::string user = OperatingSystemUserName();
    {
        const TTolvaneIniC ini;  // no file in the user's folder: the shared one
        EXPECT_EQ(ini.ProfileName, user);
        EXPECT_EQ(ini.ProfilePath, root_ + "client/");
        EXPECT_EQ(ini.IniFileName, root_ + "client/TolvaneC.ini");
    }
    write("client/Profile/" + user + "/TolvaneC.ini", "[Client Components]\nLangType=CHT\n");
    const TTolvaneIniC ini;
    EXPECT_EQ(ini.ProfilePath, root_ + "client/Profile/" + user + "/");
    EXPECT_EQ(ini.LangType, "CHT");
}

// E;000015 is reported when the registry file is absent, while LangType still takes its default
// and the server list stays empty. A registry without ClientPath leaves loaded() false with no
// error code at all.
TEST_F(ClientConfig, RegistryAndServerListFailures) {
    {
        const TTolvaneIniC ini;  // no registry file at all
        EXPECT_FALSE(ini.loaded());
        EXPECT_EQ(ini.ErrorCode, "E;000015");
        EXPECT_EQ(ini.LangType, "ENG");
        EXPECT_TRUE(ini.Servers.isEmpty());
    }
    {
        registry("ProfileType=0\n");  // key without ClientPath
        const TTolvaneIniC ini;
        EXPECT_FALSE(ini.loaded());
        EXPECT_EQ(ini.ErrorCode, "");
    }
    registry("ClientPath=C:\\Vyk\\Client\n");
    {
        const TTolvaneIniC ini;  // backslashes normalised; the folder need not exist
        EXPECT_EQ(ini.ClientPath, "C:/Vyk/Client/");
    }
    registry("ClientPath=" + root_ + "c\n");
    // A host list of only a blank name and a separator, together with a non-numeric port, gives
    // E;000016.
    write("c/TolvaneC.ini", "[Server Information]\nComputerName= ; \nServerPort=abc\n");
    const TTolvaneIniC ini;
    EXPECT_FALSE(ini.loaded());
    EXPECT_EQ(ini.ErrorCode, "E;000016");
}

// Host names are trimmed and empty ones skipped; a list of nothing but separators names no server.
TEST_F(ClientConfig, HostListSkipsEmptyNames) {
    registry("ClientPath=" + root_ + "c\n");
    // The surrounding double quotes are removed before the list is split.
    write("c/TolvaneC.ini", "[Server Information]\nComputerName=\" host1 ;; ;host2 ;\"\n");
    {
        const TTolvaneIniC ini;
        ASSERT_TRUE(ini.loaded());
        ASSERT_EQ(VarArrayHighBound(ini.Servers, 2), 1);
        EXPECT_EQ(ini.Servers.at(0, 0), Variant("host1"));
        EXPECT_EQ(ini.Servers.at(0, 1), Variant("host2"));
    }
    write("c/TolvaneC.ini", "[Server Information]\nComputerName=;;;\n");
    const TTolvaneIniC ini;
    EXPECT_FALSE(ini.loaded());
    EXPECT_EQ(ini.ErrorCode, "E;000016");
}

// A section header without ']' and a line without '=' are passed over, and the proper section
// after them is still read.
TEST_F(ClientConfig, MalformedProfileLinesKeepTheRest) {
    registry("ClientPath=" + root_ + "c\n");
    write("c/TolvaneC.ini",
          "[Server Information\ngarbage line\n[Server Information]\nServerPort=x12\n"
          "ComputerName=h\n");
    const TTolvaneIniC ini;
    ASSERT_TRUE(ini.loaded());
    EXPECT_EQ(ini.Servers.at(0, 0), Variant("h"));
    EXPECT_EQ(ini.Servers.at(1, 0), Variant(211));  // not a number: the default port
}

// JoinClientPath puts a path starting with a backslash, or a bare relative path, under the base.
// Unix absolute paths and drive paths are kept, with backslashes turned into slashes, and an empty
// path gives the base.
TEST(JoinClientPath, DrivesBackslashesAndRelativePaths) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"\\Pkg\\", "/base/Pkg/"}, {"Pkg\\", "/base/Pkg/"}, {"/abs/", "/abs/"},
        {"D:\\x\\", "D:/x/"},      {"", "/base/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(JoinClientPath(c.path, "/base/"), c.expected);
    }
}

using ServerConfig = ConfigFixture;

// The server reader fills a grid of defaults even with no TolvaneS.ini. Cells left unset, such as
// (2,4) and (3,7), are empty Variants rather than empty strings. GetDLLPath replaces the vector's
// content, so "stale" is gone afterwards.
TEST_F(ServerConfig, DefaultsOfEveryDatabaseCell) {
    registry("ServerPath=" + root_ + "server\n");
    const TTolvaneIniS ini;
    ASSERT_TRUE(ini.loaded());
    const struct {
        int row, col;
        Variant value;
    } cells[] = {
        {0, 0, "Pelion"}, {0, 1, "sa"}, {0, 2, ""}, {0, 3, "MSSQL"}, {0, 4, ""}, {0, 5, ""},
        {0, 6, 300}, {0, 7, 3000}, {1, 0, "PelionTemp"}, {1, 1, "sa"}, {1, 2, ""},
        {1, 3, "PARADOX"}, {1, 4, ""}, {1, 5, "PostgreSQL"}, {1, 6, 300}, {1, 7, 3000},
        {2, 0, ""}, {2, 1, 211}, {2, 2, 1024}, {2, 3, "Chinese_Taiwan_Stroke_BIN"},
        {2, 4, Variant()}, {3, 0, "EDIDATA"}, {3, 1, "sa"}, {3, 2, ""}, {3, 7, Variant()},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
        EXPECT_EQ(ini.DBSettings.at(c.row, c.col), c.value);
    }
    EXPECT_EQ(ini.DBKind, 0);
    std::vector<std::string> paths{"stale"};
    ini.GetDLLPath(paths);
    EXPECT_EQ(paths, std::vector<std::string>{root_ + "server/S_PKG/"});
}

TEST_F(ServerConfig, ReadsPasswordsAddressesAndKind) {
    registry("ServerPath=" + root_ + "server\n");
    // Passwords written with EncodeDbPassword are read back decoded, while EctPassword is kept as
    // written. The non-numeric MainCommandTimeOut falls back to 3000, and the padded ComputerName
    // is trimmed into (2,0). MainDBType=oracle gives DBKind 1, and SystemControlAddress follows
    // MainServerName.
    write("server/TolvaneS.ini",
          "[DBE Setting]\nMainDBType=oracle\nMainServerName=db1\nXXXXXX=" +
          EncodeDbPassword("s3cret") + "\nTempPassword=" + EncodeDbPassword("") +
          "\nEctPassword=AB12\nOtherSystemControlAddress=ctl2\nMainCommandTimeOut=soon\n"
          "[DBPasswordCtrl]\nComputerName=  pw-host  \nSupportCallBack=TRUE\n"
          "[WorkDLLPath]\nx=\\SrvPkg\n");
    const TTolvaneIniS ini;
    ASSERT_TRUE(ini.loaded());
    EXPECT_EQ(ini.DBSettings.at(0, 2), Variant("s3cret"));
    EXPECT_EQ(ini.DBSettings.at(1, 2), Variant(""));  // the placeholder of an empty password
    EXPECT_EQ(ini.DBSettings.at(3, 2), Variant("AB12"));  // taken as stored
    EXPECT_EQ(ini.DBSettings.at(0, 7), Variant(3000));
    EXPECT_EQ(ini.DBSettings.at(2, 0), Variant("pw-host"));
    EXPECT_EQ(ini.DBKind, 1);
    EXPECT_EQ(ini.SystemControlAddress, "db1");
    EXPECT_EQ(ini.OtherSystemControlAddress, "ctl2");
    EXPECT_TRUE(ini.SupportCallBack);
    EXPECT_EQ(ini.WorkDLLPaths, std::vector<std::string>{root_ + "server/SrvPkg/"});
}

TEST_F(ServerConfig, MissingKeyOrPath) {
    {
        // A ServerPath under a different registry section counts as no key and gives the same
        // E;000015 as a missing file.
        write("registry.ini", "[Software\\Other]\nServerPath=/x\n");
        const TTolvaneIniS ini;
        EXPECT_FALSE(ini.loaded());
        EXPECT_EQ(ini.ErrorCode, "E;000015");
    }
    // A registry with only the client's path leaves the server reader unloaded with no error code.
    registry("ClientPath=/only/client\n");
    const TTolvaneIniS ini;
    EXPECT_FALSE(ini.loaded());
    EXPECT_EQ(ini.ErrorCode, "");
}

}  // namespace
}  // namespace vyk
