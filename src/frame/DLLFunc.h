#pragma once
// The plug-in library's one export.

namespace vyk {
class TDLLBaseController;
}

// Returns a new controller of the registered controller class; the caller frees it through its
// virtual destructor. Raises when no controller class is registered.
extern "C" __attribute__((visibility("default"))) vyk::TDLLBaseController* GetController();
