#pragma once
// Statements a client sends to its application server, reported to one observer that the host
// program installs (vyhost --trace-sql). The host and the plug-in it loads each link their own
// copy of this layer, so the observer is kept on the application object, which is one object in
// the process, and it is a plain C function pointer with a context, which both copies can call.

#include "platform/Dispatch.h"

#include <string_view>

namespace vyk::rpc {

using StatementObserver = void (*)(void* context, const char* statement);

// Installs the observer of this process (null removes it). Raises DispatchError when there is no
// application object yet to keep it on.
void SetStatementObserver(StatementObserver observer, void* context);
// Hands the statement to the observer, if there is one.
void ReportStatement(std::string_view statement);

// The application server as a client calls it: the members that carry statement text (the
// command text of AS_GetRecords, RunFreeSQL, SimpleSql) are reported before each call goes on
// to the server. Everything else passes through unchanged.
DispatchPtr TraceStatements(DispatchPtr server);

}  // namespace vyk::rpc
