/*
 * Tests the alert-log and password-storage functions against a temporary installation from
 * ConfigFixture. Each test writes registry values choosing ClientPath or ServerPath and calls
 * WriteToAlertFile, WriteGeneratorAlert or WriteExceptionReport. It then reads the resulting file
 * and checks its name, stamp format and lines. Fallbacks are exercised by leaving the paths out,
 * first to the program's folder and then to TMPDIR. EncodeDbPassword and DecodeDbPassword are
 * checked for round trips, length, hex digits and the report written when decoding fails.
 */
#include "services/LibStrs.h"
#include "services/OrvelGeneratorU.h"

#include "ConfigFixture.h"

#include <QDate>
#include <QDir>

#include <ios>
#include <regex>
#include <sstream>
#include <system_error>
#include <vector>

namespace vyk {
namespace {

// Splits on '\n' only, so a CR before it stays inside the line, which the report checks below rely
// on.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AlertFiles : public ConfigFixture {
protected:
    void SetUp() override {
        ConfigFixture::SetUp();
        // ClientPath ends in a backslash as written in the registry, yet the logs still land under
        // root_/client/Log.
        registry("ClientPath=" + root_ + "client\\\nServerPath=" + root_ + "server\n");
    }
    static std::string today(const char* format) {
        return QDate::currentDate().toString(format).toStdString();
    }
    // The generator log under ClientPath for today; WriteExceptionReport and a failed
    // DecodeDbPassword write here.
    std::string generatorFile() const {
        return root_ + "client/Log/Alert_OrvelGenerator_" + today("yyyyMMdd") + ".log";
    }
};

TEST_F(AlertFiles, FileNameByModeAndNameAndOneStampedLinePerCall) {
    // Mode D names the file by day, M by month and Y by year, and an unknown mode such as Q falls
    // back to the day. A name that already has an extension gets no .log suffix.
    const struct {
        const char* name;
        const char* mode;
        std::string file;
    } cases[] = {
        {"libstrs", "D", "Alert_libstrs_" + today("yyyyMMdd") + ".log"},
        {"libstrs", "M", "Alert_libstrs_" + today("yyyyMM") + ".log"},
        {"libstrs", "Y", "Alert_libstrs_" + today("yyyy") + ".log"},
        {"libstrs", "Q", "Alert_libstrs_" + today("yyyyMMdd") + ".log"},
        {"net.txt", "D", "Alert_net.txt_" + today("yyyyMMdd")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(WriteToAlertFile(c.name, "first", c.mode));
        ASSERT_TRUE(WriteToAlertFile(c.name, "second 中文", c.mode));
        // Files are not removed between cases, and D and Q share one file, so only the last two
        // lines are checked.
        const auto lines = linesOf(read(root_ + "client/Log/" + c.file));
        ASSERT_GE(lines.size(), 2u);
        // Stamp form: year/month/day, then hours:minutes:seconds with three-digit milliseconds
        // after a colon, in brackets, followed by the text unchanged, Chinese included.
        const std::regex stamped(R"(\[\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}:\d{3}\] second 中文)");
        EXPECT_TRUE(std::regex_match(lines.back(), stamped)) << lines.back();
        EXPECT_TRUE(lines[lines.size() - 2].ends_with("] first"));
    }
}

TEST_F(AlertFiles, ServerPathWhenNoClientPathAndFalseWhenUnwritable) {
    // Without ClientPath the log goes under ServerPath's Log folder.
    registry("ServerPath=" + root_ + "server\n");
    ASSERT_TRUE(WriteToAlertFile("x", "m", "D"));
    EXPECT_FALSE(read(root_ + "server/Log/Alert_x_" + today("yyyyMMdd") + ".log").empty());

    // A plain file named blocked stands where the Log folder's parent should be, so creating the
    // folder fails and both writers return false.
    write("blocked", "a file where the folder should be");
    registry("ClientPath=" + root_ + "blocked\n");
    EXPECT_FALSE(WriteToAlertFile("x", "m", "D"));
    EXPECT_FALSE(WriteGeneratorAlert("m"));
}

TEST_F(AlertFiles, GeneralAlertFallsBackToTheProgramFolder) {
    registry("ProfileType=0\n");  // neither ClientPath nor ServerPath
    // The program's own folder comes from /proc/self/exe. The file is removed before and after
    // because it lives outside the temporary folder.
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe")
                                           .parent_path() /
                                       "Log" / ("Alert_alerttest_" + today("yyyyMMdd") + ".log");
    std::filesystem::remove(file);
    ASSERT_TRUE(WriteToAlertFile("alerttest", "beside the program", "D"));
    EXPECT_TRUE(read(file.string()).ends_with("] beside the program\n"));
    std::filesystem::remove(file);
}

TEST_F(AlertFiles, GeneratorAlertFallsBackToTheTemporaryFolder) {
    // A registry file that does not exist gives neither path, so the generator alert goes straight
    // into TMPDIR, with no Log subfolder.
    setenv("VYK_REGISTRY", (root_ + "none.ini").c_str(), 1);  // no registry: no log root
    QDir(QString::fromStdString(root_)).mkdir("tmp");
    setenv("TMPDIR", (root_ + "tmp").c_str(), 1);
    EXPECT_TRUE(WriteGeneratorAlert("into temp"));
    // Unset at once so later code uses the usual temporary folder.
    unsetenv("TMPDIR");
    const auto lines =
        linesOf(read(root_ + "tmp/Alert_OrvelGenerator_" + today("yyyyMMdd") + ".log"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("[") && lines[0].ends_with("] into temp"));
}

// The report lines without their time stamps.
std::vector<std::string> reportOf(const std::string& text) {
    std::vector<std::string> out;
    // Drops everything up to the first "] ", the stamp's closing bracket.
    for (const auto& line : linesOf(text)) out.push_back(line.substr(line.find("] ") + 2));
    return out;
}

TEST_F(AlertFiles, ExceptionReportByKind) {
    const std::string rule = "----------------------------------";
    // One exception of each kind the report tells apart: a database error with two entries, an I/O
    // failure, an OS error, and a kind with no name of its own.
    const EDBEngineError db({{101, "deadlock"}, {7, "rolled back"}});
    const std::ios_base::failure io("disk full", std::error_code(28, std::generic_category()));
    const std::system_error os(std::error_code(13, std::generic_category()), "open");
    const std::out_of_range other("index 9");
    const struct {
        const char* name;
        const std::exception* e;
        std::vector<std::string> lines;
    } cases[] = {
        {"database", &db,
         {rule + " on Load " + rule, "讯息信息:",
          "EDBEngineError Error 01: Code: 101, Message: deadlock",
          "EDBEngineError Error 02: Code: 7, Message: rolled back", "ErrorMessage Count: 2",
          "Programer Message: note"}},
        {"io", &io,
         {rule + " on Load " + rule, "讯息信息:",
          std::string("EInOutError Error 01: Code: 28, Message: ") + io.what(),
          "ErrorMessage Count: 1", "Programer Message: note"}},
        {"os", &os,
         {rule + " on Load " + rule, "讯息信息:",
          std::string("EWin32Error Error 01: Code: 13, Message: ") + os.what(),
          "ErrorMessage Count: 1", "Programer Message: note"}},
    };
    // Each report has a rule line naming the place, a header, one numbered line per error entry
    // with its code, the count and the programmer note.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is deleted first so only this case's report is compared.
        std::filesystem::remove(generatorFile());
        WriteExceptionReport(c.e, "Load", "note");
        EXPECT_EQ(reportOf(read(generatorFile())), c.lines);
    }

    std::filesystem::remove(generatorFile());
    // A place of only spaces leaves the two rules joined, and an empty note drops the Programer
    // Message line.
    WriteExceptionReport(&other, "  ", "");
    const std::string text = read(generatorFile());
    EXPECT_NE(text.find("] " + rule + rule + "\n"), std::string::npos);
    // A kind with no name of its own prints its class name, CR LF and a numbered message inside
    // one stamped line.
    EXPECT_NE(text.find("] Exception is std::out_of_range\r\nMessage 01: index 9\n"),
              std::string::npos);
    EXPECT_NE(text.find("] ErrorMessage Count: 1\n"), std::string::npos);
    EXPECT_EQ(text.find("Programer Message"), std::string::npos);

    std::filesystem::remove(generatorFile());
    // A null exception writes only the joined rules and the note, with no header or count.
    WriteExceptionReport(nullptr, "", "only this");
    EXPECT_EQ(reportOf(read(generatorFile())),
              (std::vector<std::string>{rule + rule, "Programer Message: only this"}));
}

TEST_F(AlertFiles, StoredPasswords) {
    // Each character becomes two upper-case hex digits, so the stored text is twice as long as the
    // password.
    const char* passwords[] = {"s3cret", "a", "长密码 with spaces", "NO_Eze"};
    for (const char* p : passwords) {
        SCOPED_TRACE(p);
        const std::string stored = EncodeDbPassword(p);
        EXPECT_EQ(stored.size(), 2 * std::string(p).size());
        EXPECT_TRUE(std::regex_match(stored, std::regex("[0-9A-F]*")));
        EXPECT_EQ(DecodeDbPassword(stored), p);
        EXPECT_EQ(DecodeDbPassword(stored + "7"), p);  // a last single digit is ignored
    }
    // Position matters: a repeated character is not stored as a repeated pair.
    const std::string aa = EncodeDbPassword("aa");
    EXPECT_NE(aa.substr(0, 2), aa.substr(2, 2));
    EXPECT_EQ(EncodeDbPassword(""), EncodeDbPassword("NO_Eze_OgDkkdYvmj_WemUzgrFmbqCpVaiwr"));
    EXPECT_EQ(DecodeDbPassword(EncodeDbPassword("")), "");
    EXPECT_EQ(DecodeDbPassword(""), "");
    // Successful encodes and decodes write no alert, so the generator log stays empty.
    EXPECT_TRUE(read(generatorFile()).empty());
}

TEST_F(AlertFiles, NonHexStoredPasswordGivesTheMarkerAndAReport) {
    // A non-hex pair makes decoding return this marker text instead of throwing, and writes a
    // report to the generator log.
    EXPECT_EQ(DecodeDbPassword("41ZZ42"), "VY_Say_Password_Error");
    const std::string rule = "----------------------------------";
    // The failure is of no named kind, so its line holds the class name, CR LF and the message.
    const std::vector<std::string> expected{
        rule + " on " + EncodeDbPassword("DecodeSQLSa") + " " + rule,
        "讯息信息:",
        "Exception is std::invalid_argument\r\nMessage 01: 'ZZ' is not a valid hexadecimal number",
        "ErrorMessage Count: 1",
        "Programer Message: 解析 Sa 时发生错误!",
    };
    std::string text = read(generatorFile());
    // Each expected line must appear after the previous one, because the text is cut past every
    // match.
    for (const auto& line : expected) {
        SCOPED_TRACE(line);
        const std::size_t found = text.find("] " + line + "\n");
        ASSERT_NE(found, std::string::npos);
        text.erase(0, found + line.size());  // lines in this order
    }
}

}  // namespace
}  // namespace vyk
