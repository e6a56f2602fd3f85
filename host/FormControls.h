#pragma once
// The option form's controls as a script drives them: found by component name (ignoring case,
// as the platform's FindComponent does), a published property set from text through the
// property model, and a click delivered as the mouse delivers it, so the control's own OnClick
// runs exactly as it does for a user.

#include <stdexcept>
#include <string>

class QObject;
class QWidget;

namespace vyhost {

// A control that is missing or cannot take what is asked of it; the message says which.
class FormControlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The form itself when `name` is its own name, else the first object of that name inside it. A
// dotted name reaches inside a container whose parts share names with another's
// ("splTJ002.edBegin": the begin edit of that range panel).
QObject& FindFormControl(QWidget& form, const std::string& name);
// Sets the published property (a dotted path such as "Font.Name" reaches sub-objects) from its
// text form, as PropInfo reads it ("True", "clRed", "csDropDownList", lines separated by CR LF).
void SetControlProperty(QObject& control, const std::string& property, const std::string& text);
// The published property's text as the property model writes it (the form SetControlProperty
// reads back).
std::string ControlProperty(QObject& control, const std::string& property);
// A left-button press and release in the middle of the control, after the focus moved as a
// press moves it (so OnExit of the control left runs first, where the form's window is active). A
// control the user could not click (hidden, disabled, or no widget at all) raises instead.
void ClickControl(QObject& control);

}  // namespace vyhost
