#pragma once
// Small server objects registered by the RPC tests under their own ProgIDs.

#include "platform/Dispatch.h"

#include <atomic>

namespace vyk::rpc::test {

inline constexpr const char* kEchoProgId = "RpcTest.Echo";
inline constexpr const char* kProviderProgId = "RpcTest.Provider";

// Objects of the echo class alive in this process (server side), to see releases arrive.
extern std::atomic<int> liveEchoObjects;

// Registers the test classes once:
//   Echo(v) -> v; Swap(a, b) swaps its by-reference arguments; Fill(out) writes a 2-dim array
//   into out; Fail(kind) raises DispatchError / VariantError / runtime_error by kind;
//   Child() -> a new echo object; NameOf(obj) -> obj.Name; Name property (get/put);
//   Sleep(ms) waits, then returns ms.
// and a data module with the provider "pvdConSave" over a small scheme table (key NCONDITION,
// CREATOR, PROGRAMME): AS_GetRecords(provider, commandText, creator) answers the rows of one
// creator (all when empty); AS_ApplyUpdates(provider, delta) applies the delta by original key
// and answers the number of rows it could not apply.
void registerTestClasses();

}  // namespace vyk::rpc::test
