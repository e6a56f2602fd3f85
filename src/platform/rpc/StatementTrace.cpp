/*
 * Passes statement text sent to the application server to one observer for the whole process.
 * SetStatementObserver stores the observer's function pointer and context as integer properties of
 * the QCoreApplication instance, and ReportStatement reads them back on every report.
 * TraceStatements wraps a server Dispatch in TracingServer. TracingServer checks each method call
 * against a small table of members and reports a non-empty statement argument before forwarding
 * the call unchanged.
 */
#include "platform/rpc/StatementTrace.h"

#include "platform/LegacyText.h"

#include <QCoreApplication>
#include <QVariant>

#include <array>
#include <utility>

namespace vyk::rpc {

namespace {

constexpr const char* kObserverProperty = "vykStatementObserver";
constexpr const char* kContextProperty = "vykStatementObserverContext";

// The members of the application server whose argument at the given position is a statement.
struct StatementMember {
    std::string_view name;
    std::size_t argument;
};
// Names are written in the form foldName produces, since they are compared with the folded name of
// the call. Argument positions count from zero.
constexpr std::array<StatementMember, 3> kStatementMembers{{
    {"as_getrecords", 1},
    {"runfreesql", 0},
    {"simplesql", 0},
}};

// Statement text may still be in the client's legacy code page; the observer gets UTF-8.
std::string statementText(const Variant& value)
{
    // Byte strings are decoded from the system code page; every other kind goes through VarToStr.
    return value.kind() == VarKind::Bytes ? decodeLegacy(value.asBytes().bytes, systemCodePage()) : VarToStr(value);
}

class TracingServer : public Dispatch {
public:
    explicit TracingServer(DispatchPtr server) : server_(std::move(server)) {}

    Variant invoke(std::string_view name, InvokeKind kind, std::vector<Variant>& args) override
    {
        // Other invoke kinds are not inspected and go straight through.
        if (kind == InvokeKind::Method)
            reportArgument(foldName(name), args);
        return server_->invoke(name, kind, args);
    }
    std::string className() const override { return server_->className(); }

private:
    static void reportArgument(const std::string& member, const std::vector<Variant>& args)
    {
        for (const StatementMember& m : kStatementMembers) {
            // The three names in the table differ, so a call produces at most one report.
            if (m.name != member || m.argument >= args.size())
                continue;
            // An empty command text asks the provider for its own statement: none was sent.
            const std::string text = statementText(args[m.argument]);
            if (!text.empty())
                ReportStatement(text);
        }
    }

    DispatchPtr server_;
};

}  // namespace

void SetStatementObserver(StatementObserver observer, void* context)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw DispatchError("The statement trace needs the application object");
    // Both pointers are stored as quintptr, an integer type QVariant can hold. A null observer is
    // stored as 0 and reads back as none.
    app->setProperty(kObserverProperty, QVariant::fromValue(reinterpret_cast<quintptr>(observer)));
    app->setProperty(kContextProperty, QVariant::fromValue(reinterpret_cast<quintptr>(context)));
}

void ReportStatement(std::string_view statement)
{
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // An unset property converts to 0, which reads as no observer.
    const auto observer = reinterpret_cast<StatementObserver>(app->property(kObserverProperty).value<quintptr>());
    if (!observer)
        return;
    // Copied so that the observer gets a NUL-terminated string, which a string_view need not
    // provide.
    const std::string text(statement);
    observer(reinterpret_cast<void*>(app->property(kContextProperty).value<quintptr>()), text.c_str());
}

DispatchPtr TraceStatements(DispatchPtr server)
{
    // A null server comes back null rather than wrapped.
    if (!server)
        return server;
    return std::make_shared<TracingServer>(std::move(server));
}

}  // namespace vyk::rpc
