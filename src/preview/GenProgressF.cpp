/*
 * Builds the generation progress window by hand: a fixed caption label, a label for the current
 * page and a Cancel button. The button's click only calls the callback given at construction;
 * stopping the run is left to the code that reads the flag it sets.
 */
#include "preview/GenProgressF.h"

#include "platform/vcl/StdCtrls.h"

#include <utility>

TfrmVRGenProgress::TfrmVRGenProgress(std::function<void()> requestCancel, TComponent* owner, QWidget* parent)
    : TForm(owner, parent), requestCancel_(std::move(requestCancel))
{
    setObjectName(QStringLiteral("frmVRGenProgress"));
    SetCaption(QStringLiteral("报表产生中"));
    resize(280, 90);
    auto* label = new TLabel(this, this);
    label->setObjectName(QStringLiteral("Label1"));
    label->SetCaption(QStringLiteral("当前页数:"));
    label->SetBounds(12, 16, 80, 20);
    lblState_ = new TLabel(this, this);
    lblState_->setObjectName(QStringLiteral("lblState"));
    lblState_->SetBounds(96, 16, 120, 20);
    btnCancel_ = new TButton(this, this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->SetCaption(QStringLiteral("取消"));
    btnCancel_->SetBounds(192, 52, 76, 26);
    btnCancel_->OnClick = [this](QObject*) { requestCancel_(); };
}

void TfrmVRGenProgress::Step(int page)
{
    lblState_->SetCaption(QString::number(page));
    // repaint paints at once instead of queuing, so the new page number shows before events are
    // next processed.
    repaint();
}
