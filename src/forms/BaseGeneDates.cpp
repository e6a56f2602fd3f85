// Date entry and required fields of the generic option form: the company's date kind and its
// masks, date and year-month fields wired to the form's enter and exit checks, and the
// required-field marking and check that guards the run buttons.
#include "forms/BaseGene.h"

#include "controls/ExtPageControl.h"
#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "forms/BaseGeneSupport.h"
#include "options/DateEntry.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/PropInfo.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LibStrs.h"

using vyk::Variant;
using vyk::VarArrayCreate;
using vyk::VarArrayOf;
using namespace basegene;

namespace {

// The colour SetRequiredFields paints on each required control; restoreRequiredWiring later puts
// back the colours held in ColorSnapshot.
constexpr TColor kRequiredColor = 0xAFFFFF;
// The buttons whose OnClick is swapped for OnRequiredExit while a required spec is set; a name
// with no component on the form is skipped in both directions.
const char* const kGuardedButtons[] = {"btnOk", "btnQuery", "btnDesign", "btnPeriod"};

// Splits a comma list, trims each item and drops empty ones, so " edA, ,edB" gives ["edA", "edB"];
// items of the required spec keep their ";" parts for the caller to split.
QStringList namesOf(const QString& list)
{
    QStringList names;
    for (const QString& n : list.split(QLatin1Char(',')))
        if (!n.trimmed().isEmpty())
            names << n.trimmed();
    return names;
}

TSelectPanel::TDateType dateTypeOf(int kind)
{
    static const TSelectPanel::TDateType types[] = {
        TSelectPanel::dt_YYYYMMDD, TSelectPanel::dt_MMDDYYYY, TSelectPanel::dt_DDMMYYYY,
        TSelectPanel::dt_YYMMDD, TSelectPanel::dt_YYYMMDD};
    // Kinds 1 to 5 pick the panel date types in table order, e.g. kind 3 gives types[2],
    // dt_DDMMYYYY; 0, 6 or any other value gives dt_NoneCare.
    return kind >= 1 && kind <= 5 ? types[kind - 1] : TSelectPanel::dt_NoneCare;
}

// The edits a date or month check reads when the focus leaves the control.
QList<TEdit*> editsOf(QObject* control)
{
    // A panel yields both of its edits; any other control kind yields an empty list, which
    // checkEntry reports as a wrong argument.
    if (auto* panel = qobject_cast<TSelectPanel*>(control))
        return {panel->edBegin(), panel->edFinal()};
    if (auto* edit = qobject_cast<TEdit*>(control))
        return {edit};
    return {};
}

bool blankEdit(const TEdit* edit)
{
    const auto* masked = qobject_cast<const TMaskEdit*>(edit);
    const QString blank = masked ? masked->EmptyText() : QString();
    // A mask edit counts as blank when its trimmed text equals its trimmed empty-mask text; any
    // other edit compares with an empty string, so text that is only spaces is blank too.
    return edit->Text().trimmed() == blank.trimmed();
}

void colourPanel(TSelectPanel* panel, int part)
{
    // Part 1 is the begin edit, 2 the final edit and 3 the list box; any other value, including
    // the 0 that a missing or non-numeric third spec field yields, colours all three.
    const bool all = part < 1 || part > 3;
    if (all || part == 1)
        panel->edBegin()->SetColor(kRequiredColor);
    if (all || part == 2)
        panel->edFinal()->SetColor(kRequiredColor);
    if (all || part == 3)
        panel->ListBox()->SetColor(kRequiredColor);
}

// The control a snapshot line names: "name" or "name.edBegin" / ".edFinal" / ".ListBox".
TControl* snapshotTarget(const TComponent& form, const QString& key)
{
    // For "pnlA.edBegin" name is "pnlA" and part is "edBegin"; a plain "edA" has an empty part.
    const QString name = key.section(QLatin1Char('.'), 0, 0);
    const QString part = key.section(QLatin1Char('.'), 1);
    QObject* component = form.FindComponent(name);
    auto* panel = qobject_cast<TSelectPanel*>(component);
    if (panel && part == QLatin1String("edBegin"))
        return panel->edBegin();
    if (panel && part == QLatin1String("edFinal"))
        return panel->edFinal();
    if (panel && part == QLatin1String("ListBox"))
        return panel->ListBox();
    // A dotted part on a component that is not a panel, or an unknown part, gives nullptr, so the
    // restore skips that line.
    return part.isEmpty() ? dynamic_cast<TControl*>(TComponent::of(component)) : nullptr;
}

// The handler an event property holds, to install on a field or button.
TMethod installed(const TEventSlot& property)
{
    return property.method();
}

}  // namespace

// --- Date kinds ---

int TfrmBaseGene::DateKind()
{
    bool ok = false;
    const int kind = SysInfo(QStringLiteral("Sys001")).trimmed().toInt(&ok);
    // Sys001 must parse as an integer; an empty or non-numeric value falls back to kind 1, while a
    // stored "0" is returned as 0.
    return ok ? kind : 1;
}

QString TfrmBaseGene::DateSeparator()
{
    const QString separator = SysInfo(QStringLiteral("Sys002"));
    // An empty Sys002 falls back to "/".
    return separator.isEmpty() ? QStringLiteral("/") : separator;
}

vyk::DateEntry TfrmBaseGene::dateEntry()
{
    // Built anew on each call, so every mask and conversion helper reads both system values again.
    return vyk::DateEntry(DateKind(), DateSeparator().toStdString());
}

QString TfrmBaseGene::DateMask() { return QString::fromStdString(dateEntry().dateMask()); }
QString TfrmBaseGene::MonthMask() { return QString::fromStdString(dateEntry().monthMask()); }
QString TfrmBaseGene::BlankDate() { return QString::fromStdString(dateEntry().blankDate()); }
QString TfrmBaseGene::BlankMonth() { return QString::fromStdString(dateEntry().blankMonth()); }

QString TfrmBaseGene::DisplayToDate(const QString& Text, bool UseDefault, const QString& Default)
{
    return QString::fromStdString(
        dateEntry().displayToDate(Text.toStdString(), UseDefault, Default.toStdString()));
}

QString TfrmBaseGene::MonthToYYYYMM(const QString& Text)
{
    return QString::fromStdString(dateEntry().monthToYYYYMM(Text.toStdString()));
}

// --- Date fields ---

void TfrmBaseGene::RegisterDateFields(const QString& Names)
{
    // The same list leaves the current wiring and the saved handlers as they are.
    if (Names.trimmed() == DateFieldNames.trimmed())
        return;
    // Unwiring must run before DateFieldNames is replaced, since it walks the old names to put
    // their original handlers back.
    unwireDateFields();
    QString list = Names.trimmed();
    // A new list without edPrintDate keeps the earlier names, so "edFrom" after "edPrintDate"
    // becomes "edFrom,edPrintDate"; a list that names edPrintDate replaces the old one.
    if (!list.contains(QLatin1String("edPrintDate")) && !DateFieldNames.isEmpty())
        list += QLatin1Char(',') + DateFieldNames;
    DateFieldNames = list;
    wireDateFields();
}

void TfrmBaseGene::wireDateFields()
{
    for (const QString& name : namesOf(DateFieldNames)) {
        QObject* field = FindComponent(name);
        TComponent* component = TComponent::of(field);
        // Components without an OnEnter event stay in DateFieldNames but get no handlers and no
        // saved entries.
        if (!component || !component->HasEvent(QStringLiteral("OnEnter")))
            continue;
        // The originals are kept under "name.OnEnter" and "name.OnExit" so the installed handlers
        // can chain to them and unwireDateFields can restore them.
        SavedFieldEvents[name + QStringLiteral(".OnEnter")] = component->GetEvent(QStringLiteral("OnEnter"));
        SavedFieldEvents[name + QStringLiteral(".OnExit")] = component->GetEvent(QStringLiteral("OnExit"));
        component->SetEvent(QStringLiteral("OnEnter"), installed(OnDateFieldEnter));
        component->SetEvent(QStringLiteral("OnExit"), installed(OnDateFieldExit));
        if (auto* panel = qobject_cast<TSelectPanel*>(field)) {
            panel->SetValueType(TSelectPanel::vt_Date);
            panel->SetDateSign(DateSeparator());
            panel->SetDateType(dateTypeOf(DateKind()));
        }
    }
}

void TfrmBaseGene::unwireDateFields()
{
    for (const QString& name : namesOf(DateFieldNames)) {
        TComponent* component = TComponent::of(FindComponent(name));
        if (!component)
            continue;
        for (const QString& event : {QStringLiteral("OnEnter"), QStringLiteral("OnExit")}) {
            const QString key = name + QLatin1Char('.') + event;
            // take removes the entry, so a later wiring saves the handler present at that time.
            if (SavedFieldEvents.contains(key))
                component->SetEvent(event, SavedFieldEvents.take(key));
        }
    }
}

bool TfrmBaseGene::checkDateField(QObject* field, bool entering)
{
    const QString name = field->objectName();
    // The month list is tested before the date list; a control in neither list passes.
    if (!name.isEmpty() && MonthFieldNames.contains(name))
        return MonthCheck(field, entering);
    if (!name.isEmpty() && DateFieldNames.contains(name))
        return DateCheck(field, entering);
    return true;
}

void TfrmBaseGene::dateFieldEnter(QObject* Sender)
{
    // ValidationFailed only turns true here; once set, the original OnEnter is no longer chained
    // until something else clears the flag, as requiredExit does.
    ValidationFailed = ValidationFailed || !checkDateField(Sender, true);
    if (!ValidationFailed)
        SavedFieldEvents.value(Sender->objectName() + QStringLiteral(".OnEnter"))(Sender);
}

void TfrmBaseGene::dateFieldExit(QObject* Sender)
{
    // Moving to Cancel skips the check, so the form can be cancelled with a bad date in the field.
    if (ActiveControl() == btnCancel)
        return;
    ValidationFailed = ValidationFailed || !checkDateField(Sender, false);
    if (!ValidationFailed)
        SavedFieldEvents.value(Sender->objectName() + QStringLiteral(".OnExit"))(Sender);
}

bool TfrmBaseGene::DateCheck(QObject* Control, bool Entering)
{
    return checkEntry(Control, Entering, false);
}

bool TfrmBaseGene::MonthCheck(QObject* Control, bool Entering)
{
    return checkEntry(Control, Entering, true);
}

bool TfrmBaseGene::checkEntry(QObject* control, bool entering, bool month)
{
    const QList<TEdit*> edits = editsOf(control);
    if (edits.isEmpty()) {
        const QString text = month
            ? GetLangText(QStringLiteral("TfrmBaseGene"), QStringLiteral("sYMPramError"),
                          QStringLiteral("判断年月的函数第一个参数错误, 只能传下列三种物件:"))
            : GetLangText(QStringLiteral("TfrmBaseGene"), QStringLiteral("sDatePramError"),
                          QStringLiteral("判断日期的函数第一个参数错误, 只能传下列三种物件:"));
        // The message lists the control classes the check accepts, and the check fails.
        MessageDlg(text + QStringLiteral("\rTSelectPanel, TMaskedit, TEdit"), TMsgDlgType::mtCustom, mbOK,
                   Caption(), this);
        return false;
    }
    // Entering only prepares the mask or blank text and always passes; validation happens on exit.
    if (entering) {
        prepareEntry(control, month);
        return true;
    }
    // Each edit is checked in order; the first invalid one shows E;000005, takes the focus and
    // fails the check.
    for (TEdit* edit : edits)
        if (!validEntry(edit->Text(), month)) {
            ShowMessageCode(QStringLiteral("E;000005"));
            edit->setFocus(Qt::OtherFocusReason);
            return false;
        }
    return true;
}

void TfrmBaseGene::prepareEntry(QObject* control, bool month)
{
    const QString mask = month ? MonthMask() : DateMask();
    // Panels and mask edits get the date or month mask; a plain edit gets its text replaced by the
    // blank date or month.
    if (auto* panel = qobject_cast<TSelectPanel*>(control))
        panel->SetEditMask(mask);
    else if (auto* masked = qobject_cast<TMaskEdit*>(control))
        masked->SetEditMask(mask);
    else if (auto* edit = qobject_cast<TEdit*>(control))
        edit->SetText(month ? BlankMonth() : BlankDate());
}

bool TfrmBaseGene::validEntry(const QString& text, bool month)
{
    if (!month) {
        // With no default, an empty result, such as from a blank field, counts as valid; any other
        // result must pass CheckDate.
        const std::string date = DisplayToDate(text, false, QStringLiteral("-1")).toStdString();
        return date.empty() || vyk::CheckDate(date);
    }
    // The blank month text counts as valid; otherwise the YYYYMM result gets day "01" appended and
    // is checked as a full date.
    if (text.trimmed() == BlankMonth().trimmed())
        return true;
    const std::string yearMonth = MonthToYYYYMM(text).toStdString();
    // An empty field holds no month to check.
    return yearMonth.empty() || vyk::CheckDate(yearMonth + "01");
}

// --- Required fields ---

void TfrmBaseGene::TakeColorSnapshot()
{
    // Cleared first so a restore sees only the colours of the latest snapshot.
    ColorSnapshot.clear();
    snapshotChildren(this);
}

void TfrmBaseGene::snapshotChildren(QWidget* container)
{
    // Each panel records its begin edit, final edit and list box as three lines and is not
    // descended into; named controls record "name=colour"; unnamed ones are not recorded.
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* control = dynamic_cast<TControl*>(child);
        if (auto* panel = qobject_cast<TSelectPanel*>(child)) {
            const QString name = panel->objectName();
            ColorSnapshot << name + QStringLiteral(".edBegin=") + QString::number(panel->edBegin()->Color())
                          << name + QStringLiteral(".edFinal=") + QString::number(panel->edFinal()->Color())
                          << name + QStringLiteral(".ListBox=") + QString::number(panel->ListBox()->Color());
            continue;
        }
        if (control && !child->objectName().isEmpty())
            ColorSnapshot << child->objectName() + QLatin1Char('=') + QString::number(control->Color());
        // Every child except spin edits is searched in turn, so nested containers are covered.
        if (!qobject_cast<TSpinEdit*>(child))
            snapshotChildren(child);
    }
}

void TfrmBaseGene::restoreRequiredWiring()
{
    for (const QString& line : ColorSnapshot) {
        const int eq = line.indexOf(QLatin1Char('='));
        // Each line is "key=colour"; the key before "=" goes through snapshotTarget, and a line
        // whose control is not found is skipped.
        if (TControl* target = snapshotTarget(*this, line.left(eq)))
            target->SetColor(line.mid(eq + 1).toInt());
    }
    for (const char* name : kGuardedButtons) {
        const QString key = QString::fromLatin1(name) + QStringLiteral(".OnClick");
        TComponent* button = TComponent::of(FindComponent(QString::fromLatin1(name)));
        if (button && SavedButtonEvents.contains(key))
            button->SetEvent(QStringLiteral("OnClick"), SavedButtonEvents.take(key));
    }
}

void TfrmBaseGene::SetRequiredFields(const QString& Spec)
{
    // A previous spec's colours and button handlers are put back first; the colours come from
    // ColorSnapshot, so the snapshot must be taken before any field is coloured.
    if (!RequiredSpec.isEmpty())
        restoreRequiredWiring();
    RequiredSpec = Spec;
    // Each item is "name;flag;part", e.g. "pnlA;Y;2" colours only the final edit of pnlA; the flag
    // is read later by CheckRequiredFields.
    for (const QString& item : namesOf(Spec)) {
        const QStringList parts = item.split(QLatin1Char(';'));
        QObject* component = FindComponent(parts.value(0).trimmed());
        if (auto* panel = qobject_cast<TSelectPanel*>(component))
            colourPanel(panel, parts.value(2).trimmed().toInt());
        else if (auto* control = dynamic_cast<TControl*>(TComponent::of(component)))
            control->SetColor(kRequiredColor);
    }
    // Each guarded button on the form has its current OnClick saved and replaced, so a click runs
    // requiredExit before the saved handler.
    for (const char* name : kGuardedButtons) {
        TComponent* button = TComponent::of(FindComponent(QString::fromLatin1(name)));
        if (!button)
            continue;
        SavedButtonEvents[QString::fromLatin1(name) + QStringLiteral(".OnClick")] =
            button->GetEvent(QStringLiteral("OnClick"));
        button->SetEvent(QStringLiteral("OnClick"), installed(OnRequiredExit));
    }
}

bool TfrmBaseGene::requiredValueMissing(QObject* component) const
{
    // A panel in range mode is missing a value when either edit is blank, otherwise when its list
    // is empty; other components are checked through their edit text or a published Text property,
    // and one without either is never missing.
    if (auto* panel = qobject_cast<TSelectPanel*>(component))
        return PanelInRangeMode(panel) ? blankEdit(panel->edBegin()) || blankEdit(panel->edFinal())
                                       : panel->ListBox()->ItemCount() == 0;
    if (auto* edit = qobject_cast<TEdit*>(component))
        return blankEdit(edit);
    const QMetaProperty text = FindPublishedProperty(component, QStringLiteral("Text"));
    return text.isValid() && GetPropertyText(component, text).trimmed().isEmpty();
}

void TfrmBaseGene::focusMissing(QObject* component)
{
    // The nearest enclosing tab sheet is made active so the control is visible; a disabled widget
    // is not focused.
    for (QObject* o = component; o; o = o->parent())
        if (auto* sheet = qobject_cast<TTabSheet*>(o)) {
            pgOption->SetActivePage(sheet);
            break;
        }
    auto* widget = qobject_cast<QWidget*>(component);
    if (widget && widget->isEnabled())
        FocusInto(widget);
}

bool TfrmBaseGene::CheckRequiredFields()
{
    for (const QString& item : namesOf(RequiredSpec)) {
        const QStringList parts = item.split(QLatin1Char(';'));
        const QString flag = parts.value(1).trimmed();
        bool numeric = false;
        flag.toInt(&numeric);
        // A flag of "N" in any case, or any integer, exempts the item: "edA;N" and "edA;1" are
        // skipped, while "edA" and "edA;Y" are checked.
        if (flag.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0 || numeric)
            continue;
        QObject* component = FindComponent(parts.value(0).trimmed());
        // The first missing value shows E;000037, is brought into view and stops the check.
        if (component && requiredValueMissing(component)) {
            ShowMessageCode(QStringLiteral("E;000037"));
            focusMissing(component);
            return false;
        }
    }
    return true;
}

void TfrmBaseGene::requiredExit(QObject* Sender)
{
    auto* period = qobject_cast<TSpeedButton*>(FindComponent(QStringLiteral("btnPeriod")));
    const QString name = Sender->objectName();
    // The check runs for btnOk, for btnQuery and btnDesign, and for any sender while btnPeriod is
    // down; other senders skip it and clear ValidationFailed.
    bool check = Sender == btnOk || (period && period->Down());
    if (name == QLatin1String("btnQuery") || name == QLatin1String("btnDesign"))
        check = true;
    const bool missing = check && !CheckRequiredFields();
    ValidationFailed = missing;
    if (missing) {
        // With a period button and an active page other than the last, the button is raised and
        // the last page's tab hidden.
        const int last = pgOption->PageCount() - 1;
        if (period && pgOption->ActivePageIndex() != last) {
            period->SetDown(false);
            pgOption->Pages(last)->SetTabVisible(false);
        }
        return;
    }
    // When nothing is missing, the handler saved for this button runs.
    SavedButtonEvents.value(name + QStringLiteral(".OnClick"))(Sender);
}
