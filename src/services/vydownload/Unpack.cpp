/*
 * Unpacks a zip archive in two phases, so an archive with one refused entry writes no file.
 * checkedEntries first checks every entry's name and type. Then each folder entry is created, and
 * each file entry is unpacked into a StagedFile beside its target. Only when every file has
 * unpacked are the staged files renamed into place; an exception before that destroys the vector
 * and with it every temporary. Folders are created one part at a time, and a part that is a
 * symbolic link is refused.
 */
#include "Unpack.h"

#include "StagedFile.h"

#include <sys/stat.h>
#include <zip.h>

#include <array>
#include <cctype>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

namespace vydl {

namespace {

namespace fs = std::filesystem;

struct ArchiveCloser {
    // zip_discard closes without writing anything back, as the archive is only read.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

struct Entry {
    zip_uint64_t index = 0;
    std::string name;    // as the archive writes it
    fs::path relative;   // inside the destination folder
    bool folder = false;
};

std::runtime_error refused(const std::string& name, const char* why)
{
    return std::runtime_error("unsafe archive entry refused: " + name + " (" + why + ")");
}

Archive openArchive(const std::string& zipFile)
{
    int code = 0;
    zip_t* archive = zip_open(zipFile.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error("cannot open archive " + zipFile + ": " + reason);
    }
    return Archive(archive);
}

// The entry's Unix file type, or 0 when the archive was not written on a Unix system.
mode_t fileTypeOf(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 ||
        system != ZIP_OPSYS_UNIX)
        return 0;
    // For an archive written on Unix the upper 16 bits of the external attributes hold st_mode;
    // S_IFMT keeps only its file type.
    return static_cast<mode_t>(attributes >> 16) & S_IFMT;
}

// The entry's place inside the folder. Archives written on Windows may separate with "\".
fs::path relativePlace(const std::string& name)
{
    std::string path = name;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.empty())
        throw refused(name, "no name");
    if (path.front() == '/')
        throw refused(name, "absolute path");
    if (path.size() > 1 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0])))
        throw refused(name, "drive letter");
    fs::path relative;
    // Empty and "." parts are dropped and ".." anywhere is refused: "./lib//a.so" becomes
    // "lib/a.so", while "lib\..\..\a.so" is refused.
    for (const fs::path& part : fs::path(path)) {
        if (part == "..")
            throw refused(name, "leaves the folder");
        if (!part.empty() && part != ".")
            relative /= part;
    }
    return relative;
}

Entry checkedEntry(zip_t* archive, zip_uint64_t index)
{
    const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    // A name libzip cannot give reads as empty, and relativePlace then refuses it.
    Entry entry{index, raw ? raw : "", {}, false};
    entry.relative = relativePlace(entry.name);
    const mode_t type = fileTypeOf(archive, index);
    if (type == S_IFLNK)
        throw refused(entry.name, "symbolic link");
    // Type 0, an entry not written on Unix, passes as a plain file or folder.
    if (type != 0 && type != S_IFREG && type != S_IFDIR)
        throw refused(entry.name, "special file");
    // The name is non-empty here because relativePlace refused an empty one, so back() is defined.
    entry.folder = type == S_IFDIR || entry.name.back() == '/' || entry.name.back() == '\\';
    // A folder entry such as "./" names the destination itself and is kept; a file entry must name
    // something.
    if (entry.relative.empty() && !entry.folder)
        throw refused(entry.name, "no name");
    return entry;
}

// Every entry is checked before anything is written.
std::vector<Entry> checkedEntries(zip_t* archive)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    std::vector<Entry> entries;
    for (zip_int64_t i = 0; i < count; ++i)
        entries.push_back(checkedEntry(archive, static_cast<zip_uint64_t>(i)));
    return entries;
}

// Creates the subfolders of relative below root one by one. A part that is a link is refused:
// following it could lead out of the folder.
fs::path ensureFolder(const fs::path& root, const fs::path& relative, const std::string& name)
{
    fs::path folder = root;
    for (const fs::path& part : relative) {
        folder /= part;
        // symlink_status does not follow links, so a linked part is seen as the link and not as
        // the folder it points to.
        const fs::file_status status = fs::symlink_status(folder);
        if (fs::is_symlink(status))
            throw refused(name, "goes through a linked folder");
        if (!fs::exists(status))
            fs::create_directory(folder);
        else if (!fs::is_directory(status))
            throw std::runtime_error("cannot unpack " + name + ": " + folder.string() + " is not a folder");
    }
    return folder;
}

StagedFile unpackEntry(zip_t* archive, const Entry& entry, const fs::path& root)
{
    // The parent folders are made before the StagedFile, whose temporary must be created in the
    // target's folder.
    const fs::path folder = ensureFolder(root, entry.relative.parent_path(), entry.name);
    StagedFile file(folder / entry.relative.filename());
    const std::unique_ptr<zip_file_t, EntryCloser> in(zip_fopen_index(archive, entry.index, 0));
    if (!in)
        throw std::runtime_error("cannot unpack " + entry.name + ": " + zip_strerror(archive));
    std::array<char, 64 * 1024> buffer;
    zip_int64_t n = 0;
    // Reading to the end checks the entry's CRC.
    while ((n = zip_fread(in.get(), buffer.data(), buffer.size())) > 0)
        file.write(buffer.data(), static_cast<std::size_t>(n));
    // zip_fread gives a negative count on a read or CRC failure.
    if (n < 0)
        throw std::runtime_error("cannot unpack " + entry.name + ": " + zip_file_strerror(in.get()));
    file.finish();
    // The file comes back finished but not placed; the caller's vector keeps it until every entry
    // is done.
    return file;
}

}  // namespace

int unpack(const std::string& zipFile, const std::string& folder)
{
    if (folder.empty())
        throw std::runtime_error("no destination folder named");
    std::error_code ec;
    // canonical resolves any links in the destination itself, so the link checks in ensureFolder
    // apply only below it.
    const fs::path root = fs::canonical(folder, ec);
    if (ec || !fs::is_directory(root))
        throw std::runtime_error("no such folder: " + folder);
    const Archive archive = openArchive(zipFile);
    std::vector<StagedFile> staged;
    for (const Entry& entry : checkedEntries(archive.get())) {
        if (entry.folder)
            ensureFolder(root, entry.relative, entry.name);
        else
            staged.push_back(unpackEntry(archive.get(), entry, root));
    }
    // An archive holding only folders counts as holding no file.
    if (staged.empty())
        throw std::runtime_error("archive " + zipFile + " holds no file");
    // Only now, with every entry complete, do the old files go.
    for (StagedFile& file : staged)
        file.putInPlace();
    return static_cast<int>(staged.size());
}

}  // namespace vydl
