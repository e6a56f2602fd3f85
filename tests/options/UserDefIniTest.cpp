/*
 * Checks UserDefIni, which reads UserDef.ini from a client folder and looks up a report's default
 * format under [VoucherFormatDef] by a key of section, underscore and name. The folder comes from
 * the constructor argument or, if none is given, from ClientPath in the registry that
 * ConfigFixture writes. Without the file or a folder, every lookup returns <New>.
 */
#include "options/UserDefIni.h"

#include "ConfigFixture.h"

#include <string>
#include <vector>

namespace vyk {
namespace {

using UserDefaults = ConfigFixture;

// An "=" in the name is written as $EQUAL$ in the key, so x=1 reads Rpt_x$EQUAL$1. entries()
// returns only the [VoucherFormatDef] lines, in file order, and keys in other sections are never
// read.
TEST_F(UserDefaults, DefaultFormatByReportAndName) {
    write("client/UserDef.ini",
          "[Other]\nRpt_A=wrong section\n"
          "[VoucherFormatDef]\nRpt_A=Format1\nRpt_x$EQUAL$1=Format2\n");
    const UserDefIni ini(root_ + "client");
    EXPECT_EQ(ini.fileName(), root_ + "client/UserDef.ini");
    EXPECT_EQ(ini.entries(), (std::vector<std::string>{"Rpt_A=Format1", "Rpt_x$EQUAL$1=Format2"}));
    const struct {
        const char* section;
        const char* name;
        const char* expected;
    } cases[] = {
        {"Rpt", "A", "Format1"},
        {"Rpt", "x=1", "Format2"},  // "=" cannot stand in a key
        {"Rpt", "B", "<New>"},
        {"Other", "A", "<New>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "_" + c.name);
        EXPECT_EQ(ini.defaultFormat(c.section, c.name), c.expected);
    }
}

TEST_F(UserDefaults, ReadsTheClientFolderOfTheConfiguration) {
    registry("ClientPath=" + root_ + "client\n");
    write("client/UserDef.ini", "[VoucherFormatDef]\nRpt_A=Format1\n");
    const UserDefIni ini;
    EXPECT_EQ(ini.fileName(), root_ + "client/UserDef.ini");
    EXPECT_EQ(ini.defaultFormat("Rpt", "A"), "Format1");
}

TEST_F(UserDefaults, EveryFormatIsNewWithoutTheFile) {
    // A trailing slash on the folder is not doubled in fileName.
    const UserDefIni missingFile(root_ + "client/");
    EXPECT_EQ(missingFile.fileName(), root_ + "client/UserDef.ini");
    EXPECT_TRUE(missingFile.entries().empty());
    EXPECT_EQ(missingFile.defaultFormat("Rpt", "A"), "<New>");
    const UserDefIni noConfiguration;  // no registry: no client folder
    // With no configuration, fileName is empty and lookups still give <New>.
    EXPECT_EQ(noConfiguration.fileName(), "");
    EXPECT_EQ(noConfiguration.defaultFormat("Rpt", "A"), "<New>");
}

}  // namespace
}  // namespace vyk
