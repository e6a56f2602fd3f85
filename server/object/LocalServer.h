#pragma once
// The one place where a client of this process gets an application server object for the local
// address: created in-process by ProgID, on the embedded default database when nothing in the
// process registered the server objects yet. The option forms' connection and the host stand-in
// both take their local server objects from here; a remote address goes over TCP instead.

#include "platform/Dispatch.h"

#include <string_view>

namespace vyk::server {

// Raises DispatchError "Invalid class string" when progId names no server object.
DispatchPtr CreateLocalServerObject(std::string_view progId);

}  // namespace vyk::server
