#pragma once
// A file written under a temporary name in its target's folder and put in place by one
// rename once complete, so readers see the old file or the whole new one, never a part.

#include <cstddef>
#include <filesystem>

namespace vydl {

class StagedFile {
public:
    // Creates the temporary file beside target; raises std::runtime_error when it cannot.
    explicit StagedFile(const std::filesystem::path& target);
    // Removes the temporary file unless it was put in place.
    ~StagedFile();
    StagedFile(StagedFile&& other) noexcept;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    StagedFile& operator=(StagedFile&&) = delete;

    // Appends bytes; raises std::runtime_error when the disk refuses them.
    void write(const char* data, std::size_t size);
    // Flushes and closes the file; raises when that fails. The file then waits for putInPlace.
    void finish();
    // Renames the finished file onto the target (replacing a file there, never following a
    // link the target may be); raises when the rename fails.
    void putInPlace();

private:
    void closeFile();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool placed_ = false;
};

}  // namespace vydl
