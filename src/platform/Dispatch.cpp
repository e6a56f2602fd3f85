/*
 * Implements calls by member name. The Dispatch wrappers all go through invoke, and DispatchObject
 * looks names up in a case-folded map of method, getter and setter handlers. ClassRegistry maps
 * case-folded ProgIDs to factories and backs CreateOleObject. Each failure raised here is a
 * DispatchError, whose message passes through validUtf8.
 */
#include "Dispatch.h"

#include "LegacyText.h"

#include <cctype>

namespace vyk {

std::string foldName(std::string_view name)
{
    std::string out(name);
    // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

DispatchError::DispatchError(const std::string& message) : std::runtime_error(validUtf8(message)) {}
DispatchError::DispatchError(const char* message) : std::runtime_error(validUtf8(message)) {}

Dispatch::~Dispatch() = default;

std::string Dispatch::className() const { return "Dispatch"; }

Variant Dispatch::call(std::string_view method, std::vector<Variant> args)
{
    // args is a local copy here, so any values the callee writes back are lost; callRef passes the
    // caller's own vector instead.
    return invoke(method, InvokeKind::Method, args);
}

Variant Dispatch::callRef(std::string_view method, std::vector<Variant>& args)
{
    return invoke(method, InvokeKind::Method, args);
}

Variant Dispatch::get(std::string_view property, std::vector<Variant> index)
{
    return invoke(property, InvokeKind::PropertyGet, index);
}

void Dispatch::put(std::string_view property, Variant value)
{
    // The value travels as the only argument, so a setter that reads the last argument finds it.
    std::vector<Variant> args{std::move(value)};
    invoke(property, InvokeKind::PropertyPut, args);
}

DispatchObject::DispatchObject(std::string className) : className_(std::move(className)) {}

std::string DispatchObject::className() const { return className_; }

bool DispatchObject::hasMember(std::string_view name) const
{
    return members_.find(foldName(name)) != members_.end();
}

void DispatchObject::addMethod(std::string_view name, Method method)
{
    // operator[] creates the entry when it is absent and keeps any getter or setter already stored
    // under the same folded name, so one name can carry both.
    members_[foldName(name)].method = std::move(method);
}

void DispatchObject::addProperty(std::string_view name, Getter getter, Setter setter)
{
    Member& m = members_[foldName(name)];
    m.getter = std::move(getter);
    m.setter = std::move(setter);
}

const Variant& DispatchObject::arg(const Args& args, std::size_t i, std::string_view member)
{
    if (i >= args.size())
        throw DispatchError("Invalid number of parameters for '" + std::string(member) + "'");
    return args[i];
}

Variant DispatchObject::invoke(std::string_view name, InvokeKind kind, std::vector<Variant>& args)
{
    const auto it = members_.find(foldName(name));
    if (it != members_.end()) {
        const Member& m = it->second;
        switch (kind) {
        case InvokeKind::Method:
            // A property without arguments may be read with method syntax, as automation allows.
            if (m.method)
                return m.method(args);
            if (m.getter)
                return m.getter(args);
            break;
        case InvokeKind::PropertyGet:
            if (m.getter)
                return m.getter(args);
            // So get("Foo") also runs a method named Foo, with the index values as its arguments.
            if (m.method)
                return m.method(args);
            break;
        case InvokeKind::PropertyPut:
            // A put on a member without a setter, including a name that has only a method, is
            // reported as read-only rather than unknown.
            if (m.setter) {
                if (args.empty())
                    throw DispatchError("Invalid number of parameters for '" + std::string(name) + "'");
                m.setter(args);
                return {};
            }
            throw DispatchError("Property '" + std::string(name) + "' of " + className_ + " is read-only");
        }
    }
    // Reached for an unknown name and also for a known one with no handler for this kind, such as
    // a setter-only property read with get.
    throw DispatchError("Method '" + std::string(name) + "' not supported by automation object "
                        + className_);
}

ClassRegistry& ClassRegistry::instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::registerClass(std::string_view progId, Factory factory)
{
    factories_[foldName(progId)] = std::move(factory);
}

void ClassRegistry::unregisterClass(std::string_view progId)
{
    const auto it = factories_.find(foldName(progId));
    if (it != factories_.end())
        factories_.erase(it);
}

bool ClassRegistry::contains(std::string_view progId) const
{
    return factories_.find(foldName(progId)) != factories_.end();
}

DispatchPtr ClassRegistry::create(std::string_view progId) const
{
    const auto it = factories_.find(foldName(progId));
    if (it == factories_.end())
        throw DispatchError("Invalid class string: " + std::string(progId));
    DispatchPtr obj = it->second();
    // A factory that returns null is reported here rather than handing out an empty pointer.
    if (!obj)
        throw DispatchError("Class " + std::string(progId) + " created no object");
    return obj;
}

DispatchPtr CreateOleObject(std::string_view progId) { return ClassRegistry::instance().create(progId); }

}  // namespace vyk
