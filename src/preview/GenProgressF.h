#pragma once
// TfrmVRGenProgress: the progress window of page generation. It shows the page being generated
// and its Cancel button sets the format form's cancel flag.

#include "platform/vcl/Form.h"

#include <functional>

class TButton;
class TLabel;

class TfrmVRGenProgress : public TForm {
    Q_OBJECT

public:
    explicit TfrmVRGenProgress(std::function<void()> requestCancel, TComponent* owner = nullptr,
                               QWidget* parent = nullptr);

    TLabel* lblState() const { return lblState_; }
    TButton* btnCancel() const { return btnCancel_; }
    // Shows the page being generated.
    void Step(int page);

private:
    std::function<void()> requestCancel_;
    TLabel* lblState_;
    TButton* btnCancel_;
};
