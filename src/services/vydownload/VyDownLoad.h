#pragma once
// The download library VyDownLoad.so: three C entry points, bound by name at run time.
//
// Text arguments are NUL-terminated UTF-8 file names, folder names or URLs. A message buffer
// holds VYDOWNLOAD_MESSAGE_SIZE bytes; on failure it receives the reason, cut to fit and
// NUL-terminated. Result-word pointers may be null.

#ifdef __cplusplus
extern "C" {
#endif

#define VYDOWNLOAD_MESSAGE_SIZE 256

// What the first result word of VyDownLoadFileEx reports.
enum VyDownLoadResult {
    VYDL_OK = 0,
    VYDL_BAD_ARGUMENT = 1,  // empty or unsupported source, destination or time-out
    VYDL_NOT_FOUND = 2,     // no such file on the share, or an HTTP error status
    VYDL_TRANSFER = 3,      // the transfer broke off, timed out or could not be read
    VYDL_WRITE = 4,         // the destination could not be written
};

// Non-zero when the local file must be fetched: it is missing, or its modification time is
// older than the stamp. The stamp is read from its digits: "YYYY/MM/DD hh:nn:ss" (any
// separators, local time) or a date alone. An empty stamp asks for nothing when the file
// exists; a stamp that cannot be read asks for the file, since only the server copy is known.
int CompareFileToDown(const char* stamp, const char* localFile);

// Fetches source into destination: source is a file below a folder share (a path; a name
// that does not exist as written is looked up ignoring letter case, as the share's names
// were written for a case-blind file system) or an http:// or https:// URL. timeoutSeconds
// bounds connecting and any stall of the transfer; agent names the client to an HTTP server.
// The destination is replaced only when the whole file has arrived. window, context and
// reserved are not used. Non-zero on success; result receives a VyDownLoadResult and
// httpStatus the server's last status (0 for a folder share).
int VyDownLoadFileEx(int window, const char* context, const char* agent,
                     const char* timeoutSeconds, const char* source, const char* destination,
                     unsigned short* result, char* message, unsigned short* httpStatus,
                     int reserved);

// Unpacks every entry of a zip archive into folder. Entries with "..", an absolute path or a
// drive letter, symbolic links and other special entries are refused, and so is an entry that
// would land outside the folder through a linked subfolder: then nothing is written. Files are
// unpacked beside their targets first and put in place only when all entries unpacked, each
// by one rename, so a running program that maps an old file keeps its copy. Non-zero on
// success; count receives the number of files put in place.
int UnZipFilesOrDir(const char* zipFile, const char* folder, char* message, unsigned short* count);

#ifdef __cplusplus
}
#endif
