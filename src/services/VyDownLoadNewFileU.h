#pragma once
// The file updater: before a library is loaded from a local folder, brings the local copy up to
// date from the server's share through the download library VyDownLoad.so, bound by name.

#include "platform/SharedLibrary.h"
#include "services/vydownload/VyDownLoad.h"

#include <stdexcept>
#include <string>

namespace vyk {

// A failed step of an update; its message is the reason DownLoadNewFile hands back.
class DownLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The two fields of the host's file information text.
struct TFileInfo {
    std::string modify;  // modification stamp of the server copy
    std::string folder;  // folder part of the server path, with its trailing separator
};

// Reads the stamp ("<Modify>x</Modify>" or "Modify = 'x'") and the server path ("<Path>..."
// or "Path = '...'") by plain text search; a missing field reads as empty.
TFileInfo ReadFileInfo(const std::string& infoText);

// The bound download library. A library that does not load leaves every entry point missing.
class TVyDownLoad {
public:
    static constexpr const char* kLibraryName = "VyDownLoad.so";

    explicit TVyDownLoad(const std::string& libraryName = kLibraryName);

    // Why the library did not load; empty when it did.
    const std::string& loadError() const { return library_.loadError(); }

    // True when the local file needs the server copy. Raises DownLoadError
    // "function VyDownLoad.CompareFileToDown not found!" when the entry point is missing.
    bool CompareFileToDown(const std::string& stamp, const std::string& localFile) const;
    // Fetch and unpack: true on success, else false with the reason (also the message of a
    // missing entry point).
    bool DownLoadFile(const std::string& source, const std::string& destination, std::string& reason) const;
    bool UnZipFilesOrDir(const std::string& zipFile, const std::string& folder, std::string& reason) const;

private:
    // The library's own declarations give the types; nothing of it is linked.
    using CompareEntry = decltype(&::CompareFileToDown);
    using DownLoadEntry = decltype(&::VyDownLoadFileEx);
    using UnZipEntry = decltype(&::UnZipFilesOrDir);

    SharedLibrary library_;
    DownLoadEntry downLoad_ = nullptr;
    UnZipEntry unZip_ = nullptr;
    CompareEntry compare_ = nullptr;
    std::string context_;  // passed to the download call, always empty
};

// Brings localFile up to date from the server copy the information text describes. True when
// the local file may be used: updating is switched off, the file is current, or it was
// fetched and unpacked. False with the reason in msg (also written to the alert file) when a
// step failed. Interactive: a failed download or unpacking asks Abort or Retry through the
// message dialog; otherwise it fails at once.
bool DownLoadNewFile(const std::string& infoText, const std::string& localFile, std::string& msg,
                     bool interactive, const std::string& libraryName = TVyDownLoad::kLibraryName);

}  // namespace vyk
