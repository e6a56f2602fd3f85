#pragma once
// Published properties by name, as the original run-time type information offers them: lookup
// ignores letter case, each property has a kind that decides how a value is stored as text, and
// dotted paths ("Font.Name") reach the properties of sub-objects. This is the one place that
// knows how a property is found and how its value reads and writes as text; language files,
// LibVCLs, the code converter, stored layouts and schemes all go through it.

#include <QMetaProperty>
#include <QString>
#include <QStringList>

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

// A property found by a dotted path: the object that has it and the property itself.
struct TPropertyRef {
    QObject* object = nullptr;
    QMetaProperty property;
    bool isValid() const { return object && property.isValid(); }
};

// Follows a dotted path ("Font.Name") through object-valued properties, each segment looked up
// as FindPublishedProperty does; invalid when a segment is missing or holds no object.
TPropertyRef FindPropertyPath(QObject* object, const QString& path);
// The object an object-valued property holds (a TFont), null for other kinds or when empty.
QObject* PropertyObject(const QObject* object, const QMetaProperty& property);

// A string list as one text, the way the original's TStrings.Text writes it: every line
// followed by CR LF.
QString StringsToText(const QStringList& lines);
// A text split into lines at CR LF, LF or a lone CR; a final line break adds no empty line.
QStringList TextToStrings(const QString& text);

// The value of a property as text, by its kind: strings as they are; string lists as
// StringsToText; an enumeration by its value's name ("csDropDownList"), a set as
// "[fsBold,fsItalic]"; Booleans "True"/"False"; colours by their name when they have one
// ("clRed") and character sets by theirs ("GB2312_CHARSET"), other integers in decimal; floats in the shortest form that reads back the same;
// a character as itself. Object-valued and unknown kinds read as empty.
QString GetPropertyText(const QObject* object, const QMetaProperty& property);
// Sets a property from such a text. Enumerations take a value's name (trimmed, any case) or
// its number; sets take bracketed names; integers take decimal, "$" hexadecimal or a colour,
// cursor or character-set name. Answers false, changing nothing, when the text does not fit the type or the
// property is read-only.
bool SetPropertyText(QObject* object, const QMetaProperty& property, const QString& text);

// Colour ("clRed") and cursor ("crHourGlass") constants by name, and the name of a colour.
bool IdentToColor(const QString& ident, int& color);
bool ColorToIdent(int color, QString& ident);
bool IdentToCursor(const QString& ident, int& cursor);
