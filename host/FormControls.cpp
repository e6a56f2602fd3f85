#include "FormControls.h"

#include "platform/vcl/PropInfo.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QWidget>

namespace vyhost {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

std::string nameOf(const QObject& object) { return object.objectName().toStdString(); }

void SendMouse(QWidget& widget, QEvent::Type type, const QPointF& local)
{
    QMouseEvent event(type, local, widget.mapToGlobal(local), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// What the platform does with a user's press before delivering it: the control, or the nearest
// parent that takes the focus by click, gets the focus, so the control left runs its exit
// handling before the click is handled.
void GiveFocusAsTheMouseDoes(QWidget& widget)
{
    // A press on a shown window makes it the active one first.
    QWidget* window = widget.window();
    if (window->isVisible() && !window->isActiveWindow())
        QApplication::setActiveWindow(window);
    for (QWidget* w = &widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            return;
        }
    }
}

// The first object of that name inside `parent` (depth first, children in the order they were
// added), ignoring case.
QObject* FindChildByName(const QObject& parent, const QString& name)
{
    for (QObject* child : parent.findChildren<QObject*>()) {
        if (child->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return child;
    }
    return nullptr;
}

}  // namespace

QObject& FindFormControl(QWidget& form, const std::string& name)
{
    const QStringList path = qs(name).split(QLatin1Char('.'));
    QObject* found = &form;
    for (int i = 0; i < path.size(); ++i) {
        // The first name may be the form's own.
        if (i == 0 && form.objectName().compare(path[0], Qt::CaseInsensitive) == 0)
            continue;
        found = path[i].isEmpty() ? nullptr : FindChildByName(*found, path[i]);
        if (!found)
            throw FormControlError("the form has no control " + name);
    }
    return *found;
}

namespace {

TPropertyRef PropertyOf(QObject& control, const std::string& property)
{
    const TPropertyRef ref = FindPropertyPath(&control, qs(property));
    if (!ref.isValid())
        throw FormControlError(nameOf(control) + " has no property " + property);
    return ref;
}

}  // namespace

std::string ControlProperty(QObject& control, const std::string& property)
{
    const TPropertyRef ref = PropertyOf(control, property);
    return GetPropertyText(ref.object, ref.property).toStdString();
}

void SetControlProperty(QObject& control, const std::string& property, const std::string& text)
{
    const TPropertyRef ref = PropertyOf(control, property);
    if (!SetPropertyText(ref.object, ref.property, qs(text)))
        throw FormControlError(nameOf(control) + "." + property + " does not take the value \"" + text + "\"");
}

void ClickControl(QObject& control)
{
    auto* widget = qobject_cast<QWidget*>(&control);
    if (!widget)
        throw FormControlError(nameOf(control) + " is no control that can be clicked");
    if (!widget->isEnabled())
        throw FormControlError(nameOf(control) + " is disabled");
    if (widget->isHidden())
        throw FormControlError(nameOf(control) + " is hidden");
    const QPointF middle = QRectF(widget->rect()).center();
    GiveFocusAsTheMouseDoes(*widget);
    SendMouse(*widget, QEvent::MouseButtonPress, middle);
    SendMouse(*widget, QEvent::MouseButtonRelease, middle);
}

}  // namespace vyhost
