/*
 * Registers WriteLine as the statement observer for this object's lifetime and clears it on
 * destruction; each statement becomes one escaped "sql" line, flushed by std::endl.
 */
#include "SqlTrace.h"

#include "VariantText.h"

#include "platform/rpc/StatementTrace.h"

#include <ostream>

namespace vyhost {

TSqlTrace::TSqlTrace(std::ostream& out) : out_(out) { vyk::rpc::SetStatementObserver(&TSqlTrace::WriteLine, this); }

TSqlTrace::~TSqlTrace() { vyk::rpc::SetStatementObserver(nullptr, nullptr); }

void TSqlTrace::WriteLine(void* self, const char* statement)
{
    std::ostream& out = static_cast<TSqlTrace*>(self)->out_;
    out << "sql " << EscapeText(statement) << std::endl;
}

}  // namespace vyhost
