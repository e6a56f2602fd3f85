/*
 * Implements the three exported C entry points on top of fetch and unpack. Each wrapper turns null
 * text into empty text and clears its output word first. It runs the C++ code inside try, so no
 * exception crosses the C boundary. A failure answers 0, with the reason copied into the caller's
 * message buffer.
 */
#include "VyDownLoad.h"

#include "Fetch.h"
#include "Unpack.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>

#define VYDL_EXPORT __attribute__((visibility("default")))

namespace {

std::string textOf(const char* text)
{
    return text ? text : "";
}

// Writes the reason into the caller's buffer, cut at a character boundary to fit.
void putMessage(char* buffer, const std::string& text)
{
    if (!buffer)
        return;
    // At most 255 bytes plus the NUL fit; if the cut lands on a UTF-8 continuation byte
    // (10xxxxxx), it steps back to the start of that character so no character is split.
    std::size_t n = std::min<std::size_t>(text.size(), VYDOWNLOAD_MESSAGE_SIZE - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

void putWord(unsigned short* word, long value)
{
    // Values are clamped to 16 bits: -1 gives 0 and 70000 gives 65535.
    if (word)
        *word = static_cast<unsigned short>(std::clamp(value, 0L, 65535L));
}

// The stamp's moment in local time: 14 digits for date and time, 8 for a date alone.
std::optional<std::time_t> stampTime(const std::string& stamp)
{
    std::string digits;
    std::copy_if(stamp.begin(), stamp.end(), std::back_inserter(digits),
                 [](unsigned char c) { return std::isdigit(c); });
    if (digits.size() != 14 && digits.size() != 8)
        return std::nullopt;
    // A date alone gets six zeros appended, so it means midnight.
    digits.resize(14, '0');
    auto field = [&](std::size_t at, std::size_t length) { return std::stoi(digits.substr(at, length)); };
    std::tm tm{};
    tm.tm_year = field(0, 4) - 1900;
    tm.tm_mon = field(4, 2) - 1;
    tm.tm_mday = field(6, 2);
    tm.tm_hour = field(8, 2);
    tm.tm_min = field(10, 2);
    tm.tm_sec = field(12, 2);
    // -1 lets mktime decide daylight saving from the local time zone.
    tm.tm_isdst = -1;
    if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
        tm.tm_min > 59 || tm.tm_sec > 59)
        return std::nullopt;
    return std::mktime(&tm);
}

bool blank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
}

long secondsOf(const std::string& text)
{
    long seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // Anything but a whole number gives 0: "60" is 60, while "60s" or "" is 0, which fetch then
    // refuses as a bad time-out.
    return error == std::errc() && end == text.data() + text.size() ? seconds : 0;
}

}  // namespace

extern "C" {

VYDL_EXPORT int CompareFileToDown(const char* stamp, const char* localFile)
{
    struct stat st {};
    if (stat(textOf(localFile).c_str(), &st) != 0)
        return 1;
    const std::string text = textOf(stamp);
    if (blank(text))
        return 0;
    const std::optional<std::time_t> published = stampTime(text);
    // Equal times count as current; only an older local file is fetched.
    return !published || st.st_mtime < *published ? 1 : 0;
}

VYDL_EXPORT int VyDownLoadFileEx(int, const char*, const char* agent, const char* timeoutSeconds,
                                 const char* source, const char* destination, unsigned short* result,
                                 char* message, unsigned short* httpStatus, int)
{
    // Cleared first, so any failure leaves status 0.
    putWord(httpStatus, 0);
    try {
        const vydl::FetchRequest request{textOf(source), textOf(destination), textOf(agent),
                                         secondsOf(textOf(timeoutSeconds))};
        putWord(httpStatus, vydl::fetch(request));
        putWord(result, VYDL_OK);
        putMessage(message, "");
        return 1;
    } catch (const vydl::FetchError& e) {
        putWord(result, e.kind);
        putMessage(message, e.what());
    } catch (const std::exception& e) {
        putWord(result, VYDL_TRANSFER);
        putMessage(message, e.what());
    }
    return 0;
}

VYDL_EXPORT int UnZipFilesOrDir(const char* zipFile, const char* folder, char* message,
                                unsigned short* count)
{
    // Cleared first, so any failure reports no files.
    putWord(count, 0);
    try {
        putWord(count, vydl::unpack(textOf(zipFile), textOf(folder)));
        putMessage(message, "");
        return 1;
    } catch (const std::exception& e) {
        putMessage(message, e.what());
    }
    return 0;
}

}  // extern "C"
