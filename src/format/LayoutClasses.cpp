/*
 * Keeps one counted map from upper-cased class names to control factories, which registration
 * objects add to and release and from which controls are created by name.
 */
#include "format/LayoutClasses.h"

#include <map>

namespace {

struct Entry {
    TLayoutControlFactory factory;
    int registrations = 0;
};

std::map<QString, Entry>& registry()
{
    // A function-local static is built on first use, so registrations run from other units' static
    // initialisers find it ready.
    static std::map<QString, Entry> classes;
    return classes;
}

QString keyOf(const QString& className)
{
    return className.toUpper();
}

}  // namespace

TLayoutClassRegistration::TLayoutClassRegistration(const QString& className, TLayoutControlFactory factory)
    : className_(keyOf(className))
{
    Entry& e = registry()[className_];
    // Only the first registration's factory is kept; later ones for the same name only raise the
    // count.
    if (e.registrations++ == 0)
        e.factory = std::move(factory);
}

TLayoutClassRegistration::~TLayoutClassRegistration()
{
    auto it = registry().find(className_);
    if (it != registry().end() && --it->second.registrations == 0)
        registry().erase(it);
}

bool IsLayoutClassRegistered(const QString& className)
{
    return registry().count(keyOf(className)) > 0;
}

QObject* CreateLayoutControl(const QString& className, QObject* parent)
{
    auto it = registry().find(keyOf(className));
    return it == registry().end() ? nullptr : it->second.factory(parent);
}
