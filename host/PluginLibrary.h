#pragma once
// A plug-in library loaded by path, and its GetController export.

#include <string>

namespace vyk {
class TDLLBaseController;
}

namespace vyhost {

class TPluginLibrary {
public:
    // Loads the library; raises std::runtime_error with the loader's message when it cannot be
    // loaded or has no GetController export.
    explicit TPluginLibrary(const std::string& path);
    TPluginLibrary(const TPluginLibrary&) = delete;
    TPluginLibrary& operator=(const TPluginLibrary&) = delete;
    // The library stays loaded until the process ends: its widgets and Qt registrations may
    // outlive the controller.
    ~TPluginLibrary() = default;

    // A new controller, owned by the caller. Whatever the library raises reaches the caller.
    vyk::TDLLBaseController* GetController() const;

    const std::string& path() const { return path_; }

private:
    using GetControllerFn = vyk::TDLLBaseController* (*)();
    std::string path_;
    GetControllerFn getController_ = nullptr;
};

// The default plug-in: Tarn52C.so in the lib folder beside the folder of this program.
std::string DefaultPluginPath();

}  // namespace vyhost
