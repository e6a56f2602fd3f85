#pragma once
// Resident memory of this process, for the fetch-memory benchmarks.

#include <fstream>

#include <unistd.h>

namespace vyk::bench {

inline long residentKb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace vyk::bench
