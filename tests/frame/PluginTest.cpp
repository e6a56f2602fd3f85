// The built plug-in libraries as the host sees them: the export list, a controller created by
// the library, and an exception raised inside the library caught by the caller.

#include "frame/DLLBaseCtrller.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace vyk;

namespace {

// Runs nm over the library and keeps the third field of each output line. For defined symbols nm
// prints address, type letter and name, so that field is the symbol name. A popen failure is
// recorded as a test failure and gives an empty list.
std::vector<std::string> DefinedDynamicSymbols(const std::string& library)
{
    const std::string command = "nm -D --defined-only '" + library + "'";
    // pclose is the deleter, so the pipe is closed and nm waited for when the function returns.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    EXPECT_TRUE(pipe);
    std::vector<std::string> names;
    char line[512];
    // Checking the pipe first keeps fgets from being handed a null stream.
    while (pipe && std::fgets(line, sizeof line, pipe.get())) {
        std::istringstream fields(line);
        std::string address, type, name;
        fields >> address >> type >> name;
        names.push_back(name);
    }
    return names;
}

using GetControllerFn = TDLLBaseController* (*)();

// Loads the library with every symbol resolved at once and kept out of the global scope, then
// looks up GetController. The handle is never closed, so the library stays loaded while its
// controller lives. The result is null when loading fails.
GetControllerFn LoadGetController(const char* library)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(handle, nullptr) << dlerror();
    return handle ? reinterpret_cast<GetControllerFn>(dlsym(handle, "GetController")) : nullptr;
}

// Each library must export exactly one defined dynamic symbol. Any extra symbol, C++ or otherwise,
// makes the lists differ.
TEST(FramePlugin, LibrariesExportOnlyGetController)
{
    for (const char* library : {TARN52_PLUGIN, TARN52_TEST_FORM_PLUGIN, TARN52_NO_FORM_PLUGIN}) {
        SCOPED_TRACE(library);
        EXPECT_EQ(DefinedDynamicSymbols(library), std::vector<std::string>{"GetController"});
    }
}

// The error is built inside the library and caught here as the standard type. Its text is compared
// exactly, including the carriage return.
TEST(FramePlugin, HostCatchesTheMissingFormClassRaisedInTheLibrary)
{
    GetControllerFn getController = LoadGetController(TARN52_NO_FORM_PLUGIN);
    ASSERT_NE(getController, nullptr);
    std::unique_ptr<TDLLBaseController> controller(getController());
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->IsFormFreed());
    try {
        controller->Init(VarArrayOf({"796", "SDTest60", "SDTest60", 0, ""}));
        // Reached only when Init returns normally.
        ADD_FAILURE() << "Init did not raise";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Vyk DLL Internal Error :\rNot Assign \"frmVRBaseOptClass\" varible");
    }
}

TEST(FramePlugin, HostCatchesThePluginsVariantErrorsByType)
{
    GetControllerFn getController = LoadGetController(TARN52_TEST_FORM_PLUGIN);
    ASSERT_NE(getController, nullptr);
    std::unique_ptr<TDLLBaseController> controller(getController());
    ASSERT_EQ(controller->Init(VarArrayOf({"796", "SDTest60", "SDTest60", 0, ""})), 0);
    // The library's own copy of VariantError, caught as the host's type.
    EXPECT_THROW(controller->Execute(11, 0, VarArrayOf({"K"})), VariantError);
    // Unlike code 11, code 7 answers -1 instead of throwing.
    EXPECT_EQ(controller->Execute(7, 0, VarArrayOf({"K"})), -1);
    controller->FreeForm();
    // FreeForm leaves the controller reporting its form as freed.
    EXPECT_TRUE(controller->IsFormFreed());
}

}  // namespace
