#pragma once
// TfrmVRConvPic: the progress dialog of a picture series ("转图档中"). Its Cancel button sets the
// cancel flag of the format form running the series; the series tests the flag after each
// picture.

#include "platform/vcl/Form.h"

#include <functional>

class TButton;
class TLabel;
class TProgressBar;

class TfrmVRConvPic : public TForm {
    Q_OBJECT

public:
    // `requestCancel` sets the format form's cancel flag.
    explicit TfrmVRConvPic(std::function<void()> requestCancel, TComponent* owner = nullptr,
                           QWidget* parent = nullptr);

    TProgressBar* ProgressBar() const { return progressBar_; }
    TLabel* Label1() const { return label1_; }
    TLabel* lblState() const { return lblState_; }
    TButton* btnCancel() const { return btnCancel_; }

    // Progress from 1 to `count`.
    void Start(int count);
    // Shows picture `i` of `count` as the progress and as "i/count".
    void Step(int i, int count);

    void btnCancelClick(QObject* sender);

private:
    std::function<void()> requestCancel_;
    TProgressBar* progressBar_;
    TLabel* label1_;
    TLabel* lblState_;
    TButton* btnCancel_;
};
