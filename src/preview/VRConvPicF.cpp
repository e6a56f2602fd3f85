/*
 * Builds the fixed-layout progress dialog of a picture series: Start sets the bar's range, Step
 * moves the bar and the "i/count" label, and Cancel only calls the callback given at construction.
 */
#include "preview/VRConvPicF.h"

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"

#include <algorithm>
#include <utility>

TfrmVRConvPic::TfrmVRConvPic(std::function<void()> requestCancel, TComponent* owner, QWidget* parent)
    : TForm(owner, parent), requestCancel_(std::move(requestCancel))
{
    setObjectName(QStringLiteral("frmVRConvPic"));
    SetCaption(QStringLiteral("转图档中"));
    resize(320, 110);
    progressBar_ = new TProgressBar(this, this);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->SetBounds(12, 12, 296, 20);
    label1_ = new TLabel(this, this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->SetCaption(QStringLiteral("当前页数:"));
    label1_->SetBounds(12, 44, 80, 20);
    lblState_ = new TLabel(this, this);
    lblState_->setObjectName(QStringLiteral("lblState"));
    lblState_->SetAutoSize(false);
    lblState_->setAlignment(Qt::AlignCenter);
    lblState_->SetBounds(96, 44, 120, 20);
    btnCancel_ = new TButton(this, this);
    btnCancel_->setObjectName(QStringLiteral("btnCancel"));
    btnCancel_->SetCaption(QStringLiteral("取消"));
    btnCancel_->SetBounds(232, 74, 76, 26);
    // The click only runs requestCancel_; the dialog neither closes nor stops anything itself.
    btnCancel_->OnClick = [this](QObject* sender) { btnCancelClick(sender); };
}

void TfrmVRConvPic::Start(int count)
{
    // A count of 0 or less still gives the valid range 1..1.
    progressBar_->setRange(1, std::max(1, count));
    progressBar_->setValue(1);
    lblState_->SetCaption(QString());
}

void TfrmVRConvPic::Step(int i, int count)
{
    progressBar_->setValue(i);
    lblState_->SetCaption(QString::asprintf("%d/%d", i, count));
    // repaint paints at once instead of waiting for the event loop to handle an update.
    repaint();
}

void TfrmVRConvPic::btnCancelClick(QObject*)
{
    requestCancel_();
}
