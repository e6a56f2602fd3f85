/*
 * Ties a pick button to one control through a table shared by all forms, so a second button for
 * the same control is refused. The button filters its control's move and resize events to stay
 * beside it. A click focuses the control and, if the control took the focus, sends a
 * TPickRequestEvent to the control's window through SendPickRequest. An entry leaves the table
 * when its button changes control, when the button is destroyed, or when the control is destroyed.
 */
#include "controls/F2Button.h"

#include "controls/ClientImages.h"
#include "controls/PickRequest.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// Which button serves which control, across all forms.
QHash<const QWidget*, TF2Button*>& servedControls()
{
    // Built on first use and shared by every TF2Button in the process.
    static QHash<const QWidget*, TF2Button*> map;
    return map;
}

} // namespace

bool SendPickRequest(QWidget* control)
{
    QWidget* form = control ? control->window() : nullptr;
    // window() returns the control itself when it has no parent window, so a top-level control has
    // no form to ask and the call gives false.
    if (!form || form == control)
        return false;
    TPickRequestEvent event(control);
    // sendEvent delivers the event before returning; true means a form was found, not that the
    // form acted on the request.
    QCoreApplication::sendEvent(form, &event);
    return true;
}

TF2Button::TF2Button(TComponent* owner, QWidget* parent) : TSpeedButton(owner, parent)
{
    SetFlat(true);
    resize(24, 24);
    SetGlyphIndex(glyphIndex_);
    connect(this, &QToolButton::clicked, this, &TF2Button::clicked);
}

TF2Button::~TF2Button()
{
    // The entry is removed only while it still names this button, so another button's claim on the
    // control stays.
    if (servedControls().value(control_.data()) == this)
        servedControls().remove(control_.data());
}

void TF2Button::SetControl(QWidget* control)
{
    if (control == control_)
        return;
    // Checked before anything changes, so after the exception the button still serves its old
    // control; setting the same control again returns early without throwing.
    if (control && servedControls().contains(control))
        throw EF2ButtonError("不能同时有两个 F2Button 指到同一个 Edit.");
    if (control_) {
        control_->removeEventFilter(this);
        servedControls().remove(control_.data());
    }
    control_ = control;
    if (!control)
        return;
    servedControls().insert(control, this);
    control->installEventFilter(this);
    // A control freed before its button releases its place in the table.
    connect(control, &QObject::destroyed, this, [control] { servedControls().remove(control); });
    Align();
}

void TF2Button::SetAutoAlign(bool on)
{
    autoAlign_ = on;
    Align();
}

void TF2Button::SetGap(int gap)
{
    gap_ = gap;
    Align();
}

void TF2Button::SetGlyphIndex(int index)
{
    glyphIndex_ = index;
    SetGlyph(ClientGlyph(index));
    if (Hint().isEmpty())
        SetHint(ClientImageHint(index));
}

void TF2Button::Align()
{
    // Geometry is in parent coordinates, so placement needs a shared parent. Example: a control at
    // (10, 5) sized 100×24 has right() 109, so with gap 2 the button goes to (112, 5) at 24×24.
    if (!autoAlign_ || !control_ || control_->parentWidget() != parentWidget())
        return;
    const QRect r = control_->geometry();
    setGeometry(r.right() + 1 + gap_, r.top(), r.height(), r.height());
}

bool TF2Button::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == control_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        Align();
    // The filter never consumes the event, so the control still gets its own move and resize
    // handling.
    return TSpeedButton::eventFilter(watched, event);
}

void TF2Button::clicked()
{
    if (!control_)
        return;
    if (auto* c = dynamic_cast<TControl*>(control_.data()))
        c->SetFocus();
    else
        control_->setFocus(Qt::OtherFocusReason);
    // When the control refuses the focus, hasFocus stays false and no request is sent.
    if (control_->hasFocus())
        SendPickRequest(control_);
}
