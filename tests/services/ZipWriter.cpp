/*
 * Builds zip archives with libzip. writeZip creates the parent folders and truncates any existing
 * file. It adds each entry from its in-memory content under its UTF-8 name and, for a nonzero
 * mode, sets Unix external attributes. zipBytes writes the archive in a temporary folder and
 * returns the file's bytes.
 */
#include "ZipWriter.h"

#include <QTemporaryDir>

#include <zip.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

void writeZip(const std::string& file, const std::vector<ZipEntry>& entries)
{
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create " + file);
    for (const ZipEntry& entry : entries) {
        // With freep 0 the buffer is neither copied nor owned. libzip reads it only at zip_close,
        // which happens while `entries` is still alive.
        zip_source_t* source = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A source that failed to be added still belongs to the caller, so it is freed here,
            // and zip_discard drops the archive without writing it.
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + entry.name);
        }
        if (entry.mode != 0)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(entry.mode) << 16);
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write " + file);
}

std::string zipBytes(const std::vector<ZipEntry>& entries)
{
    // The temporary folder and the archive in it are removed when `dir` goes out of scope, after
    // the bytes have been read.
    QTemporaryDir dir;
    const std::string file = dir.path().toStdString() + "/archive.zip";
    writeZip(file, entries);
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
