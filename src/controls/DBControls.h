#pragma once
// Data-aware controls bound to a field of a client dataset: an edit (TDBEdit), an edit with a pick
// button (TDBButtonEdit) and a label with its own focus handling (TDBLabel).
//
// The datasets send no notifications, so a form calls Refresh after it moves or reloads the
// dataset; an edit writes its text back (putting the dataset in edit state) when it is left or
// Return is pressed, and only when the text was changed.

#include "platform/vcl/StdCtrls.h"

#include <QPointer>

namespace vyk {
class TClientDataSet;
class TField;
}

class TF2Button;

class TDBEdit : public TEdit {
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE SetDataField)

public:
    explicit TDBEdit(TComponent* owner, QWidget* parent = nullptr);

    vyk::TClientDataSet* DataSet() const;
    void SetDataSet(vyk::TClientDataSet* dataSet);
    QString DataField() const { return dataField_; }
    void SetDataField(const QString& field);
    // The bound field of the current record, or null (no dataset, closed, unknown field, no
    // record).
    vyk::TField* Field() const;
    // Shows the field's text of the current record (empty without one).
    void Refresh();
    // Writes a changed text into the field; false when there is nothing to write to or the
    // field refused the text (the edit then shows the field again).
    bool UpdateRecord();

    void DoExit() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<vyk::TClientDataSet> dataSet_;
    QString dataField_;
    QString shown_;
};

class TDBButtonEdit : public TDBEdit {
    Q_OBJECT

public:
    explicit TDBButtonEdit(TComponent* owner, QWidget* parent = nullptr);
    TF2Button* Button() const { return button_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TF2Button* button_;
};

class TDBLabel : public TLabel {
    Q_OBJECT
    Q_PROPERTY(int FocusColor READ FocusColor WRITE SetFocusColor)

public:
    explicit TDBLabel(TComponent* owner, QWidget* parent = nullptr);
    // A click on the label gives its FocusControl the focus; while that control has the focus
    // the label's text takes FocusColor.
    TColor FocusColor() const { return focusColor_; }
    void SetFocusColor(TColor color) { focusColor_ = color; }
    bool Highlighted() const { return highlighted_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void focusMoved(QWidget* now);

    TColor focusColor_ = clBlue;
    bool highlighted_ = false;
};
