#pragma once
// Fetching one file from a folder share or an HTTP(S) server into a local file.

#include <stdexcept>
#include <string>

namespace vydl {

// Why a fetch failed: kind is a VyDownLoadResult.
class FetchError : public std::runtime_error {
public:
    FetchError(int kind, const std::string& what) : std::runtime_error(what), kind(kind) {}
    int kind;
};

struct FetchRequest {
    std::string source;       // a path below a folder share, or an http:// or https:// URL
    std::string destination;  // the local file, replaced only by a complete copy
    std::string agent;        // the client's name for HTTP servers
    long timeoutSeconds = 60; // bounds connecting and any stall of the transfer
};

// Fetches the file; answers the server's last HTTP status (0 for a folder share). Raises
// FetchError.
long fetch(const FetchRequest& request);

}  // namespace vydl
