/*
 * Refreshes one local file from a zipped copy on a share when a registry switch allows it.
 * DownLoadNewFile checks the switch and binds the download library through TVyDownLoad. It then
 * reads the modification stamp and server folder from the info text and passes them to
 * updateLocalFile. There the library decides whether the local file is out of date; if it is, the
 * zip is downloaded to the temporary folder and unzipped into the local file's folder. On any
 * failure the message is logged, put in msg, and the call returns false.
 */
#include "services/VyDownLoadNewFileU.h"

#include "platform/Registry.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/VclTypes.h"
#include "services/LibStrs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace vyk {

namespace {

constexpr const char* kAlertName = "VyDownLoadNewFileU";
constexpr std::string_view kSwitchKey = "Software\\Qemt\\Ostrun";

// The text between open and close; nothing when either is missing.
std::optional<std::string> between(const std::string& text, std::string_view open, std::string_view close)
{
    // Only the first occurrence of open is used, and close is searched for after it. For example,
    // "x<A>1</A><A>2</A>" gives "1".
    const std::size_t start = text.find(open);
    if (start == std::string::npos)
        return std::nullopt;
    const std::size_t from = start + open.size();
    const std::size_t end = text.find(close, from);
    if (end == std::string::npos)
        return std::nullopt;
    return text.substr(from, end - from);
}

// A field in its tagged form "<Name>value</Name>", else its quoted form "Name = 'value'".
std::string fieldOf(const std::string& text, const std::string& name)
{
    // The tagged form wins even when its value is empty, so "<Modify></Modify>" gives "" without
    // trying the quoted form. The quoted form needs exactly " = '" between name and value.
    if (auto tagged = between(text, "<" + name + ">", "</" + name + ">"))
        return *tagged;
    return between(text, name + " = '", "'").value_or("");
}

std::size_t lastSeparator(const std::string& path)
{
    // Both separators are recognised, so backslash and slash paths split alike. With neither, the
    // folder is empty and the whole text is the name.
    return path.find_last_of("/\\");
}

std::string folderPart(const std::string& path)
{
    const std::size_t at = lastSeparator(path);
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

std::string namePart(const std::string& path)
{
    const std::size_t at = lastSeparator(path);
    return at == std::string::npos ? path : path.substr(at + 1);
}

std::string withSeparator(std::string folder)
{
    if (folder.empty() || (folder.back() != '/' && folder.back() != '\\'))
        folder += '/';
    return folder;
}

std::string lowerCase(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        // Only ASCII letters are lowered. Bytes from 0x80 up pass through unchanged, so UTF-8
        // sequences are kept.
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    return text;
}

std::string trimmed(const std::string& text)
{
    const auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

// Updating is on only when the machine's switch says "1"; a missing key means off.
bool updatingSwitchedOn()
{
    RegistryKey key;
    if (!key.open(kSwitchKey)) {
        WriteToAlertFile(kAlertName, "Read Upgrader Registry Error: No UPGRADER_REGISTRY_PATH", "D");
        return false;
    }
    // The value is trimmed, so " 1 " also switches updating on, and an absent value reads as off.
    return trimmed(key.readString("GoAhead").value_or("")) == "1";
}

// A name with a doubled separator is on a network share ("\\server\share\..." or its "//"
// form); files there are shared with other clients and are never replaced from here.
bool isNetworkPath(const std::string& localFile)
{
    // Any "//" counts, including one in the middle such as "a//b".
    return localFile.find("\\\\") != std::string::npos || localFile.find("//") != std::string::npos;
}

// The zipped copy on the share: the server folder, then the local file's name, all in lower
// case (the share's names were written for a case-blind file system), then ".zip".
std::string downLoadSource(const std::string& serverFolder, const std::string& localFile)
{
    // For example, ("/Share/Pkg", "/opt/app/Main.so") gives "/share/pkg/main.so.zip".
    return lowerCase(withSeparator(serverFolder) + namePart(localFile)) + ".zip";
}

std::string downLoadDestination(const std::string& localFile)
{
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    const std::filesystem::path longForm = std::filesystem::weakly_canonical(temp, ec);
    // If ec is set after canonicalising, the temporary path is used as returned. The name keeps
    // its case, as in "<temp>/Main.so.zip".
    return withSeparator((ec ? temp : longForm).string()) + namePart(localFile) + ".zip";
}

// Runs a step until it succeeds. A failure raises its message at once when not interactive;
// interactively the user chooses Retry (run it again) or Abort (raise).
void runStep(bool interactive, const std::string& failure, const std::function<bool(std::string&)>& step)
{
    for (;;) {
        std::string reason;
        if (step(reason))
            return;
        const std::string message = failure + reason;
        // Any answer but Retry raises, closing the dialog included. The loop therefore ends only
        // on success or by exception.
        if (!interactive ||
            MessageDlg(QString::fromStdString(message), TMsgDlgType::mtError, mbAbort | mbRetry) != mrRetry)
            throw DownLoadError(message);
    }
}

void updateLocalFile(const TVyDownLoad& library, const TFileInfo& info, const std::string& localFile,
                     bool interactive)
{
    // An up-to-date file returns before the network-path check, so a network file is refused only
    // when it actually needs updating.
    if (!library.CompareFileToDown(info.modify, localFile))
        return;
    if (isNetworkPath(localFile))
        throw DownLoadError("Net File can't update![" + localFile + "]");
    const std::string source = downLoadSource(info.folder, localFile);
    const std::string destination = downLoadDestination(localFile);
    // The unzip runs only after the download has succeeded, and it extracts into the folder of
    // localFile.
    runStep(interactive, "DownLoad new file[" + localFile + "] failed. ",
            [&](std::string& reason) { return library.DownLoadFile(source, destination, reason); });
    runStep(interactive, "Unzip new file[" + localFile + "] failed. ",
            [&](std::string& reason) { return library.UnZipFilesOrDir(destination, folderPart(localFile), reason); });
}

std::string messageOf(const char* buffer)
{
    // strnlen stops at the buffer size, so a message left unterminated still reads at most that
    // many bytes.
    return std::string(buffer, strnlen(buffer, VYDOWNLOAD_MESSAGE_SIZE));
}

}  // namespace

TFileInfo ReadFileInfo(const std::string& infoText)
{
    // For example, "<Modify>abc</Modify><Path>X:\pkg\a.zip</Path>" gives the stamp "abc" and the
    // folder "X:\pkg\".
    return {fieldOf(infoText, "Modify"), folderPart(fieldOf(infoText, "Path"))};
}

// A missing entry point is not an error here; each method checks its own pointer when it is
// called.
TVyDownLoad::TVyDownLoad(const std::string& libraryName)
    : library_(libraryName),
      downLoad_(library_.entry<DownLoadEntry>("VyDownLoadFileEx")),
      unZip_(library_.entry<UnZipEntry>("UnZipFilesOrDir")),
      compare_(library_.entry<CompareEntry>("CompareFileToDown"))
{
}

bool TVyDownLoad::CompareFileToDown(const std::string& stamp, const std::string& localFile) const
{
    // Unlike the other two methods, a missing compare entry raises, and DownLoadNewFile turns that
    // into false.
    if (!compare_)
        throw DownLoadError("function VyDownLoad.CompareFileToDown not found!");
    return compare_(stamp.c_str(), localFile.c_str()) != 0;
}

bool TVyDownLoad::DownLoadFile(const std::string& source, const std::string& destination,
                               std::string& reason) const
{
    if (!downLoad_) {
        reason = "function VyDownLoad.VyDownLoadFile not found!";
        return false;
    }
    // The zero-filled buffer reads as empty if the library writes nothing. A non-zero return from
    // the entry means success; on zero, the message becomes the reason.
    char message[VYDOWNLOAD_MESSAGE_SIZE] = {};
    unsigned short result = 0;
    unsigned short status = 0;
    // "Qemt" names the client to an HTTP server; "60" seconds bound a silent connection.
    if (downLoad_(0, context_.c_str(), "Qemt", "60", source.c_str(), destination.c_str(), &result, message,
                  &status, 0) != 0)
        return true;
    reason = messageOf(message);
    return false;
}

bool TVyDownLoad::UnZipFilesOrDir(const std::string& zipFile, const std::string& folder,
                                  std::string& reason) const
{
    if (!unZip_) {
        reason = "function VyDownLoad.UnZipFilesOrDir not found!";
        return false;
    }
    char message[VYDOWNLOAD_MESSAGE_SIZE] = {};
    unsigned short count = 0;
    if (unZip_(zipFile.c_str(), folder.c_str(), message, &count) != 0)
        return true;
    reason = messageOf(message);
    return false;
}

bool DownLoadNewFile(const std::string& infoText, const std::string& localFile, std::string& msg,
                     bool interactive, const std::string& libraryName)
{
    // With the switch off or unreadable, the call reports success without touching the file.
    if (!updatingSwitchedOn())
        return true;
    try {
        const TVyDownLoad library(libraryName);
        // A load error is only logged here; the missing entry points are reported when they are
        // first used.
        if (!library.loadError().empty())
            WriteToAlertFile(kAlertName, "Load Library " + libraryName + " Error: " + library.loadError(), "D");
        updateLocalFile(library, ReadFileInfo(infoText), localFile, interactive);
        return true;
    } catch (const std::exception& e) {
        msg = e.what();
        WriteToAlertFile(kAlertName, msg, "D");
        return false;
    }
}

}  // namespace vyk
