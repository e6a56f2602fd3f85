/*
 * Modal dialog that names a scheme and edits relative-date rules for the date fields of the owner
 * form. SetDateEnv builds one rule string per date component it finds into owner_.rules, kept
 * parallel with the cbodatecondition items. Choosing an item parses its rule into either the range
 * panel (begin and end rows) or the single panel, and each control change writes the rule back
 * through StoreRule. editing_ keeps OnChange handlers from storing until the user enters a field,
 * so loading a rule does not rewrite it. EditScheme shows the dialog and returns the scheme name,
 * the field list and the replace flag.
 */
#include "schemes/GeneConditionCF.h"

#include "controls/RukInputs.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/VclTypes.h"
#include "schemes/RelativeDateRule.h"

#include <QEvent>

namespace vyk {
namespace {

// Maximum length of the scheme name edit.
constexpr int kNameLimit = 20;
// Background colour of the scheme name edit.
constexpr TColor kEntryColor = 0xAFFFFF;
// A shift stores the item index from these lists; mode index 0 is the only mode that enables the
// days field.
const QStringList kUnits = {QStringLiteral("周"), QStringLiteral("月")};
const QStringList kModes = {QStringLiteral("加/减"), QStringLiteral("第一天"), QStringLiteral("最后一天")};

// Creates a control and sets its object name, so the controls can be looked up by name.
template <class T>
T* make(TComponent* owner, QWidget* parent, const char* name)
{
    auto* c = new T(owner, parent);
    c->setObjectName(QString::fromUtf8(name));
    return c;
}

// Adds a captioned label that the form does not keep a pointer to.
TLabel* label(TComponent* owner, QWidget* parent, const QString& caption, int left, int top)
{
    auto* l = new TLabel(owner, parent);
    l->SetCaption(caption);
    l->move(left, top);
    return l;
}

// RelativeShift holds text fields, so shiftOf(true, -1, 1, 0, 3) gives {true, "-1", "1", "0",
// "3"}.
RelativeShift shiftOf(bool relative, int count, int unit, int mode, int days)
{
    return {relative, std::to_string(count), std::to_string(unit), std::to_string(mode), std::to_string(days)};
}

}  // namespace

// Events are wired before SetDateEnv, which selects the first field and loads its rule. replace_
// is reset last, so it starts false.
TfrmGeneCondition::TfrmGeneCondition(ConditionEditorOwner owner, const QString& dateFieldList, int skipCount,
                                     QWidget* parent)
    : TVyForm(owner.form, parent), owner_(std::move(owner)), dateFieldList_(dateFieldList), skipCount_(skipCount)
{
    setObjectName(QStringLiteral("frmGeneCondition"));
    resize(420, 211);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SetKeyPreview(true);
    createControls();
    wireEvents();
    ConvertForm();
    SetCaption(owner_.caption);
    SetDateEnv();
    replace_ = false;
}

void TfrmGeneCondition::createControls()
{
    lblCondition = make<TLabel>(this, this, "lblCondition");
    lblCondition->SetCaption(QStringLiteral("         方案名"));
    lblCondition->move(8, 12);
    edConName = make<TEdit>(this, this, "edConName");
    edConName->SetBounds(104, 8, 300, 21);
    edConName->SetMaxLength(kNameLimit);
    edConName->SetColor(kEntryColor);
    // Gives the name label a focus control, which fieldCaption also uses when it looks up labels
    // on the owner form.
    lblCondition->SetFocusControl(edConName);

    gbDateFields = make<TGroupBox>(this, this, "gbDateFields");
    gbDateFields->SetCaption(QStringLiteral("日期字段"));
    gbDateFields->SetBounds(8, 36, 404, 132);
    lblPeriod13 = make<TLabel>(this, gbDateFields, "lblPeriod13");
    lblPeriod13->SetCaption(QStringLiteral("      条件"));
    lblPeriod13->move(8, 22);
    cbodatecondition = make<TComboBox>(this, gbDateFields, "cbodatecondition");
    cbodatecondition->SetStyle(TComboBox::csDropDownList);
    cbodatecondition->SetBounds(96, 18, 200, 21);

    // pnSp and pnEdit share the same bounds; cbodateconditionChange shows only the one that
    // matches the rule's kind.
    pnSp = make<TPanel>(this, gbDateFields, "pnSp");
    pnSp->SetBounds(4, 44, 396, 84);
    spDate_B = make<TCheckBox>(this, pnSp, "spDate_B");
    spDate_B->SetCaption(QStringLiteral("起始日期"));
    // The begin row is the check box plus four fields; createShiftRow places it at top 6 and the
    // end row at top 46.
    begin_ = {spDate_B, make<TRukSpinEdit>(this, pnSp, "seSetDay_B1"), make<TComboBox>(this, pnSp, "cboSetDay_B1"),
              make<TComboBox>(this, pnSp, "cboSetDay_B2"), make<TRukSpinEdit>(this, pnSp, "seSetDay_B2")};
    createShiftRow(pnSp, begin_, 6, "        =预定运行日");
    spDate_E = make<TCheckBox>(this, pnSp, "spDate_E");
    spDate_E->SetCaption(QStringLiteral("截止日期"));
    end_ = {spDate_E, make<TRukSpinEdit>(this, pnSp, "seSetDay_E1"), make<TComboBox>(this, pnSp, "cboSetDay_E1"),
            make<TComboBox>(this, pnSp, "cboSetDay_E2"), make<TRukSpinEdit>(this, pnSp, "seSetDay_E2")};
    createShiftRow(pnSp, end_, 46, "        =预定运行日");
    // The named members point to the row controls, so the event wiring and the event filter can
    // reach them individually.
    seSetDay_B1 = begin_.count, cboSetDay_B1 = begin_.unit, cboSetDay_B2 = begin_.mode, seSetDay_B2 = begin_.days;
    seSetDay_E1 = end_.count, cboSetDay_E1 = end_.unit, cboSetDay_E2 = end_.mode, seSetDay_E2 = end_.days;

    pnEdit = make<TPanel>(this, gbDateFields, "pnEdit");
    pnEdit->SetBounds(4, 44, 396, 84);
    edSetDate = make<TCheckBox>(this, pnEdit, "edSetDate");
    edSetDate->SetCaption(QStringLiteral("变动日期"));
    single_ = {edSetDate, make<TRukSpinEdit>(this, pnEdit, "seSetDay1"), make<TComboBox>(this, pnEdit, "cboSetDay1"),
               make<TComboBox>(this, pnEdit, "cboSetDay2"), make<TRukSpinEdit>(this, pnEdit, "seSetDay2")};
    createShiftRow(pnEdit, single_, 6, "=预定运行日");
    seSetDay1 = single_.count, cboSetDay1 = single_.unit, cboSetDay2 = single_.mode, seSetDay2 = single_.days;

    btnOk = make<TButton>(this, this, "btnOk");
    btnOk->SetCaption(QStringLiteral("确定"));
    btnOk->SetBounds(240, 176, 75, 25);
    btnCancel = make<TButton>(this, this, "btnCancel");
    btnCancel->SetCaption(QStringLiteral("取消"));
    btnCancel->SetBounds(328, 176, 75, 25);
    btnCancel->SetModalResult(mrCancel);
}

// row is taken by value, which copies only pointers. Count is limited to -99..99 and days to
// -999..999.
void TfrmGeneCondition::createShiftRow(QWidget* parent, ShiftControls row, int top, const char* equalsCaption)
{
    row.relative->move(4, top + 2);
    label(this, parent, QString::fromUtf8(equalsCaption), 84, top + 4);
    row.count->SetBounds(4, top + 20, 50, 21);
    row.count->SetMinValue(-99);
    row.count->SetMaxValue(99);
    row.unit->SetStyle(TComboBox::csDropDownList);
    row.unit->SetItems(kUnits);
    row.unit->SetBounds(60, top + 20, 50, 21);
    row.mode->SetStyle(TComboBox::csDropDownList);
    row.mode->SetItems(kModes);
    row.mode->SetBounds(116, top + 20, 80, 21);
    row.days->SetBounds(202, top + 20, 60, 21);
    row.days->SetMinValue(-999);
    row.days->SetMaxValue(999);
    label(this, parent, QStringLiteral("天"), 268, top + 24);
}

// The begin and end spin boxes and cboSetDay_B1/E1 store through seSetDay_B1Change. B2/E2 first
// refresh the enabled state and then store. The single row works the same way through the
// seSetDay1 handlers. The event filter on the six spin boxes sends focus-out to fixSpin.
void TfrmGeneCondition::wireEvents()
{
    btnOk->OnClick = [this](QObject*) { btnOkClick(); };
    OnKeyPress = [this](QObject*, QChar& key) { FormKeyPress(key); };
    cbodatecondition->OnChange = [this](QObject*) { cbodateconditionChange(); };
    spDate_B->OnClick = [this](QObject*) { spDate_BClick(); };
    spDate_E->OnClick = [this](QObject*) { spDate_EClick(); };
    edSetDate->OnClick = [this](QObject*) { edSetDateClick(); };
    cboSetDay_B2->OnChange = [this](QObject*) { cboSetDay_B2Change(); };
    cboSetDay_E2->OnChange = [this](QObject*) { cboSetDay_E2Change(); };
    cboSetDay2->OnChange = [this](QObject*) { cboSetDay2Change(); };
    cboSetDay1->OnChange = [this](QObject*) { cboSetDay1Change(); };
    for (TRukSpinEdit* spin : {seSetDay_B1, seSetDay_B2, seSetDay_E1, seSetDay_E2}) {
        spin->OnEnter = [this](QObject*) { seSetDay_B1Enter(); };
        spin->OnChange = [this](QObject*) { seSetDay_B1Change(); };
        spin->installEventFilter(this);
    }
    for (TComboBox* combo : {cboSetDay_B1, cboSetDay_B2, cboSetDay_E1, cboSetDay_E2})
        combo->OnEnter = [this](QObject*) { seSetDay_B1Enter(); };
    cboSetDay_B1->OnChange = [this](QObject*) { seSetDay_B1Change(); };
    cboSetDay_E1->OnChange = [this](QObject*) { seSetDay_B1Change(); };
    for (TRukSpinEdit* spin : {seSetDay1, seSetDay2}) {
        spin->OnEnter = [this](QObject*) { seSetDay1Enter(); };
        spin->OnChange = [this](QObject*) { seSetDay1Change(); };
        spin->installEventFilter(this);
    }
    for (TComboBox* combo : {cboSetDay1, cboSetDay2})
        combo->OnEnter = [this](QObject*) { seSetDay1Enter(); };
}

// Localized text under this form's section, with fallback used when no entry exists.
QString TfrmGeneCondition::text(const char* key, const char* fallback) const
{
    return GetLangText(QStringLiteral("TfrmGeneCondition"), QString::fromUtf8(key), QString::fromUtf8(fallback), true);
}

// Looks for the caption in this order: a conditionFields entry whose second element matches the
// component name case-insensitively; then the component's own Caption; then an owner label whose
// FocusControl is the component; and finally the name itself. For example, {{"Order date",
// "EDORDERDATE"}} gives "Order date" for component edOrderDate.
QString TfrmGeneCondition::fieldCaption(QObject* component, const Variant& fields) const
{
    const QString name = component->objectName();
    if (fields.isArray()) {
        for (int i = fields.array().lowBound(); i <= fields.array().highBound(); ++i) {
            const Variant& field = fields[i];
            // An entry needs at least two elements before its second one is compared.
            if (field.isArray() && field.array().highBound() - field.array().lowBound() >= 1 &&
                QString::fromStdString(VarToStr(field[field.array().lowBound() + 1])).compare(name, Qt::CaseInsensitive) == 0)
                return QString::fromStdString(VarToStr(field[field.array().lowBound()]));
        }
    }
    const QVariant own = component->property("Caption");
    if (own.isValid() && !own.toString().isEmpty())
        return own.toString();
    for (int i = 0; owner_.form && i < owner_.form->ComponentCount(); ++i) {
        auto* l = qobject_cast<TLabel*>(owner_.form->Components(i));
        if (l && l->FocusControl() == component)
            return l->Caption();
    }
    return name;
}

// Resets all row combos to index 0, clears the rules and empties the field list before rebuilding
// them. editing_ is cleared first so the resets are not stored.
void TfrmGeneCondition::SetDateEnv()
{
    for (TComboBox* combo : {cboSetDay_B1, cboSetDay_B2, cboSetDay_E1, cboSetDay_E2, cboSetDay1, cboSetDay2})
        combo->SetItemIndex(0);
    editing_ = false;
    if (owner_.rules)
        owner_.rules->clear();
    cbodatecondition->SetItems({});
    const Variant fields = owner_.conditionFields ? owner_.conditionFields() : Variant();
    // Offers as many names as dateFieldList_ has comma-separated entries minus skipCount_, never
    // fewer than zero; "a,b,c" with skipCount_ 1 offers the first two names.
    const QStringList offered = owner_.dateFieldNames.mid(
        0, std::max<qsizetype>(0, dateFieldList_.split(QLatin1Char(',')).size() - skipCount_));
    for (const QString& raw : offered) {
        const QString name = raw.trimmed();
        QObject* component = owner_.form ? owner_.form->FindComponent(name) : nullptr;
        // Missing components add neither an item nor a rule, so the combo and the rule list stay
        // index-aligned.
        if (!component)
            continue;
        RelativeDateRule rule;
        rule.component = name.toStdString();
        // A TSelectPanel gets a range rule with begin and end shifts; any other component gets a
        // single begin shift. Both start not relative with all values zero.
        if (auto* panel = qobject_cast<TSelectPanel*>(component)) {
            rule.range = true;
            rule.begin = shiftOf(false, 0, 0, 0, 0);
            rule.end = rule.begin;
            cbodatecondition->addItem(panel->Caption());
        } else {
            rule.begin = shiftOf(false, 0, 0, 0, 0);
            cbodatecondition->addItem(fieldCaption(component, fields));
        }
        if (owner_.rules)
            owner_.rules->append(QString::fromStdString(rule.text()));
    }
    const bool any = cbodatecondition->count() > 0;
    if (any) {
        cbodatecondition->SetItemIndex(0);
        cbodateconditionChange();
    }
    // With no fields offered, the whole date group is disabled.
    gbDateFields->SetEnabled(any);
}

void TfrmGeneCondition::cbodateconditionChange()
{
    // editing_ is cleared so that the OnChange events fired by the loads below do not store a
    // half-loaded rule.
    editing_ = false;
    const int index = cbodatecondition->ItemIndex();
    if (!owner_.rules || index < 0 || index >= owner_.rules->size())
        return;
    const auto rule = RelativeDateRule::parse(owner_.rules->at(index).toStdString());
    if (!rule)
        return;  // a rule that cannot be read leaves the controls as they are
    auto load = [](const ShiftControls& row, const RelativeShift& s) {
        row.relative->SetChecked(s.relative);
        row.count->setValue(QString::fromStdString(s.count).toInt());
        row.unit->SetItemIndex(QString::fromStdString(s.unit).toInt());
        row.mode->SetItemIndex(QString::fromStdString(s.mode).toInt());
        row.days->setValue(QString::fromStdString(s.days).toInt());
    };
    pnSp->SetVisible(rule->range);
    pnEdit->SetVisible(!rule->range);
    if (rule->range) {
        load(begin_, rule->begin);
        load(end_, rule->end);
        enableShift(begin_);
        enableShift(end_);
    } else {
        load(single_, rule->begin);
        enableShift(single_);
    }
    // Writes the loaded rule back in the form the controls produce.
    StoreRule();
}

// Re-parses the current rule to keep its component and range kind, replaces only the shifts with
// the control values, and writes the text back at the same index.
void TfrmGeneCondition::StoreRule()
{
    const int index = cbodatecondition->ItemIndex();
    if (!owner_.rules || index < 0 || index >= owner_.rules->size())
        return;
    auto rule = RelativeDateRule::parse(owner_.rules->at(index).toStdString());
    if (!rule)
        return;
    auto read = [](const ShiftControls& row) {
        return shiftOf(row.relative->Checked(), row.count->value(), row.unit->ItemIndex(), row.mode->ItemIndex(),
                       row.days->value());
    };
    if (rule->range) {
        rule->begin = read(begin_);
        rule->end = read(end_);
    } else {
        rule->begin = read(single_);
    }
    (*owner_.rules)[index] = QString::fromStdString(rule->text());
}

// Every field follows the check box, but days is enabled only in mode 0; with mode 1, days is
// disabled yet its value is still stored.
void TfrmGeneCondition::enableShift(const ShiftControls& row)
{
    const bool on = row.relative->Checked();
    row.count->SetEnabled(on);
    row.unit->SetEnabled(on);
    row.mode->SetEnabled(on);
    row.days->SetEnabled(on && row.mode->ItemIndex() == 0);
}

// Check box clicks store the rule whether or not editing_ is set.
void TfrmGeneCondition::spDate_BClick()
{
    enableShift(begin_);
    StoreRule();
}

void TfrmGeneCondition::spDate_EClick()
{
    enableShift(end_);
    StoreRule();
}

void TfrmGeneCondition::edSetDateClick()
{
    enableShift(single_);
    StoreRule();
}

// A mode change can turn the days field on or off, so the enabled state is refreshed before the
// change is stored.
void TfrmGeneCondition::cboSetDay_B2Change()
{
    enableShift(begin_);
    seSetDay_B1Change();
}

void TfrmGeneCondition::cboSetDay_E2Change()
{
    enableShift(end_);
    seSetDay_B1Change();
}

void TfrmGeneCondition::cboSetDay2Change()
{
    enableShift(single_);
    seSetDay1Change();
}

void TfrmGeneCondition::cboSetDay1Change() { seSetDay1Change(); }

// editing_ stays true after this until a different field is chosen in cbodatecondition.
void TfrmGeneCondition::seSetDay_B1Enter() { editing_ = true; }

void TfrmGeneCondition::seSetDay_B1Change()
{
    if (editing_)
        StoreRule();
}

void TfrmGeneCondition::seSetDay_B1Exit(QObject* sender) { fixSpin(sender); }

void TfrmGeneCondition::seSetDay1Enter() { editing_ = true; }

void TfrmGeneCondition::seSetDay1Change()
{
    if (editing_)
        StoreRule();
}

void TfrmGeneCondition::seSetDay1Exit(QObject* sender) { fixSpin(sender); }

// A spin box puts its last value back into an emptied text when it loses the focus, so the
// exit handlers see the text before the spin box does.
bool TfrmGeneCondition::eventFilter(QObject* watched, QEvent* event)
{
    // The single-row spin boxes go to seSetDay1Exit and every other spin box goes to
    // seSetDay_B1Exit; both end in fixSpin, and the event always reaches the base filter.
    if (event->type() == QEvent::FocusOut) {
        if (watched == seSetDay1 || watched == seSetDay2)
            seSetDay1Exit(watched);
        else if (qobject_cast<TRukSpinEdit*>(watched))
            seSetDay_B1Exit(watched);
    }
    return TVyForm::eventFilter(watched, event);
}

// Text that is not an integer, such as "" or "-", is set to 0; "12" is left alone. setValue fires
// OnChange, so the zero is stored when editing_ is set.
void TfrmGeneCondition::fixSpin(QObject* sender)
{
    auto* spin = qobject_cast<TRukSpinEdit*>(sender);
    if (!spin)
        return;
    bool ok = false;
    const int value = spin->Text().trimmed().toInt(&ok);
    if (!ok || value == 0)
        spin->setValue(0);
}

// Return moves the focus to the next control, and the key is cleared so nothing else handles it.
void TfrmGeneCondition::FormKeyPress(QChar& key)
{
    if (key != QLatin1Char('\r'))
        return;
    key = QChar();
    focusNextChild();
}

// The trimmed name must be non-empty, while the existence check receives the untrimmed text.
// Declining to replace keeps the dialog open on the name edit; accepting sets replace_.
void TfrmGeneCondition::btnOkClick()
{
    const QString name = edConName->Text().trimmed();
    if (name.isEmpty()) {
        AskUser(text("sEmptyProjName", "方案名不可空白!"), TMsgDlgType::mtError, mbOK);
        edConName->SetFocus();
        return;
    }
    if (owner_.schemeExists && owner_.schemeExists(edConName->Text())) {
        if (AskUser(text("sReplaceProj", "此方案名已存在！是否将原来的方案替换为此方案?"),
                    TMsgDlgType::mtConfirmation, mbOKCancel) != mrOk) {
            edConName->SetFocus();
            return;
        }
        replace_ = true;
    }
    SetModalResult(mrOk);
}

// On cancel this returns three empty strings. On OK it returns the trimmed name, the field list
// passed in and the replace flag; the list reaches the dialog only to count the fields offered.
Variant EditScheme(const QString& dateFieldNames, ConditionEditorOwner owner, int skipCount)
{
    QWidget* parent = owner.form ? qobject_cast<QWidget*>(owner.form->self()) : nullptr;
    TfrmGeneCondition editor(std::move(owner), dateFieldNames, skipCount, parent);
    editor.AfterConstruction();
    if (editor.ShowModal() != mrOk)
        return VarArrayOf({"", "", ""});
    return VarArrayOf({editor.edConName->Text().trimmed().toStdString(), dateFieldNames.toStdString(),
                       editor.Replace()});
}

}  // namespace vyk
