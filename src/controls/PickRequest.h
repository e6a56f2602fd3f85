#pragma once
// The pick request: user message 1034 as a custom event, sent to a control's form to ask it to
// open the pick window for that control (its F2 action).

#include <QEvent>
#include <QPointer>
#include <QWidget>

inline constexpr QEvent::Type kPickRequestEvent = QEvent::Type(1034);

class TPickRequestEvent : public QEvent {
public:
    explicit TPickRequestEvent(QWidget* control) : QEvent(kPickRequestEvent), control_(control) {}
    // The control the pick window is for (an edit or a list).
    QWidget* control() const { return control_; }

private:
    QPointer<QWidget> control_;
};

// Sends the request for control to the form holding it; true when a form received it.
bool SendPickRequest(QWidget* control);
