#pragma once
// A shared object loaded by name at run time (dlopen), released when the object goes. The
// libraries the client binds this way (conversion, download) are never linked.

#include <string>

namespace vyk {

class SharedLibrary {
public:
    // Loads the library. A bare name is searched for next to the module holding this code,
    // next to the program, in the program's "../lib" folder, then on the system's library
    // path, so an installation's copy wins over anything on the system path; a name with a
    // "/" is loaded as given. A failed load leaves the object unloaded with the loader's reason.
    explicit SharedLibrary(const std::string& name);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    // Why the load failed; empty after a successful load.
    const std::string& loadError() const { return loadError_; }

    // The entry point of that name as a function pointer; null when the library is not loaded
    // or does not export it.
    template <typename Function>
    Function entry(const char* symbol) const
    {
        return reinterpret_cast<Function>(address(symbol));
    }

private:
    void* address(const char* symbol) const;

    void* handle_ = nullptr;
    std::string loadError_;
};

}  // namespace vyk
