/*
 * Data-aware controls. TDBEdit shows one field of a client dataset's current record and writes it
 * back on Enter or on leaving the control. shown_ holds the loaded text, so unchanged text is
 * never written. TDBButtonEdit adds an F2 button inside the edit's right end. TDBLabel recolours
 * itself while focus is within its FocusControl and gives that control focus when clicked.
 */
#include "controls/DBControls.h"

#include "controls/F2Button.h"
#include "controls/PickRequest.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TField.h"

#include <QApplication>
#include <QKeyEvent>

TDBEdit::TDBEdit(TComponent* owner, QWidget* parent) : TEdit(owner, parent) {}

vyk::TClientDataSet* TDBEdit::DataSet() const
{
    return dataSet_;
}

void TDBEdit::SetDataSet(vyk::TClientDataSet* dataSet)
{
    dataSet_ = dataSet;
    Refresh();
}

void TDBEdit::SetDataField(const QString& field)
{
    dataField_ = field;
    Refresh();
}

// Returns null when there is no dataset, the dataset is inactive or empty, or no field name is
// set; FindField decides the remaining cases.
vyk::TField* TDBEdit::Field() const
{
    if (!dataSet_ || !dataSet_->Active() || dataSet_->IsEmpty() || dataField_.isEmpty())
        return nullptr;
    return dataSet_->FindField(dataField_.toStdString());
}

void TDBEdit::Refresh()
{
    const vyk::TField* field = Field();
    shown_ = field ? QString::fromStdString(field->Text()) : QString();
    // The flag marks the SetText as a programmatic change. Restoring the previous value rather
    // than clearing it lets a Refresh run inside another suppressed section.
    const bool was = changeSuppressed_;
    changeSuppressed_ = true;
    SetText(shown_);
    changeSuppressed_ = was;
}

bool TDBEdit::UpdateRecord()
{
    vyk::TField* field = Field();
    if (!field)
        return false;
    // Unchanged text counts as success without putting the dataset into edit state.
    if (Text() == shown_)
        return true;
    try {
        if (dataSet_->State() == vyk::DataSetState::Browse)
            dataSet_->Edit();
        field->setText(Text().toStdString());
    } catch (const std::exception&) {
        Refresh();
        return false;
    }
    Refresh();
    return true;
}

void TDBEdit::DoExit()
{
    UpdateRecord();
    TEdit::DoExit();
}

void TDBEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        UpdateRecord();
    else if (event->key() == Qt::Key_Escape && Text() != shown_) {
        Refresh();  // Escape gives up the typing
        return;
    }
    TEdit::keyPressEvent(event);
}

TDBButtonEdit::TDBButtonEdit(TComponent* owner, QWidget* parent)
    : TDBEdit(owner, parent), button_(new TF2Button(this, this))
{
    button_->SetAutoAlign(false);
    button_->SetControl(this);
    button_->setFocusPolicy(Qt::NoFocus);
    // Reserves room on the right for the button; resizeEvent corrects the width once the real
    // height is known.
    setTextMargins(0, 0, height(), 0);
}

void TDBButtonEdit::resizeEvent(QResizeEvent* event)
{
    TDBEdit::resizeEvent(event);
    // The button sits inside the edit's right end, square.
    const int side = height() - 2;
    // For a height of 24, side is 22 and the button sits at x = width - 23, y = 1.
    button_->setGeometry(width() - side - 1, 1, side, side);
    setTextMargins(0, 0, side, 0);
}

TDBLabel::TDBLabel(TComponent* owner, QWidget* parent) : TLabel(owner, parent)
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        focusMoved(now);
    });
}

void TDBLabel::mouseReleaseEvent(QMouseEvent* event)
{
    TLabel::mouseReleaseEvent(event);
    if (QWidget* target = FocusControl()) {
        if (auto* c = dynamic_cast<TControl*>(target))
            c->SetFocus();
        else
            target->setFocus(Qt::MouseFocusReason);
    }
}

void TDBLabel::focusMoved(QWidget* now)
{
    QWidget* target = FocusControl();
    // The label counts as focused when focus is on the target or on any widget inside it.
    const bool on = target && now && (now == target || target->isAncestorOf(now));
    // Returning early when the state is unchanged avoids resetting the palette on every focus
    // change in the application.
    if (on == highlighted_)
        return;
    highlighted_ = on;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ColorToQColor(on ? focusColor_ : Font()->Color()));
    setPalette(pal);
}
