#pragma once
// The test option form with controls a script drives: an edit, a query button that sends a
// statement built from the edit through the form's connection, a label that reports its click,
// a disabled button, and buttons that ask the host for a supplier (the F2 pick list), a date and
// a message, and buttons that ask the user a yes/no question and for a name. The application server is an in-process data module of the test.

#include "TestOptionForm.h"

class TButton;
class TEdit;
class TLabel;

namespace vyk {
class TClientDataSet;
class TSocketConnection;
}  // namespace vyk

class TTestHostForm : public TTestOptionForm {
public:
    TTestHostForm();
    ~TTestHostForm() override;

private:
    void btnQueryClick();
    void btnPickClick();
    void btnDateClick();
    void btnAskClick();
    void btnNameClick();

    TEdit* edtTJ002;
    TButton* btnQuery;
    TLabel* lblNote;
    TButton* btnLocked;
    TButton* btnPick;
    TButton* btnDate;
    TButton* btnAsk;
    TButton* btnName;
    vyk::TSocketConnection* MainMidas;
    vyk::TClientDataSet* cdsSlip;
};
