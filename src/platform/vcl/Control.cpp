#include "platform/vcl/Control.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>

#include <algorithm>
#include <functional>

namespace {

// The published controls among a widget's direct children, in tab order.
QList<TControl*> tabSiblings(QWidget* parent)
{
    QList<TControl*> list;
    if (!parent)
        return list;
    for (QObject* o : parent->children())
        if (auto* c = dynamic_cast<TControl*>(o); c && o->isWidgetType())
            list << c;
    return list;
}

const char* const kTabOrderProperty = "_vcl_taborder";

// Fires a mouse event with the arguments the original passes: Button (0 left, 1 right,
// 2 middle), Shift, X, Y.
void fireMouse(const TMouseEvent& event, QObject* sender, const QMouseEvent* me)
{
    const int button = me->button() == Qt::RightButton ? 1 : me->button() == Qt::MiddleButton ? 2 : 0;
    const QPoint at = me->position().toPoint();
    event(sender, button, ShiftStateOf(me->modifiers()), at.x(), at.y());
}

// Scroll areas receive their mouse events in their viewport; this passes them to the control.
class ViewportMouse : public QObject {
public:
    ViewportMouse(QObject* parent, std::function<void(QMouseEvent*)> handle)
        : QObject(parent), handle_(std::move(handle))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            handle_(static_cast<QMouseEvent*>(event));
            break;
        default:
            break;
        }
        return false;
    }

private:
    std::function<void(QMouseEvent*)> handle_;
};

// The published control that takes the keys of w's window: the innermost one holding the
// window's focus widget, or the window itself while nothing in it has the focus. A key that a
// widget leaves unhandled travels on to its parents; only this control turns it into events.
const TControl* keyboardControl(const QWidget* w)
{
    const QWidget* window = w->window();
    const QWidget* focus = window->focusWidget();
    for (const QWidget* at = focus ? focus : window; at; at = at->parentWidget())
        if (auto* c = dynamic_cast<const TControl*>(at))
            return c;
    return nullptr;
}

// The published control that takes a mouse press arriving at receiver at pos (receiver's
// coordinates): the innermost one holding the widget under the mouse. A press that a widget
// leaves unhandled travels on to its parents; only this control turns it into events. A scroll
// area has already passed on what came up from its viewport, so it takes none of those again.
const TControl* mouseControl(const QWidget* receiver, QPoint pos)
{
    const QWidget* under = receiver->childAt(pos);
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(receiver);
        area && under && (under == area->viewport() || area->viewport()->isAncestorOf(under)))
        return nullptr;
    for (const QWidget* at = under ? under : receiver; at; at = at->parentWidget())
        if (auto* c = dynamic_cast<const TControl*>(at))
            return c;
    return nullptr;
}

} // namespace

TControl::TControl(TComponent* owner, TColor defaultColor) : TComponent(owner), color_(defaultColor)
{
}

void TControl::initControl()
{
    QWidget* w = widget();
    font_ = new TFont(w);
    QObject::connect(font_, &TFont::changed, w, [this] { applyFont(); });
    applyFont();
    const auto siblings = tabSiblings(w->parentWidget());
    w->setProperty(kTabOrderProperty, int(siblings.size()) - 1);
    PublishEvent(QStringLiteral("OnClick"), OnClick);
    PublishEvent(QStringLiteral("OnDblClick"), OnDblClick);
    PublishEvent(QStringLiteral("OnEnter"), OnEnter);
    PublishEvent(QStringLiteral("OnExit"), OnExit);
    PublishEvent(QStringLiteral("OnKeyDown"), OnKeyDown);
    PublishEvent(QStringLiteral("OnKeyPress"), OnKeyPress);
    PublishEvent(QStringLiteral("OnKeyUp"), OnKeyUp);
    PublishEvent(QStringLiteral("OnMouseDown"), OnMouseDown);
    PublishEvent(QStringLiteral("OnMouseUp"), OnMouseUp);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
        area->viewport()->installEventFilter(new ViewportMouse(
            w, [this, area](QMouseEvent* e) { dispatchMouse(e, area->viewport()); }));
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    widget()->setGeometry(left, top, width, height);
}

void TControl::SetHint(const QString& hint)
{
    hint_ = hint;
    widget()->setToolTip(showHint_ ? hint_ : QString());
}

void TControl::SetShowHint(bool show)
{
    showHint_ = show;
    widget()->setToolTip(showHint_ ? hint_ : QString());
}

int TControl::TabOrder() const
{
    const QVariant v = widget()->property(kTabOrderProperty);
    return v.isValid() ? v.toInt() : -1;
}

void TControl::SetTabOrder(int order)
{
    QWidget* parent = widget()->parentWidget();
    QList<TControl*> list = tabSiblings(parent);
    std::stable_sort(list.begin(), list.end(),
                     [](TControl* a, TControl* b) { return a->TabOrder() < b->TabOrder(); });
    list.removeOne(this);
    list.insert(std::clamp<qsizetype>(order, 0, list.size()), this);
    for (qsizetype i = 0; i < list.size(); ++i)
        list[i]->widget()->setProperty(kTabOrderProperty, int(i));
    for (qsizetype i = 1; i < list.size(); ++i)
        QWidget::setTabOrder(list[i - 1]->widget(), list[i]->widget());
}

void TControl::SetTabStop(bool stop)
{
    QWidget* w = widget();
    Qt::FocusPolicy p = w->focusPolicy();
    if (p == Qt::NoFocus && !stop)
        return;
    w->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TControl::SetColor(TColor color)
{
    color_ = color;
    applyColor();
}

void TControl::SetFont(TFont* font)
{
    if (font && font != font_)
        font_->Assign(*font);
}

void TControl::applyFont()
{
    QWidget* w = widget();
    w->setFont(font_->toQFont(w->font()));
    QPalette pal = w->palette();
    const QColor text = ColorToQColor(font_->Color());
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    w->setPalette(pal);
}

void TControl::applyColor()
{
    QWidget* w = widget();
    QPalette pal = w->palette();
    pal.setColor(w->backgroundRole(), ColorToQColor(color_));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

bool TControl::CanFocus() const
{
    const QWidget* w = widget();
    return w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

void TControl::SetFocus()
{
    QWidget* w = widget();
    if (QWidget* win = w->window(); win && !win->isActiveWindow())
        win->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

void TControl::DoEnter()
{
    OnEnter(self());
}

void TControl::DoExit()
{
    OnExit(self());
}

bool TControl::dispatchKey(QKeyEvent* event)
{
    if (replaying_ || keyboardControl(widget()) != this)
        return false;
    QObject* me = self();
    // A form with KeyPreview sees the key first, as the sender of its own key events.
    auto* form = dynamic_cast<TControl*>(widget()->window());
    if (form == this || (form && !form->previewKeys()))
        form = nullptr;
    const bool release = event->type() == QEvent::KeyRelease;
    TKeyEvent TControl::*const keyEvent = release ? &TControl::OnKeyUp : &TControl::OnKeyDown;
    int virtualKey = VirtualKeyOf(event->key());
    const int shift = ShiftStateOf(event->modifiers());
    if (form && (form->*keyEvent)(form->self(), virtualKey, shift) && virtualKey == 0)
        return true;
    if ((this->*keyEvent)(me, virtualKey, shift) && virtualKey == 0)
        return true;
    if (release || event->text().isEmpty())
        return false;
    QChar key = event->text().at(0);
    const bool previewed = form && form->OnKeyPress(form->self(), key);
    const bool handled = OnKeyPress(me, key);
    if (!previewed && !handled)
        return false;
    if (key.isNull())
        return true;  // the handler swallowed the key
    if (key != event->text().at(0)) {
        // The handler replaced the character: deliver the replacement instead.
        QKeyEvent replaced(QEvent::KeyPress, event->key(), event->modifiers(), QString(key));
        replaying_ = true;
        QApplication::sendEvent(widget(), &replaced);
        replaying_ = false;
        return true;
    }
    return false;
}

void TControl::dispatchMouse(QMouseEvent* event, const QWidget* receiver)
{
    const Qt::MouseButton button = event->button();
    if (event->type() == QEvent::MouseButtonRelease) {
        // A release belongs to the control that took its press, wherever the mouse is now.
        if (!heldButtons_.testFlag(button))
            return;
        heldButtons_.setFlag(button, false);
        const bool click = pressed_ && button == Qt::LeftButton
                           && widget()->rect().contains(event->position().toPoint());
        pressed_ = false;
        fireMouse(OnMouseUp, self(), event);
        if (click && clickFromMouse())
            OnClick(self());
        return;
    }
    if (mouseControl(receiver, event->position().toPoint()) != this)
        return;
    heldButtons_.setFlag(button);
    if (event->type() == QEvent::MouseButtonDblClick) {
        OnDblClick(self());
        return;
    }
    pressed_ = button == Qt::LeftButton;
    fireMouse(OnMouseDown, self(), event);
}

bool TControl::dispatchVclEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return dispatchKey(static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        dispatchMouse(static_cast<QMouseEvent*>(event), widget());
        break;
    default:
        break;
    }
    return false;
}
