/*
 * Checks IniFile parsing and lookup, then RegistryKey, which reads a registry kept as an ini file
 * at the path given by VYK_REGISTRY. Sections whose names match ignoring case merge into the first
 * one's place. Values are taken whole after trimming and removing one pair of quotes. Comment
 * lines and lines without = never become entries, and firstBadLine reports the first malformed
 * line while parsing goes on. RegistryTest points VYK_REGISTRY at a temporary file in SetUp and
 * clears it in TearDown, so each test writes its own registry text.
 */
#include "platform/IniFile.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>

namespace vyk {
namespace {

TEST(IniFile, KeepsOrderAndLooksUpIgnoringCase) {
    IniFile ini;
    // Semicolons inside a value are kept; only a line that starts with ; is a comment.
    ini.parse("; comment\n[Server Information]\nComputerName=a;b;\nServerPort=211\n"
              "[WorkDLLPath]\nz=/z\na=\\a\n[server information]\nExtra=1\n");
    ASSERT_EQ(ini.sections().size(), 2u);
    EXPECT_EQ(ini.sections()[0].name, "Server Information");
    EXPECT_EQ(ini.readString("SERVER INFORMATION", "computername", "x"), "a;b;");
    // The second header, differing only in case, adds to the first section rather than making a
    // third.
    EXPECT_EQ(ini.readString("Server Information", "Extra", ""), "1");  // merged section
    const std::vector<IniFile::Entry> expected{{"z", "/z"}, {"a", "\\a"}};
    EXPECT_EQ(ini.entries("WorkDLLPath"), expected);
    EXPECT_EQ(ini.readString("Nope", "Key", "dflt"), "dflt");
    // 0 means no bad line; numbering starts at 1, as the malformed-line test's 3 shows.
    EXPECT_EQ(ini.firstBadLine(), 0);
}

TEST(IniFile, EmptySectionsCountInTheirPlace) {
    IniFile ini;
    // A UTF-8 byte order mark before the first header is skipped, and an empty section still
    // counts in its position.
    ini.parse("\xEF\xBB\xBF[First]\n[Empty]\n; nothing here\n[Last]\nk=v\n");
    ASSERT_EQ(ini.sections().size(), 3u);
    EXPECT_EQ(ini.sections()[0].name, "First");
    EXPECT_EQ(ini.sections()[1].name, "Empty");
    EXPECT_EQ(ini.sections()[2].name, "Last");
    EXPECT_TRUE(ini.hasSection("empty"));
    EXPECT_TRUE(ini.entries("Empty").empty());
}

// Profile files have no inline comments, no line-length limit and no continuation lines.
TEST(IniFile, ValuesAreTakenWhole) {
    const std::string longPath = "/opt/" + std::string(400, 'x') + "/end";
    IniFile ini;
    ini.parse("[Server Information]\r\nComputerName=host1 ;host2; \r\n"
              "  ServerPort = 211\r\n; a comment ; with semicolons\r\n"
              "[WorkDLLPath]\nA=" + longPath + "\nB=/b\n[Semi;colon]\nk=v\n");
    // Values are trimmed at both ends, with inner spaces and semicolons kept, and CRLF endings
    // read like LF.
    EXPECT_EQ(ini.readString("Server Information", "ComputerName", ""), "host1 ;host2;");
    EXPECT_EQ(ini.readInteger("Server Information", "ServerPort", 0), 211);
    const std::vector<IniFile::Entry> paths{{"A", longPath}, {"B", "/b"}};
    EXPECT_EQ(ini.entries("WorkDLLPath"), paths);
    // A semicolon inside a section name is part of the name.
    EXPECT_EQ(ini.readString("Semi;colon", "k", ""), "v");
    EXPECT_EQ(ini.sections().size(), 3u);
    EXPECT_EQ(ini.firstBadLine(), 0);
}

// Lines that must not turn into entries: a comment stays a comment however long it is, and only
// "=" separates a name from its value.
TEST(IniFile, CommentsAndColonLinesNeverBecomeEntries) {
    const std::string filler(198, 'x');
    const struct {
        const char* name;
        std::string line;
        std::size_t entries;  // of the section, with the real ComputerName and ServerPort
    } cases[] = {
        {"long ; comment", ";" + filler + "ComputerName=evil", 2},
        {"long # comment", "#" + filler + "ComputerName=evil", 2},
        {"indented long comment", "   ;" + filler + filler + "ComputerName=evil", 2},
        {"colon separator", "ComputerName: evil", 2},
        {"colon inside the name", "ComputerName:x=evil", 3},
    };
    // Each case sits between the real ComputerName and ServerPort. Only the colon-in-name line has
    // an =, so it alone adds a third entry, named ComputerName:x, and the real ComputerName is
    // still the one read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IniFile ini;
        ini.parse("[Server Information]\nComputerName=real\n" + c.line + "\nServerPort=211\n");
        EXPECT_EQ(ini.readString("Server Information", "ComputerName", ""), "real");
        EXPECT_EQ(ini.entries("Server Information").size(), c.entries);
        EXPECT_EQ(ini.readInteger("Server Information", "ServerPort", 0), 211);
    }
}

// One pair of matching quotes around a value is dropped, as profile readers do.
TEST(IniFile, OnePairOfSurroundingQuotesIsStripped) {
    const std::string longValue = "\"" + std::string(300, 'p') + "\"";
    IniFile ini;
    // Quotes are dropped only when the value has at least two characters and starts and ends with
    // the same quote; a lone quote, mismatched quotes or inner quotes stay.
    ini.parse("[S]\ndouble=\"10.0.0.9\"\nsingle='a b'\nnested=\"\"x\"\"\nlone=\"x\n"
              "mixed=\"x'\ninner=a\"b\"c\nquote=\"\nempty=\"\"\nlong=" + longValue + "\n");
    const struct {
        const char* key;
        std::string expected;
    } cases[] = {
        {"double", "10.0.0.9"}, {"single", "a b"},   {"nested", "\"x\""}, {"lone", "\"x"},
        {"mixed", "\"x'"},      {"inner", "a\"b\"c"}, {"quote", "\""},      {"empty", ""},
        {"long", std::string(300, 'p')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.readString("S", c.key, "?"), c.expected);
    }
}

TEST(IniFile, MalformedLinesAreSkippedAndTheRestRead) {
    IniFile ini;
    ini.parse("[A]\nk1=v1\nthis line has no equals\n[B\nk2=v2\n");
    EXPECT_EQ(ini.firstBadLine(), 3);
    EXPECT_EQ(ini.readString("A", "k1", ""), "v1");
    EXPECT_EQ(ini.readString("A", "k2", ""), "v2");  // the broken header opened no section
    EXPECT_FALSE(ini.hasSection("B"));
}

TEST(IniFile, IntegersFallBackOnAnythingNotWhollyANumber) {
    IniFile ini;
    ini.parse("[S]\nplain=211\nplus=+7\nneg=-3\ntext=abc\nmixed=12abc\nempty=\ndouble=+-4\n");
    // Only digits with at most one leading sign count as a number; anything else, an empty value
    // or a missing key gives the default.
    const struct { const char* key; int expected; } cases[] = {
        {"plain", 211}, {"plus", 7}, {"neg", -3}, {"text", 99},
        {"mixed", 99}, {"empty", 99}, {"double", 99}, {"missing", 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.readInteger("S", c.key, 99), c.expected);
    }
}

TEST(IniFile, UnreadableFileIsReported) {
    IniFile ini;
    // load returns false and leaves no sections when the file cannot be read.
    EXPECT_FALSE(ini.load("/nonexistent/dir/file.ini"));
    EXPECT_TRUE(ini.sections().empty());
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath("registry.ini").toStdString();
        // The last argument, 1, overwrites any value set outside the test.
        setenv("VYK_REGISTRY", path_.c_str(), 1);
    }
    void TearDown() override { unsetenv("VYK_REGISTRY"); }
    // Each call replaces the whole file.
    void write(const std::string& text) { std::ofstream(path_) << text; }

    QTemporaryDir dir_;
    std::string path_;
};

// Key paths and value names match ignoring case, and a missing value gives std::nullopt rather
// than an empty string.
TEST_F(RegistryTest, ReadsValuesOfTheNamedKey) {
    write("[Software\\Other]\nClientPath=/wrong\n"
          "[Software\\Vyk\\Tolvane]\nClientPath=/opt/vyk/\nProfileType=1\n");
    RegistryKey key;
    ASSERT_TRUE(key.open("SOFTWARE\\vyk\\tolvane"));
    EXPECT_EQ(key.readString("clientpath"), "/opt/vyk/");
    EXPECT_EQ(key.readString("ProfileType"), "1");
    EXPECT_EQ(key.readString("ServerPath"), std::nullopt);
}

TEST_F(RegistryTest, KeyWithoutValuesOpens) {
    // A key's header alone is enough for open to succeed.
    write("[Software\\Vyk\\Tolvane]\n[Software\\Other]\nClientPath=/x\n");
    RegistryKey key;
    EXPECT_TRUE(key.open(kTolvaneKey));
    EXPECT_EQ(key.readString("ClientPath"), std::nullopt);
}

TEST_F(RegistryTest, MissingFileOrKeyCannotBeOpened) {
    RegistryKey key;
    EXPECT_FALSE(key.open(kTolvaneKey));  // no file yet
    write("[Software\\Other]\nA=1\n");
    EXPECT_FALSE(key.open(kTolvaneKey));
    // A failed open leaves the key closed, and reads from it give std::nullopt.
    EXPECT_FALSE(key.isOpen());
    EXPECT_EQ(key.readString("A"), std::nullopt);
}

TEST_F(RegistryTest, DefaultFileWhenEnvironmentIsUnset) {
    unsetenv("VYK_REGISTRY");
    EXPECT_EQ(RegistryKey::registryFile(), "/etc/vyk/registry.ini");
}

}  // namespace
}  // namespace vyk
