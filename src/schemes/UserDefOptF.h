#pragma once
// TfrmUserDefOpt (traditional-Chinese edition): asks for the code and name of a user-defined
// condition set and whether it is shared. An existing code can be chosen to overwrite it; only
// the super user (first permission token "000000") may share a set.

#include "platform/Variant.h"
#include "forms/VyForm.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;

namespace vyk {

class TfrmUserDefOpt : public TVyForm {
    Q_OBJECT

public:
    // definitions: the existing [code, name] rows (or nothing); permission: the user's first
    // permission token.
    TfrmUserDefOpt(const Variant& definitions, const QString& permission, QWidget* parent = nullptr);

    // [code, name, "Y"/"N"] after OK; Unassigned before.
    const Variant& Result() const { return result_; }

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void UserCbo01Change();
    void UserbtnOkClick();
    void UserbtnCancelClick();

    TGroupBox* GroupBox1;
    TComboBox* UserCbo01;
    TEdit* Usered01;
    TEdit* Usered02;
    TCheckBox* UserChk01;
    TButton* UserbtnOk;
    TButton* UserbtnCancel;

private:
    void createControls();
    void showError(const char* text, TEdit* edit);

    Variant definitions_;
    QString permission_;
    Variant result_;
};

// Shows the dialog modally: [code, name, "Y"/"N"] after OK, Unassigned after Cancel. This is
// what TUserDefConditions asks through its link's askDefinition.
Variant AskUserDefinition(const Variant& definitions, const QString& permission, QWidget* parent = nullptr);

}  // namespace vyk
