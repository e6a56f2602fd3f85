#pragma once
// Late-bound automation: objects called by member name as a method, a property get or a
// property put, with arguments that the callee may write back into (by-reference arguments).
// The stand-in for COM automation and ProgIDs; objects are created in-process by ProgID.

#include "Variant.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vyk {

// Raised by a failed automation call: unknown member, wrong arguments, or the callee's own
// failure. Callers guard it exactly where a host or server call may fail.
// The message is kept as valid UTF-8 (a byte outside a valid sequence becomes U+FFFD), so that an
// error text that echoes a caller's bytes still crosses the wire and reaches the screen.
class DispatchError : public std::runtime_error {
public:
    explicit DispatchError(const std::string& message);
    explicit DispatchError(const char* message);
};

enum class InvokeKind { Method, PropertyGet, PropertyPut };

class Dispatch : public std::enable_shared_from_this<Dispatch> {
public:
    virtual ~Dispatch();

    // The one entry point. For PropertyPut the value is the last argument. Arguments are passed
    // by reference: a callee may assign to any of them and the caller sees the new value.
    virtual Variant invoke(std::string_view name, InvokeKind kind, std::vector<Variant>& args) = 0;

    // The object's class name for messages and debug output.
    virtual std::string className() const;

    // Convenience wrappers over invoke.
    Variant call(std::string_view method, std::vector<Variant> args = {});
    Variant callRef(std::string_view method, std::vector<Variant>& args);
    Variant get(std::string_view property, std::vector<Variant> index = {});
    void put(std::string_view property, Variant value);
};

// Base for objects implemented here: members are registered by name (case-insensitive, as
// automation names are) with a handler each.
class DispatchObject : public Dispatch {
public:
    using Args = std::vector<Variant>;
    using Method = std::function<Variant(Args&)>;
    using Getter = std::function<Variant(Args&)>;
    using Setter = std::function<void(Args&)>;  // the value is the last argument

    explicit DispatchObject(std::string className);

    Variant invoke(std::string_view name, InvokeKind kind, std::vector<Variant>& args) override;
    std::string className() const override;

    bool hasMember(std::string_view name) const;

protected:
    void addMethod(std::string_view name, Method method);
    void addProperty(std::string_view name, Getter getter, Setter setter = {});

    // The argument at index i, or raises DispatchError naming the member when it is missing.
    static const Variant& arg(const Args& args, std::size_t i, std::string_view member);

private:
    struct Member {
        Method method;
        Getter getter;
        Setter setter;
    };
    std::string className_;
    std::map<std::string, Member, std::less<>> members_;
};

// Creates automation objects by ProgID in this process.
class ClassRegistry {
public:
    using Factory = std::function<DispatchPtr()>;

    static ClassRegistry& instance();

    void registerClass(std::string_view progId, Factory factory);
    void unregisterClass(std::string_view progId);
    bool contains(std::string_view progId) const;
    // Raises DispatchError "Invalid class string" for an unknown ProgID.
    DispatchPtr create(std::string_view progId) const;

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

// The platform's name for creating an automation object by ProgID.
DispatchPtr CreateOleObject(std::string_view progId);

// Lower-case copy of an ASCII name, the key under which members and ProgIDs are found.
std::string foldName(std::string_view name);

}  // namespace vyk
