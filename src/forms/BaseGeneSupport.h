#pragma once
// Small helpers of the generic option form: automation calls on objects held in Variants,
// element access of host arrays, the value shapes of the condition array, and the walks over
// controls that the keyboard, focus and required-field rules share.

#include "platform/Dispatch.h"
#include "platform/Variant.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

class QObject;
class QWidget;
class TSelectPanel;

namespace vyk {
class TCodeConverter;
class TField;
}  // namespace vyk

namespace basegene {

inline constexpr int kKeyF1 = 112;
inline constexpr int kKeyF2 = 113;

// A member of the automation object held in `object`; raises DispatchError when the Variant
// holds none, as a call on an unassigned object fails.
vyk::Variant Call(const vyk::Variant& object, const char* member, std::vector<vyk::Variant> args = {},
                  vyk::InvokeKind kind = vyk::InvokeKind::Method);
// The same with the arguments by reference.
vyk::Variant CallRef(const vyk::Variant& object, const char* member, std::vector<vyk::Variant>& args);
// Whether `object` holds an automation object.
bool Assigned(const vyk::Variant& object);

// The text of a scalar ("" for Empty and Null), as QString.
QString Text(const vyk::Variant& v);
bool HasElement(const vyk::Variant& array, int index);
// Element `index` of a one-dimensional array, Empty when there is none.
vyk::Variant ElementOr(const vyk::Variant& array, int index);

// The range value [chr(4), Begin, End] and the list value [chr(5), [Code, Text...]...].
vyk::Variant RangeValue(const QString& begin, const QString& end);
vyk::Variant PanelValue(const TSelectPanel* panel);
bool PanelInRangeMode(const TSelectPanel* panel);

// Now as a date-time of the platform.
vyk::DateTime NowAsDateTime();

// The value of Name in name=value lines (case-insensitive), "" when missing.
QString ValueOf(const QStringList& lines, const QString& name);
// The label a system information key without a value gets ("SYS007".."SYS010").
QString DefaultSysInfoLabel(const QString& name, bool englishInterface);

// Display labels and text hooks of a field, converted between the database and the interface.
void LocalizeField(vyk::TField& field, vyk::TCodeConverter& converter);

// The range panel a control belongs to (itself when it is one), or null.
TSelectPanel* OwningPanel(QObject* control);
// The range panel holding a control, else the control.
QObject* OwningPanelOrSelf(QObject* control);
// The first enabled control by rising tab order on a page, starting at 0 (a disabled one moves
// the count on and the search restarts).
QWidget* FirstTabStop(QWidget* page);
// Focuses a control; a range panel takes it in its begin edit (range) or its list.
void FocusInto(QWidget* control);
// Whether a component can take a preset value: a range panel, a combo box, or a component with
// "ItemIndex", "Checked", "Text" or "Lines".
bool IsPresetTarget(QObject* component);

}  // namespace basegene
