#pragma once
// TfrmGeneCondition: the general condition editor. It asks for a scheme's name and lets the
// user make each offered date field of the option form relative (a count of weeks or months,
// then the first or last day or a number of days), keeping one rule per field in the owner's
// RelativeDateRules. OK checks the name with the "GENES" validator and asks before replacing
// an existing scheme. EditScheme is the entry the option form's save button calls.

#include "platform/Variant.h"
#include "forms/VyForm.h"

#include <functional>

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TPanel;
class TRukSpinEdit;

namespace vyk {

// What the editor takes from the option form that owns it.
struct ConditionEditorOwner {
    TComponent* form = nullptr;  // the date fields and their labels are its components
    QString caption;
    QStringList dateFieldNames;  // DateFieldNames, in order
    // FillConditionFields: the one-based field array; an element [caption, component name]
    // names a field's caption.
    std::function<Variant()> conditionFields;
    QStringList* rules = nullptr;  // RelativeDateRules, rebuilt by the editor
    // ValidatorQuery("GENES", "01", [name, UserId, ProgramId]): whether the scheme exists.
    std::function<bool(const QString& name)> schemeExists;
};

class TfrmGeneCondition : public TVyForm {
    Q_OBJECT

public:
    TfrmGeneCondition(ConditionEditorOwner owner, const QString& dateFieldList, int skipCount,
                      QWidget* parent = nullptr);

    const QString& DateFieldList() const { return dateFieldList_; }
    int SkipCount() const { return skipCount_; }
    bool Replace() const { return replace_; }
    bool Editing() const { return editing_; }

    // Published handlers.
    void btnOkClick();
    void FormKeyPress(QChar& key);
    void SetDateEnv();
    void cbodateconditionChange();
    void spDate_BClick();
    void spDate_EClick();
    void edSetDateClick();
    void cboSetDay_B2Change();
    void cboSetDay_E2Change();
    void cboSetDay2Change();
    void cboSetDay1Change();
    void seSetDay_B1Enter();
    void seSetDay_B1Change();
    void seSetDay_B1Exit(QObject* sender);
    void seSetDay1Enter();
    void seSetDay1Change();
    void seSetDay1Exit(QObject* sender);

    TLabel* lblCondition;
    TEdit* edConName;
    TGroupBox* gbDateFields;
    TLabel* lblPeriod13;
    TComboBox* cbodatecondition;
    TPanel* pnSp;
    TCheckBox* spDate_B;
    TRukSpinEdit* seSetDay_B1;
    TComboBox* cboSetDay_B1;
    TComboBox* cboSetDay_B2;
    TRukSpinEdit* seSetDay_B2;
    TCheckBox* spDate_E;
    TRukSpinEdit* seSetDay_E1;
    TComboBox* cboSetDay_E1;
    TComboBox* cboSetDay_E2;
    TRukSpinEdit* seSetDay_E2;
    TPanel* pnEdit;
    TCheckBox* edSetDate;
    TRukSpinEdit* seSetDay1;
    TComboBox* cboSetDay1;
    TComboBox* cboSetDay2;
    TRukSpinEdit* seSetDay2;
    TButton* btnOk;
    TButton* btnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One row of relative controls: the check box, count, unit, mode and days.
    struct ShiftControls {
        TCheckBox* relative;
        TRukSpinEdit* count;
        TComboBox* unit;
        TComboBox* mode;
        TRukSpinEdit* days;
    };

    void createControls();
    void createShiftRow(QWidget* parent, ShiftControls row, int top, const char* equalsCaption);
    void wireEvents();
    QString text(const char* key, const char* fallback) const;
    QString fieldCaption(QObject* component, const Variant& fields) const;
    void StoreRule();
    void enableShift(const ShiftControls& row);
    void fixSpin(QObject* sender);

    ConditionEditorOwner owner_;
    QString dateFieldList_;
    int skipCount_ = 0;
    bool replace_ = false;
    bool editing_ = false;
    ShiftControls begin_{}, end_{}, single_{};
};

// Shows the editor modally over the form and answers [name, date field list, replace] after
// OK, or three empty strings after Cancel.
Variant EditScheme(const QString& dateFieldNames, ConditionEditorOwner owner, int skipCount);

// The editor's view of a generic option form: its date fields, its field array (filled once,
// one-based, OptionCount elements), its RelativeDateRules and the "GENES" check of a name for
// the form's user and program.
template <class Form>
ConditionEditorOwner EditorOwnerOf(Form& form)
{
    ConditionEditorOwner owner;
    owner.form = &form;
    owner.caption = form.Caption();
    owner.dateFieldNames = form.DateFieldNames.split(QLatin1Char(','));
    owner.conditionFields = [&form] {
        Variant fields = VarArrayCreate({1, form.OptionCount});
        form.FillConditionFields(fields, form.OptionCount - form.BaseOptionCount);
        return fields;
    };
    owner.rules = &form.RelativeDateRules;
    owner.schemeExists = [&form](const QString& name) {
        Variant row;
        return form.ValidatorQuery(QStringLiteral("GENES"), QStringLiteral("01"), false, row,
                                   VarArrayOf({name.toStdString(), form.UserId.toStdString(),
                                               form.ProgramId.toStdString()}));
    };
    return owner;
}

}  // namespace vyk
