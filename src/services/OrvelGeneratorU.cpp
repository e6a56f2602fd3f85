/*
 * Appends timestamped lines to a daily generator alert log, writes exception reports into it, and
 * converts database passwords to and from a hexadecimal stored form. WriteExceptionReport writes a
 * header rule, then one line per error through reportException; every line goes through
 * WriteGeneratorAlert. EncodeDbPassword and DecodeDbPassword undo each other byte by byte through
 * mask and unmask, both keyed on the byte's position. DecodeDbPassword reports a bad digit pair
 * through WriteExceptionReport.
 */
#include "services/OrvelGeneratorU.h"

#include "services/LibStrs.h"

#include <QDate>
#include <QDir>
#include <QLocale>
#include <QTime>

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <filesystem>
#include <fstream>
#include <ios>
#include <memory>
#include <system_error>
#include <typeinfo>

namespace vyk {

namespace {

constexpr std::string_view kEmptyPlaceholder = "NO_Eze_OgDkkdYvmj_WemUzgrFmbqCpVaiwr";

// The position-dependent step applied to each byte; undone by unmask.
unsigned char mask(unsigned char b, std::size_t pos) {
    // The casts make the arithmetic wrap modulo 256. Take 'A' (0x41) at position 0: 0x41 XOR 0x5A
    // is 0x1B, and adding 3 gives 0x1E.
    return static_cast<unsigned char>((b ^ 0x5A) + pos * 7 + 3);
}

unsigned char unmask(unsigned char b, std::size_t pos) {
    // Undoes mask in reverse order: subtract the same position term, then XOR. For 0x1E at
    // position 0, subtracting 3 gives 0x1B, and XOR 0x5A gives 0x41 again.
    return static_cast<unsigned char>(static_cast<unsigned char>(b - pos * 7 - 3) ^ 0x5A);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string twoDigits(int v) {
    char buf[16];
    // The precision "%.2d" pads to at least two digits, so 1 becomes "01" and 12 stays "12".
    std::snprintf(buf, sizeof buf, "%.2d", v);
    return buf;
}

std::string errorLine(const char* kind, int index, int code, std::string_view message) {
    return std::string(kind) + " Error " + twoDigits(index) + ": Code: " + std::to_string(code) +
           ", Message: " + std::string(message);
}

std::string className(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    // Falls back to the raw typeid name when demangling fails.
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(e).name());
}

void reportException(const std::exception& e) {
    WriteGeneratorAlert("讯息信息:");
    int count = 1;
    // EDBEngineError is checked first, and ios_base::failure before system_error.
    // ios_base::failure derives from std::system_error, so checking system_error first would label
    // input/output failures as operating-system errors.
    if (const auto* db = dynamic_cast<const EDBEngineError*>(&e)) {
        count = static_cast<int>(db->errors().size());
        for (int i = 0; i < count; ++i)
            WriteGeneratorAlert(errorLine("EDBEngineError", i + 1, db->errors()[i].code,
                                          db->errors()[i].message));
    } else if (const auto* io = dynamic_cast<const std::ios_base::failure*>(&e)) {
        WriteGeneratorAlert(errorLine("EInOutError", 1, io->code().value(), io->what()));
    } else if (const auto* os = dynamic_cast<const std::system_error*>(&e)) {
        WriteGeneratorAlert(errorLine("EWin32Error", 1, os->code().value(), os->what()));
    } else {
        WriteGeneratorAlert("Exception is " + className(e) + "\r\nMessage " + twoDigits(1) + ": " +
                            e.what());
    }
    // The count is the number of entries listed. It is 1 for every non-database exception and 0
    // for a database error with no entries.
    WriteGeneratorAlert("ErrorMessage Count: " + std::to_string(count));
}

std::string firstMessage(const std::vector<EDBEngineError::Entry>& errors) {
    return errors.empty() ? std::string("database engine error") : errors.front().message;
}

}  // namespace

EDBEngineError::EDBEngineError(std::vector<Entry> errors)
    : std::runtime_error(firstMessage(errors)), errors_(std::move(errors)) {}

bool WriteGeneratorAlert(std::string_view line) {
    try {
        std::string root = AlertLogRoot();
        const std::filesystem::path folder =
            root.empty() ? std::filesystem::path(QDir::tempPath().toStdString())
                         : std::filesystem::path(root + "Log");
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        const QLocale locale = QLocale::system();
        const QDate today = QDate::currentDate();
        const std::string stamp =
            locale.toString(today, QLocale::ShortFormat).toStdString() + " " +
            locale.toString(QTime::currentTime(), QLocale::LongFormat).toStdString();
        const std::string file =
            "Alert_OrvelGenerator_" + today.toString("yyyyMMdd").toStdString() + ".log";
        // The file is opened in append mode on each call, so no handle stays open between lines.
        // The binary mode keeps "\n" as written.
        std::ofstream out(folder / file, std::ios::app | std::ios::binary);
        if (!out) return false;
        out << '[' << stamp << "] " << line << '\n';
        out.close();
        // Closing before the check catches errors that appear only when the buffered line is
        // flushed.
        return !out.fail();
    } catch (const std::exception&) {
        return false;
    }
}

void WriteExceptionReport(const std::exception* e, std::string_view data,
                          std::string_view programmerMsg) {
    const std::string_view label = TrimBlanks(data);
    const std::string rule = "----------------------------------";
    // Blank data gives two rules back to back. Otherwise the data appears between them, as in
    // "---- on Order ----".
    WriteGeneratorAlert(rule + (label.empty() ? "" : " on " + std::string(data) + " ") + rule);
    if (e) reportException(*e);
    if (!TrimBlanks(programmerMsg).empty())
        WriteGeneratorAlert("Programer Message: " + std::string(programmerMsg));
}

std::string EncodeDbPassword(std::string_view text) {
    const std::string_view plain = text.empty() ? kEmptyPlaceholder : text;
    std::string out;
    char buf[3];
    for (std::size_t i = 0; i < plain.size(); ++i) {
        // A masked byte is at most 0xFF, so two uppercase digits and the terminator fit in buf.
        // Because an empty password is encoded as the placeholder, a stored form produced here is
        // never empty.
        std::snprintf(buf, sizeof buf, "%02X", mask(static_cast<unsigned char>(plain[i]), i));
        out += buf;
    }
    return out;
}

std::string DecodeDbPassword(std::string_view stored) {
    std::string plain;
    // Only whole digit pairs are read, and i/2 recovers the byte position that mask used. An empty
    // stored form yields empty plain text.
    for (std::size_t i = 0; i + 1 < stored.size(); i += 2) {
        const int high = hexValue(stored[i]);
        const int low = hexValue(stored[i + 1]);
        if (high < 0 || low < 0) {
            const std::invalid_argument failure(
                "'" + std::string(stored.substr(i, 2)) + "' is not a valid hexadecimal number");
            WriteExceptionReport(&failure, EncodeDbPassword("DecodeSQLSa"), "解析 Sa 时发生错误!");
            // Stops at the first bad pair and returns the marker, never a partial password.
            return std::string(kPasswordErrorMarker);
        }
        plain += static_cast<char>(unmask(static_cast<unsigned char>(high * 16 + low), i / 2));
    }
    return plain == kEmptyPlaceholder ? std::string() : plain;
}

}  // namespace vyk
