#pragma once
// Setting published properties by a dotted path, as language files address them:
// "Caption", "Font.Name", "Items_3" (line 3 of a string list), "Columns_0.Caption" (a list-view
// column), "Items_2.Caption" (a list-view entry), "Items_1.Text" (a tree node).

#include <QList>
#include <QMetaProperty>
#include <QString>

#include <stdexcept>

class QObject;

namespace vyk {

// Raised by SetPropValueIncludeSub when a path cannot be followed or a value does not fit.
class PropertyPathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Follows Path from Object and sets the text Value, converted to the property's type.
// Raises PropertyPathError when nothing could be set.
void SetPropValueIncludeSub(QObject* object, const QString& path, const QString& value);
// The same; answers false instead of raising.
bool TrySetPropValueIncludeSub(QObject* object, const QString& path, const QString& value);

// The published property of that name: the exact spelling first, otherwise the most derived
// property whose name matches ignoring case (so "Font" finds a control's own Font before the
// widget's "font").
QMetaProperty FindPropertyByName(const QObject* object, const QString& name);

// The components `component` owns, in order: the owner's component list of the control layer,
// or the child objects of a plain QObject.
QList<QObject*> OwnedComponents(QObject* component);

// Colour ("clRed") and cursor ("crHourGlass") constants by name.
bool IdentToColor(const QString& ident, int& color);
bool IdentToCursor(const QString& ident, int& cursor);

}  // namespace vyk
