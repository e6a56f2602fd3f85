/*
 * Implements a form's modal result, its Return and Escape keys and the OnEnter and OnExit
 * sequence. The constructor subscribes to the application's focus changes. focusMoved records the
 * last focused widget in focused_. ActiveControl is derived from that widget through controlChain,
 * which lists the TControl widgets between a widget and the form, innermost first.
 */
#include "platform/vcl/Form.h"

#include "platform/vcl/StdCtrls.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>

namespace {

// The published controls from w up to (not including) the form, innermost first.
QList<QPointer<QWidget>> controlChain(QWidget* w, const QWidget* form)
{
    QList<QPointer<QWidget>> chain;
    for (; w && w != form; w = w->parentWidget())
        if (dynamic_cast<TControl*>(w))
            chain << w;
    return chain;
}

} // namespace

TForm::TForm(TComponent* owner, QWidget* parent) : TWidgetControl<QDialog>(owner, parent)
{
    PublishEvent(QStringLiteral("OnShow"), OnShow);
    PublishEvent(QStringLiteral("OnHide"), OnHide);
    PublishEvent(QStringLiteral("OnClose"), OnClose);
    PublishEvent(QStringLiteral("OnDestroy"), OnDestroy);
    PublishEvent(QStringLiteral("OnActivate"), OnActivate);
    resize(400, 300);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusMoved(now); });
}

TForm::~TForm()
{
    OnDestroy(this);
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    // done only ends a running modal loop, so a result set on a hidden or modeless form is just
    // stored.
    if (result != mrNone && isVisible() && isModal())
        done(result);
}

QWidget* TForm::ActiveControl() const
{
    const auto chain = controlChain(focused_.data(), this);
    return chain.isEmpty() ? nullptr : chain.first().data();
}

void TForm::SetActiveControl(QWidget* control)
{
    if (control && control->window() == this)
        control->setFocus(Qt::OtherFocusReason);
}

int TForm::ShowModal()
{
    // The result is reset so one left over from an earlier run is not reported. The answer is
    // modalResult_, not the value exec returns.
    modalResult_ = mrNone;
    exec();
    return modalResult_;
}

void TForm::Show()
{
    show();
    raise();
    activateWindow();
}

void TForm::focusMoved(QWidget* now)
{
    if (!now || now->window() != this || now == focused_)
        return;
    const auto left = controlChain(focused_.data(), this);
    const auto entered = controlChain(now, this);
    focused_ = now;
    // Example: moving from Edit1 in Panel1 to Edit2 in Panel2 fires exits for Edit1 then Panel1,
    // then enters for Panel2 then Edit2. If both edits sit in Panel1, Panel1 is in both chains and
    // fires nothing. A control that a handler destroyed reads as null and is skipped.
    for (const auto& w : left)
        if (w && !entered.contains(w))
            dynamic_cast<TControl*>(w.data())->DoExit();
    // A handler above may have moved the focus again; that move fired its own events.
    if (focused_ != now)
        return;
    for (auto it = entered.crbegin(); it != entered.crend(); ++it)
        if (*it && !left.contains(*it))
            dynamic_cast<TControl*>(it->data())->DoEnter();
}

void TForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    OnShow(this);
}

void TForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    OnHide(this);
}

void TForm::closeEvent(QCloseEvent* event)
{
    QDialog::closeEvent(event);
    // A close with no result set makes ShowModal answer mrCancel.
    if (event->isAccepted() && modalResult_ == mrNone)
        modalResult_ = mrCancel;
    OnClose(this);
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    // Return presses the form's Default button and Escape its Cancel button, when they can be
    // pressed; otherwise the keys do nothing (the window is not closed by them).
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool escape = event->key() == Qt::Key_Escape;
    if (!enter && !escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // The first suitable button among all descendants wins; if none qualifies, the key is marked
    // as not handled.
    for (TButton* b : findChildren<TButton*>()) {
        if ((enter ? b->Default() : b->Cancel()) && b->isVisible() && b->isEnabled()) {
            b->Click();
            return;
        }
    }
    event->ignore();
}

void PassModalResult(QWidget* button, int result)
{
    if (result != mrNone)
        if (auto* form = dynamic_cast<TForm*>(button->window()))
            form->SetModalResult(result);
}
