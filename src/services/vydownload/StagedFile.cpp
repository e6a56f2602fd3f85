/*
 * Gives StagedFile its lifecycle. The constructor creates a hidden temporary beside the target
 * with mkstemp, write appends to it, finish syncs and closes it, and putInPlace renames it onto
 * the target. The destructor unlinks the temporary unless it was placed.
 */
#include "StagedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace vydl {

namespace {

std::runtime_error systemFailure(const std::string& what, const std::filesystem::path& path)
{
    // The message is built from errno at once, so callers must create the error before another
    // system call can change errno, as the constructor does before closing and unlinking.
    return std::runtime_error(what + " " + path.string() + ": " + std::strerror(errno));
}

// A replaced file keeps its permissions; a new one is readable by everyone.
mode_t modeFor(const std::filesystem::path& target)
{
    struct stat st {};
    // lstat stops a link at the target from lending the mode of the file it points to; only the
    // permission bits, 07777, are taken.
    if (lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return st.st_mode & 07777;
    return 0644;
}

}  // namespace

StagedFile::StagedFile(const std::filesystem::path& target) : target_(target)
{
    // For target "lib/a.so" the pattern is "lib/.a.so.XXXXXX"; the same folder keeps the later
    // rename within one file system.
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    fd_ = mkstemp(pattern.data());
    if (fd_ < 0)
        throw systemFailure("cannot create a file beside", target);
    temporary_ = pattern;
    if (fchmod(fd_, modeFor(target)) != 0) {
        const std::runtime_error failure = systemFailure("cannot set the permissions of", temporary_);
        closeFile();
        unlink(temporary_.c_str());
        throw failure;
    }
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      fd_(std::exchange(other.fd_, -1)),
      placed_(std::exchange(other.placed_, true))
{
}

StagedFile::~StagedFile()
{
    closeFile();
    if (!placed_ && !temporary_.empty())
        unlink(temporary_.c_str());
}

void StagedFile::write(const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd_, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte write counts as a failure too, so the loop cannot spin forever.
        if (n <= 0)
            throw systemFailure("cannot write", temporary_);
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void StagedFile::finish()
{
    // On disk before the rename, so a crash right after it cannot leave an empty library.
    if (fsync(fd_) != 0 || ::close(std::exchange(fd_, -1)) != 0)
        throw systemFailure("cannot write", temporary_);
}

void StagedFile::putInPlace()
{
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
        throw systemFailure("cannot replace", target_);
    placed_ = true;
}

void StagedFile::closeFile()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

}  // namespace vydl
