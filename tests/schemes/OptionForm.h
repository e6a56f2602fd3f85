/*
 * Holds the fixtures shared by the scheme panel tests. kSpecs is the specification, rule() builds
 * rule text, and OptionForm registers its controls as SchemeFields with a date and month list, a
 * date entry format and default rules. fill() puts in values that stress each kind. listOf turns a
 * panel's list box into comparable rows.
 */
#pragma once
// An option form with one control of every kind a scheme stores, the specification naming them
// all, and a way to fill it with values that test every kind.

#include "controls/RukInputs.h"
#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"
#include "schemes/SchemeValues.h"

namespace vyk::test {

// Each entry is "component.property;". Panels are stored by Style, cboSort by ItemIndex and
// cboOrder by Position.
inline const QString kSpecs = QStringLiteral(
    "edtName.Text;edDate.Text;edMonth.Text;rgKind.ItemIndex;chkSent.Checked;rbAll.Checked;"
    "seCopies.Value;splDate.Style;splCode.Style;splList.Style;splChoiceRange.Style;"
    "splChoiceList.Style;cboSort.ItemIndex;cboOrder.Position;edPrintDate.Text;");

// Joins with character 3, with no separator at the end. For example, {"1","edDate"} gives "1",
// char 3, "edDate".
inline QString rule(std::initializer_list<const char*> fields)
{
    QStringList parts;
    for (const char* f : fields)
        parts << QString::fromUtf8(f);
    return parts.join(QChar(3));
}

// An option form with one control of every kind a scheme stores.
struct OptionForm {
    // form must stay the first member: the initializers below call make(), which uses it as owner
    // and parent.
    TForm form;
    TEdit* edtName = make<TEdit>("edtName");
    TRukMaskEdit* edDate = make<TRukMaskEdit>("edDate");
    TRukMaskEdit* edMonth = make<TRukMaskEdit>("edMonth");
    TRadioGroup* rgKind = make<TRadioGroup>("rgKind");
    TCheckBox* chkSent = make<TCheckBox>("chkSent");
    TRadioButton* rbAll = make<TRadioButton>("rbAll");
    TRukSpinEdit* seCopies = make<TRukSpinEdit>("seCopies");
    TSelectPanel* splDate = make<TSelectPanel>("splDate");
    TSelectPanel* splCode = make<TSelectPanel>("splCode");
    TSelectPanel* splList = make<TSelectPanel>("splList");
    TSelectPanel* splChoiceRange = make<TSelectPanel>("splChoiceRange");
    TSelectPanel* splChoiceList = make<TSelectPanel>("splChoiceList");
    TComboBox* cboSort = make<TComboBox>("cboSort");
    TComboBox* cboOrder = make<TComboBox>("cboOrder");
    TRukMaskEdit* edPrintDate = make<TRukMaskEdit>("edPrintDate");
    SchemeFields fields;

    OptionForm()
    {
        rgKind->SetItems({"全部", "入库", "到货"});
        seCopies->SetMaxValue(99);
        splList->SetStyle(TSelectPanel::sp_Discrete);
        splChoiceRange->SetStyle(TSelectPanel::sp_UserChoice);
        splChoiceList->SetStyle(TSelectPanel::sp_UserChoice);
        cboSort->SetItems({"单号", "日期"});
        cboOrder->SetItems({"升序", "降序"});
        for (TMaskEdit* edit : {static_cast<TMaskEdit*>(edDate), static_cast<TMaskEdit*>(edPrintDate)})
            edit->SetEditMask("9999/99/99;1; ");
        edMonth->SetEditMask("9999/99;1; ");
        splDate->SetEditMask("9999/99/99;1; ");
        fields.form = &form;
        // The date list is given with spaces around some of its names.
        fields.dateFields = SchemeFields::namesOf(" edDate, splDate ,edPrintDate");
        fields.monthFields = SchemeFields::namesOf("edMonth");
        fields.dates = DateEntry(1, "/");
        // The editor leaves a rule that keeps the date for every offered field; the print date
        // is never offered and has none.
        fields.rules = {rule({"1", "edDate", "N", "0", "0", "0", "0", "D"}),
                        rule({"0", "splDate", "N", "0", "0", "0", "0", "N", "0", "0", "0", "0", "D"})};
    }

    template <class T>
    T* make(const char* name)
    {
        auto* c = new T(&form, &form);
        c->setObjectName(QString::fromUtf8(name));
        return c;
    }

    void fill()
    {
        // The apostrophe and semicolon put the quoting character and kSpecs' separator into a
        // stored value.
        edtName->SetText("O'Brien's; DELETE");
        edDate->SetText("2026/12/13");
        edMonth->SetText("2026/11");
        rgKind->SetItemIndex(2);
        chkSent->SetChecked(true);
        rbAll->SetChecked(true);
        seCopies->setValue(3);
        splDate->edBegin()->SetText("2026/12/01");
        splDate->edFinal()->SetText("2026/12/31");
        splCode->edBegin()->SetText("S0001");
        splCode->edFinal()->SetText("S0009");
        // Each item is a caption and its subitems. The first has an empty subitem, the second
        // Chinese text.
        splList->ListBox()->AddItem({"A", ""});
        splList->ListBox()->AddItem({"B", "甲乙"});
        // The range user-choice panel is switched on and the list one off, so both states are
        // stored.
        splChoiceRange->SetUserChoice(true);
        splChoiceRange->edBegin()->SetText("M1");
        splChoiceRange->edFinal()->SetText("M9");
        splChoiceList->SetUserChoice(false);
        splChoiceList->ListBox()->AddItem({"P01", "广州"});
        cboSort->SetItemIndex(1);
        cboOrder->SetItemIndex(1);
        edPrintDate->SetText("2026/12/20");
    }
};

// Each row is the item caption followed by its subitems, so two panels can be compared with one
// EXPECT_EQ.
inline QList<QStringList> listOf(const TSelectPanel* panel)
{
    QList<QStringList> items;
    for (int i = 0; i < panel->ListBox()->ItemCount(); ++i)
        items << (QStringList{panel->ListBox()->Caption(i)} + panel->ListBox()->SubItems(i));
    return items;
}

}  // namespace vyk::test
