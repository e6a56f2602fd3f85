/*
 * Loads a plug-in with dlopen and keeps the resolved GetController export for later calls; the
 * handle is never closed.
 */
#include "PluginLibrary.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>

namespace vyhost {

TPluginLibrary::TPluginLibrary(const std::string& path) : path_(path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw std::runtime_error(std::string("cannot load plug-in: ") + dlerror());
    getController_ = reinterpret_cast<GetControllerFn>(dlsym(handle, "GetController"));
    if (!getController_)
        throw std::runtime_error("plug-in " + path + " has no GetController export");
}

vyk::TDLLBaseController* TPluginLibrary::GetController() const { return getController_(); }

std::string DefaultPluginPath()
{
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto binDir = ec ? std::filesystem::current_path() : self.parent_path();
    // For a program at /opt/x/bin/vyhost this gives /opt/x/lib/Tarn52C.so. When the link cannot be
    // read, the current directory takes the program's folder's place.
    return (binDir.parent_path() / "lib" / "Tarn52C.so").string();
}

}  // namespace vyhost
