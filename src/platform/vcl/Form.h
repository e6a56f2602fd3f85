#pragma once
// TForm: a window of the component model, modal (ShowModal answers the ModalResult) or
// modeless (Show). It owns its components, knows its ActiveControl and fires OnEnter and OnExit
// of its controls when the focus moves, in the original order: exits from the control left up to
// the container shared with the control entered, then enters from there down.

#include "platform/vcl/Control.h"

#include <QDialog>
#include <QPointer>

class TForm : public TWidgetControl<QDialog> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int ModalResult READ ModalResult WRITE SetModalResult)
    Q_PROPERTY(QWidget* ActiveControl READ ActiveControl WRITE SetActiveControl)
    Q_PROPERTY(bool KeyPreview READ KeyPreview WRITE SetKeyPreview)

public:
    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TNotifyEvent OnClose;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;

    explicit TForm(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TForm() override;

    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& caption) { setWindowTitle(caption); }
    int ModalResult() const { return modalResult_; }
    // A non-zero result closes a modal form.
    void SetModalResult(int result);
    // The focused control of the form (the innermost published control holding the focus).
    QWidget* ActiveControl() const;
    void SetActiveControl(QWidget* control);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }

    int ShowModal();
    void Show();
    void Close() { close(); }

protected:
    bool previewKeys() const override { return keyPreview_; }
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void focusMoved(QWidget* now);

    int modalResult_ = mrNone;
    bool keyPreview_ = false;
    QPointer<QWidget> focused_;
};

// What pressing a button with a modal result does: a result other than mrNone becomes the
// ModalResult of the form the button sits on.
void PassModalResult(QWidget* button, int result);
