#pragma once
// Writes zip archives for the updater tests, hostile ones included (libzip stores any name).

#include <string>
#include <vector>

struct ZipEntry {
    std::string name;
    std::string content;  // a symbolic link's target for link entries
    unsigned mode = 0;    // Unix file type and permissions (S_IFLNK | 0777, ...); 0 for none
};

void writeZip(const std::string& file, const std::vector<ZipEntry>& entries);
// The archive's bytes, for serving over HTTP.
std::string zipBytes(const std::vector<ZipEntry>& entries);
