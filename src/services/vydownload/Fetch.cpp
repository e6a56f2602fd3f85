/*
 * Copies one file from a folder share, or downloads it over HTTP(S), into a local destination and
 * reports every failure as a FetchError whose kind is a VyDownLoadResult. fetch checks the request
 * and picks the route from the source's scheme. A share path is resolved ignoring case and copied
 * in 64 KiB chunks, while a URL is fetched with one libcurl easy handle whose write callback
 * streams into a StagedFile. Both routes write only to a StagedFile and call finish before
 * putInPlace, so the destination changes only once the whole file is on disk; an exception before
 * that leaves the temporary to the StagedFile destructor.
 */
#include "Fetch.h"

#include "StagedFile.h"
#include "VyDownLoad.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>

namespace vydl {

namespace {

namespace fs = std::filesystem;

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    // The four-iterator form of std::equal answers false when the lengths differ, so "Lib" never
    // matches "Lib.so".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

bool startsIgnoringCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && equalIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// The entry of folder whose name matches name ignoring letter case; empty when none does.
fs::path entryIgnoringCase(const fs::path& folder, const std::string& name)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (equalIgnoringCase(it->path().filename().string(), name))
            return it->path();
    }
    return {};
}

// The share's file as written, else the first file whose every part matches ignoring case
// (the names reach us lower-cased); the name as written when nothing matches.
fs::path resolveIgnoringCase(const fs::path& path)
{
    std::error_code ec;
    if (fs::exists(path, ec))
        return path;
    fs::path found = path.has_root_path() ? path.root_path() : fs::path(".");
    for (const fs::path& part : path.relative_path()) {
        fs::path next = found / part;
        // Each part keeps its exact spelling when that exists, and only otherwise is its folder
        // scanned; "/mnt/share/lib/a.so" is thus rebuilt part by part from the entries actually on
        // disk, such as "/mnt/Share/Lib/a.so".
        if (!fs::exists(next, ec))
            next = entryIgnoringCase(found, part.string());
        // Answering the name as written lets copyFromShare report the file missing under the
        // caller's own name.
        if (next.empty())
            return path;
        found = next;
    }
    return found;
}

void copyFromShare(const FetchRequest& request)
{
    const fs::path source = resolveIgnoringCase(request.source);
    std::error_code ec;
    if (!fs::is_regular_file(source, ec))
        throw FetchError(VYDL_NOT_FOUND, "no such file on the share: " + request.source);
    std::ifstream in(source, std::ios::binary);
    if (!in)
        throw FetchError(VYDL_NOT_FOUND, "cannot open " + source.string());
    StagedFile out(request.destination);
    std::array<char, 64 * 1024> buffer;
    // read fails on the last, partial chunk but still sets gcount, so the second test writes those
    // remaining bytes; end of file alone is no error, only bad() below is.
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0)
        out.write(buffer.data(), static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        throw FetchError(VYDL_TRANSFER, "cannot read " + source.string());
    out.finish();
    out.putInPlace();
}

// libcurl is initialised once per process; the library is never unloaded (linked with
// -z nodelete), so it is never cleaned up either.
void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// Where libcurl writes the body; a write failure is kept to be raised after the transfer.
struct Sink {
    StagedFile file;
    std::string failure;
};

std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* userData)
{
    auto* sink = static_cast<Sink*>(userData);
    // No exception may pass back through libcurl's C code, so a write failure becomes a short
    // count here.
    try {
        sink->file.write(data, size * count);
        return size * count;
    } catch (const std::exception& e) {
        sink->failure = e.what();
        return 0;  // makes libcurl stop with a write error
    }
}

void configure(CURL* curl, const FetchRequest& request, Sink& sink, char* errorBuffer)
{
    curl_easy_setopt(curl, CURLOPT_URL, request.source.c_str());
    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.agent.c_str());
    // Only http and https are allowed, for the first request and for every redirect, so a redirect
    // cannot switch protocol; at most five redirects are followed.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // FAILONERROR turns a status of 400 or above into CURLE_HTTP_RETURNED_ERROR instead of saving
    // the error page as the file.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    // A large file may take long; what must not last is a silent connection.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.timeoutSeconds);
    // A transfer slower than one byte per second for timeoutSeconds is dropped; with the default
    // of 60 that is a full minute without data.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, request.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
}

FetchError transferFailure(CURLcode code, long status, const Sink& sink, const char* errorBuffer,
                           const std::string& url)
{
    if (code == CURLE_HTTP_RETURNED_ERROR)
        return FetchError(VYDL_NOT_FOUND, "HTTP status " + std::to_string(status) + " for " + url);
    if (code == CURLE_WRITE_ERROR && !sink.failure.empty())
        return FetchError(VYDL_WRITE, sink.failure);
    const std::string reason = errorBuffer[0] ? errorBuffer : curl_easy_strerror(code);
    return FetchError(VYDL_TRANSFER, reason + " (" + url + ")");
}

long downloadFromServer(const FetchRequest& request)
{
    initialiseCurl();
    const std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        throw FetchError(VYDL_TRANSFER, "cannot start a transfer");
    // The sink, and with it the temporary file, exists before the transfer; if anything below
    // throws, its destructor removes the partial download.
    Sink sink{StagedFile(request.destination), {}};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    configure(curl.get(), request, sink, errorBuffer);
    const CURLcode code = curl_easy_perform(curl.get());
    long status = 0;
    // The status is read even after a failure, so transferFailure can name it in the message.
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK)
        throw transferFailure(code, status, sink, errorBuffer, request.source);
    sink.file.finish();
    sink.file.putInPlace();
    return status;
}

}  // namespace

long fetch(const FetchRequest& request)
{
    if (request.source.empty() || request.destination.empty())
        throw FetchError(VYDL_BAD_ARGUMENT, "no source or destination named");
    if (request.timeoutSeconds <= 0)
        throw FetchError(VYDL_BAD_ARGUMENT, "the time-out must be a positive number of seconds");
    try {
        if (startsIgnoringCase(request.source, "http://") || startsIgnoringCase(request.source, "https://"))
            return downloadFromServer(request);
        if (request.source.find("://") != std::string::npos)
            throw FetchError(VYDL_BAD_ARGUMENT, "unsupported address: " + request.source);
        copyFromShare(request);
        return 0;
    } catch (const FetchError&) {
        throw;
    } catch (const std::exception& e) {
        // What remains comes from the staged destination file.
        throw FetchError(VYDL_WRITE, e.what());
    }
}

}  // namespace vydl
