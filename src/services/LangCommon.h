#pragma once
// Setting published properties by a dotted path, as language files address them:
// "Caption", "Font.Name", "Items_3" (line 3 of a string list), "Columns_0.Caption" (a list-view
// column), "Items_2.Caption" (a list-view entry), "Items_1.Text" (a tree node). Lookup and value
// text are those of the component model (platform/vcl/PropInfo.h); this adds the indexed
// entries of widgets.

#include <QList>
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

// The components `component` owns, in order: the owner's component list of the control layer,
// or the child objects of a plain QObject.
QList<QObject*> OwnedComponents(QObject* component);

}  // namespace vyk
