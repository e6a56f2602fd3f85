#pragma once
// Published properties by name, as the original run-time type information offers them: lookup
// ignores letter case, and each property has a kind that decides how a value is stored as text.

#include <QMetaProperty>
#include <QString>

class QObject;

enum class TTypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,  // also Boolean, as in the original
    tkFloat,
    tkString,
    tkSet,
    tkClass,        // a property holding an object: Font, Items, Lines
    tkMethod,       // an event
};

// The property of that name, found ignoring case; invalid when there is none.
QMetaProperty FindPublishedProperty(const QObject* object, const QString& name);
TTypeKind PropertyKind(const QMetaProperty& property);
// The kind of the named property or event of an object (tkMethod for a published event,
// tkUnknown when neither exists).
TTypeKind PropertyKind(const QObject* object, const QString& name);
// The type name the property is published with: "Integer", "Boolean", "string", "TColor",
// "TFont", "TStrings", "Double", or the enumeration's own name ("TSelectStyle").
QString PropertyTypeName(const QObject* object, const QString& name);
