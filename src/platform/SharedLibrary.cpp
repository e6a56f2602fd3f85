/*
 * Loads a shared object with dlopen, closes it with dlclose on destruction and looks up symbols
 * with dlsym. A bare name is first tried as a file in three folders: the one holding this module,
 * the one holding the program, and the lib folder beside the program's folder. If none of these
 * loads, the loader's own search is used. A folder that cannot be worked out comes back empty and
 * is skipped.
 */
#include "platform/SharedLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace vyk {

namespace {

namespace fs = std::filesystem;

// The folder of the shared object or program that holds this code.
fs::path ownModuleFolder()
{
    Dl_info info{};
    // dladdr on a function of this file names the object that contains it. That object is the
    // shared library when this code is built into one, not the program.
    if (dladdr(reinterpret_cast<void*>(&ownModuleFolder), &info) == 0 || !info.dli_fname)
        return {};
    std::error_code ec;
    const fs::path file = fs::canonical(info.dli_fname, ec);
    return ec ? fs::path() : file.parent_path();
}

fs::path programFolder()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

std::vector<fs::path> searchFolders()
{
    std::vector<fs::path> folders = {ownModuleFolder(), programFolder()};
    // folders[1] is the program's folder: for /opt/x/bin this adds /opt/x/lib.
    if (!folders[1].empty())
        folders.push_back(folders[1].parent_path() / "lib");
    return folders;
}

void* openBesideUs(const std::string& name)
{
    for (const fs::path& folder : searchFolders()) {
        if (folder.empty())
            continue;
        const fs::path candidate = folder / name;
        std::error_code ec;
        if (!fs::exists(candidate, ec))
            continue;
        // A file that exists but fails to load moves the search on to the next folder.
        if (void* h = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
            return h;
    }
    return nullptr;
}

}  // namespace

SharedLibrary::SharedLibrary(const std::string& name)
{
    if (name.find('/') == std::string::npos)
        handle_ = openBesideUs(name);
    if (!handle_)
        handle_ = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // After a failed fallback dlopen, dlerror reports that failure. The name-based message is
        // used only when the loader gives no reason.
        const char* reason = dlerror();
        loadError_ = reason ? reason : name + ": cannot be loaded";
    }
}

SharedLibrary::~SharedLibrary()
{
    if (handle_)
        dlclose(handle_);
}

void* SharedLibrary::address(const char* symbol) const
{
    return handle_ ? dlsym(handle_, symbol) : nullptr;
}

}  // namespace vyk
