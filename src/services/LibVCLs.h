#pragma once
// Published properties and events of a component read and written by name, so that callers can
// treat controls of any class alike ("Caption", "Text", "Hint", "Font", "OnEnter"). A missing
// component, an empty name or a missing property is not an error: reads answer an empty value,
// writes do nothing.

#include "platform/vcl/TMethod.h"

#include <QString>

class QObject;

namespace vyk {

bool CheckPropertyExist(const QObject* component, const QString& propName);
// Whether the named published property has the given type name ("TFont", "TStrings",
// "TSelectStyle"), compared ignoring case.
bool CheckPropertyType(const QObject* component, const QString& propName,
                       const QString& typeName);

// String properties; a string-list property (Items, Lines) reads and writes its whole text, every
// line followed by CR LF (a text written may end its lines with CR LF, LF or CR). Other kinds read
// as empty and are not written. Lookup and text are those of platform/vcl/PropInfo.h.
QString GetStringProperty(const QObject* component, const QString& propName);
void SetStringProperty(QObject* component, const QString& propName, const QString& value);

// Ordinal properties: integers, enumerations, sets, Booleans and characters. Others read as 0.
long long GetOrdinalProperty(const QObject* component, const QString& propName);
void SetOrdinalProperty(QObject* component, const QString& propName, long long value);

// Event handlers by name; an unassigned handler when the object has no such event.
TMethod GetObjectMethod(const QObject* object, const QString& propName);
void SetObjectMethod(QObject* object, const QString& propName, const TMethod& handler);

} // namespace vyk
