#include "services/TranslatorU.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace vyk {

namespace {

namespace fs = std::filesystem;

// The folder of the shared object or program that holds this code.
fs::path ownModuleFolder()
{
    Dl_info info{};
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

// Like the platform's library loader, look beside our own files first, so an installation's
// copy wins over anything on the system path.
void* openLibrary(const std::string& name)
{
    if (name.find('/') == std::string::npos) {
        std::vector<fs::path> folders = {ownModuleFolder(), programFolder()};
        if (!folders[1].empty())
            folders.push_back(folders[1].parent_path() / "lib");
        for (const fs::path& folder : folders) {
            if (folder.empty())
                continue;
            const fs::path candidate = folder / name;
            std::error_code ec;
            if (!fs::exists(candidate, ec))
                continue;
            if (void* h = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL))
                return h;
        }
    }
    return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

TTranslator::TTranslator(const std::string& libraryName)
{
    handle_ = openLibrary(libraryName);
    if (!handle_)
        throw TranslatorError("Load Library " + libraryName + " Error!");
    auto bind = [this](const char* symbol) { return reinterpret_cast<Entry>(dlsym(handle_, symbol)); };
    gbToBig5_ = bind("GBtoBIG5");
    big5ToGb_ = bind("BIG5toGB");
    getBig5Data_ = bind("GetBIG5Data");
    getGbData_ = bind("GetGBData");
    saveOrder_ = bind("SaveOrder");
    if (!gbToBig5_ || !big5ToGb_) {
        dlclose(handle_);
        handle_ = nullptr;
        throw TranslatorError("Get Library Procedure Address Error!");
    }
}

TTranslator::~TTranslator()
{
    if (handle_)
        dlclose(handle_);
}

std::string TTranslator::GBtoBIG5(const std::string& s) const
{
    return call(gbToBig5_, s);
}

std::string TTranslator::BIG5toGB(const std::string& s) const
{
    return call(big5ToGb_, s);
}

std::string TTranslator::call(Entry entry, const std::string& s)
{
    if (!entry || s.empty())
        return s;
    // Converted text rarely grows by more than a few bytes; one retry covers the rest.
    std::vector<char> buffer(s.size() + s.size() / 2 + 16);
    int n = entry(s.c_str(), buffer.data(), static_cast<int>(buffer.size()));
    if (n < 0)
        return s;
    if (static_cast<std::size_t>(n) >= buffer.size()) {
        buffer.resize(static_cast<std::size_t>(n) + 1);
        n = entry(s.c_str(), buffer.data(), static_cast<int>(buffer.size()));
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size())
            return s;
    }
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

}  // namespace vyk
