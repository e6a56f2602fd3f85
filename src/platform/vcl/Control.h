#pragma once
// Controls: a TControl is a TComponent that is also a widget. TWidgetControl<W> gives a Qt widget
// class the published control properties (bounds, Enabled, Visible, Hint, Tag, TabOrder, Color,
// Font) and its key, mouse and focus events by name; VCL_CONTROL_PROPERTIES publishes them in
// the concrete class next to its Q_OBJECT.

#include "platform/vcl/Component.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/VclTypes.h"

#include <QEvent>
#include <QWidget>

class QKeyEvent;
class QMouseEvent;

class TControl : public TComponent {
public:
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

    QWidget* widget() { return static_cast<QWidget*>(self()); }
    const QWidget* widget() const { return static_cast<const QWidget*>(self()); }

    int Left() const { return widget()->x(); }
    void SetLeft(int v) { widget()->move(v, widget()->y()); }
    int Top() const { return widget()->y(); }
    void SetTop(int v) { widget()->move(widget()->x(), v); }
    int Width() const { return widget()->width(); }
    void SetWidth(int v) { widget()->resize(v, widget()->height()); }
    int Height() const { return widget()->height(); }
    void SetHeight(int v) { widget()->resize(widget()->width(), v); }
    void SetBounds(int left, int top, int width, int height);

    // The control's own flags, not those inherited from its parents.
    bool Enabled() const { return !widget()->testAttribute(Qt::WA_ForceDisabled); }
    virtual void SetEnabled(bool enabled) { widget()->setEnabled(enabled); }
    bool Visible() const { return !widget()->isHidden(); }
    void SetVisible(bool visible) { widget()->setVisible(visible); }

    QString Hint() const { return hint_; }
    void SetHint(const QString& hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show);

    int TabOrder() const;
    void SetTabOrder(int order);
    bool TabStop() const { return widget()->focusPolicy() & Qt::TabFocus; }
    void SetTabStop(bool stop);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont* Font() const { return font_; }
    void SetFont(TFont* font);

    // Whether the control can take the focus: shown, enabled up to its window and focusable.
    bool CanFocus() const;
    bool Focused() const { return widget()->hasFocus(); }
    virtual void SetFocus();

    // Focus entering and leaving, in the order the form decides; fire OnEnter and OnExit.
    virtual void DoEnter();
    virtual void DoExit();

protected:
    TControl(TComponent* owner, TColor defaultColor);
    // Call once the widget part exists (from the TWidgetControl constructor).
    void initControl();
    // Key, mouse and visibility events turned into the control's named events. Answers true
    // when the event was consumed.
    bool dispatchVclEvent(QEvent* event);
    // Controls whose click comes from a Qt signal (buttons, check boxes) answer false.
    virtual bool clickFromMouse() const { return true; }
    // A form that sees keys before its controls answers true.
    virtual bool previewKeys() const { return false; }

private:
    bool dispatchKey(QKeyEvent* event);
    // Fires the mouse events of a press, release or double click that arrived at receiver (the
    // control's widget or its viewport), when this control is the one under the mouse.
    void dispatchMouse(QMouseEvent* event, const QWidget* receiver);
    void applyFont();
    void applyColor();

    QString hint_;
    bool showHint_ = true;
    TColor color_;
    TFont* font_ = nullptr;
    bool pressed_ = false;          // a left press here arms a click
    Qt::MouseButtons heldButtons_;  // buttons whose press or double click this control took
    bool replaying_ = false;
};

template <class W>
class TWidgetControl : public W, public TControl {
public:
    QObject* self() override { return this; }

protected:
    TWidgetControl(TComponent* owner, QWidget* parent, TColor defaultColor = clBtnFace)
        : W(parent), TControl(owner, defaultColor)
    {
        initControl();
    }

    bool event(QEvent* e) override
    {
        if (dispatchVclEvent(e))
            return true;
        return W::event(e);
    }
};

// Published properties shared by every control; place after Q_OBJECT.
#define VCL_CONTROL_PROPERTIES                                                                     \
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName)                                   \
    Q_PROPERTY(int Left READ Left WRITE SetLeft)                                                   \
    Q_PROPERTY(int Top READ Top WRITE SetTop)                                                      \
    Q_PROPERTY(int Width READ Width WRITE SetWidth)                                                \
    Q_PROPERTY(int Height READ Height WRITE SetHeight)                                             \
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)                                         \
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)                                         \
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)                                               \
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)                                      \
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)                                                      \
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)                                       \
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)                                         \
    Q_PROPERTY(int Color READ Color WRITE SetColor)                                                \
    Q_PROPERTY(TFont* Font READ Font WRITE SetFont)
