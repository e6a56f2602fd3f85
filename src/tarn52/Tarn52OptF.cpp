/*
 * The option form for the inspection-return slip report builds its condition controls in code,
 * lets cbo1 choose between two source kinds, and keeps the slip query's Source and the layout
 * class in step with that choice. Construction registers both layout classes once and creates the
 * controls; FormCreate and SetupOptions set defaults; FormShow stacks the rows by their real
 * heights and then enables the group for the chosen source. Each type edit remembers its text on
 * enter and is validated on exit only if it changed, and F2 picks fill and check it the same way.
 * Condition slots 1 to 4 hold type, numbers, return dates and supplier, and loading a saved scheme
 * replays the same handlers so restored values are checked like typed ones.
 */
#include "tarn52/Tarn52OptF.h"

#include "controls/ExtPageControl.h"
#include "controls/F2Button.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "report/ReportQuery.h"
#include "report/Tarn52Query.h"
#include "tarn52fmt/TARN52FmtF_1.h"
#include "tarn52fmt/Tarn52Fmt.h"

#include <exception>

using vyk::Variant;
namespace report = vyk::report;

// These strings are both the keys registered below and the names passed to SetFormatClass, so a
// run can only create a layout whose name appears in both places.
const char* const TfrmTarn52::ReceiptFormatClass = "TfrmTarn52Fmt";
const char* const TfrmTarn52::ArrivalFormatClass = "TfrmTARN52FmtF_1";

namespace {

std::string text(const QString& s) { return s.toStdString(); }
QString elementText(const Variant& v, int i) { return QString::fromStdString(report::ElementText(v, i)); }

// Sets the object name that BeforeSchemeValue and AfterSchemeValue compare against, such as "cbo1"
// and "edtTJ002", and returns the same pointer so creation and naming fit in one assignment.
template <class T>
T* named(T* component, const char* name)
{
    component->setObjectName(QString::fromLatin1(name));
    return component;
}

// F2Action compares Key with this value; every other key reaches only the base handler.
constexpr int kF2 = 113;
// Background of whichever type edit is active; the inactive one takes the palette's button colour.
const QColor kLightYellow(255, 255, 175);

void setBase(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color);
    w->setPalette(p);
}

// The two layout classes a run creates, by the names the source choice gives FormatClass.
void registerSlipLayouts()
{
    // A function-local static is initialised once per process, so building several forms registers
    // each layout class only once.
    static const bool registered = [] {
        RegisterFormatClass(QString::fromLatin1(TfrmTarn52::ReceiptFormatClass),
                            [](TComponent* owner) { return new TfrmTarn52Fmt(owner); });
        RegisterFormatClass(QString::fromLatin1(TfrmTarn52::ArrivalFormatClass),
                            [](TComponent* owner) { return new TfrmTARN52FmtF_1(owner); });
        return true;
    }();
    (void)registered;
}

// Clears both range ends and the item list, so numbers chosen under an earlier document type never
// outlive a change of type.
void emptyPanel(TSelectPanel* panel)
{
    panel->edBegin()->SetText({});
    panel->edFinal()->SetText({});
    panel->SetItems({});
}

}  // namespace

// The base class takes ownership of the query; SlipQuery later relies on it being this
// TTarn52Query.
TfrmTarn52::TfrmTarn52(TComponent* owner, QWidget* parent)
    : TfrmVROpt(std::make_unique<report::TTarn52Query>(), owner, parent)
{
    setObjectName(QStringLiteral("frmTarn52"));
    registerSlipLayouts();
    createControls();
}

// The static_cast is correct only while Query() returns the object handed to the base class in the
// constructor.
report::TTarn52Query& TfrmTarn52::SlipQuery() { return static_cast<report::TTarn52Query&>(Query()); }

void TfrmTarn52::createControls()
{
    // Every control sits on tsOption1; the vertical positions given here are provisional, because
    // layoutConditions moves the rows when the form is shown.
    lbl3 = named(new TLabel(this, tsOption1), "lbl3");
    lbl3->SetCaption(QStringLiteral("选择来源"));
    lbl3->SetBounds(8, 12, 80, 16);
    cbo1 = named(new TComboBox(this, tsOption1), "cbo1");
    cbo1->SetStyle(TComboBox::csDropDownList);
    cbo1->SetItems({QStringLiteral("1.委外进货单"), QStringLiteral("2.委外到货单")});
    cbo1->SetItemIndex(0);
    cbo1->SetBounds(120, 8, 150, 24);
    cbo1->OnChange = [this](QObject* s) { cbo1Change(s); };

    // One document-type row, made of a label, a 4-character edit, an F2 button and a name label;
    // the pointer-to-pointer fields let one loop fill the form's own members.
    struct Kind {
        TLabel** label;
        const char* labelName;
        QString caption;
        TEdit** edit;
        const char* editName;
        TF2Button** button;
        const char* buttonName;
        TLabel** name;
        const char* nameName;
        int top;
    };
    const Kind kinds[] = {
        {&lblTJ002, "lblTJ002", QStringLiteral("选择原委外进货单别"), &edtTJ002, "edtTJ002", &btnTJ002, "btnTJ002",
         &txtTJ002, "txtTJ002", 40},
        {&lblTJ002C, "lblTJ002C", QStringLiteral("选择原委外到货单别"), &edTJ002C, "edTJ002C", &btnTJ002C,
         "btnTJ002C", &lblTJ002C1, "lblTJ002C1", 120},
    };
    // SetControl ties each F2 button to its edit, and F2Action treats a press on either one as the
    // same pick.
    for (const Kind& k : kinds) {
        *k.label = named(new TLabel(this, tsOption1), k.labelName);
        (*k.label)->SetCaption(k.caption);
        (*k.label)->SetBounds(8, k.top + 4, 110, 16);
        *k.edit = named(new TEdit(this, tsOption1), k.editName);
        (*k.edit)->SetMaxLength(4);
        (*k.edit)->SetHint(QStringLiteral("[F2]单据性质信息"));
        (*k.edit)->SetBounds(120, k.top, 60, 24);
        *k.button = named(new TF2Button(this, tsOption1), k.buttonName);
        (*k.button)->SetHint(QStringLiteral("单据性质信息"));
        (*k.button)->SetControl(*k.edit);
        (*k.button)->SetBounds(182, k.top, 24, 24);
        *k.name = named(new TLabel(this, tsOption1), k.nameName);
        (*k.name)->SetCaption({});
        (*k.name)->SetBounds(212, k.top + 4, 140, 16);
    }

    struct Panel {
        TSelectPanel** panel;
        const char* name;
        QString caption;
        TSelectPanel::TSelectStyle style;
        TSelectPanel::TValueType type;
        int top;
    };
    // TJ005 is a date range; the other three panels take user-chosen strings.
    const Panel panels[] = {
        {&splTJ003, "splTJ003", QStringLiteral("选择原委外进货单号"), TSelectPanel::sp_UserChoice, TSelectPanel::vt_String, 68},
        {&splTJ003C, "splTJ003C", QStringLiteral("选择原委外到货单号"), TSelectPanel::sp_UserChoice, TSelectPanel::vt_String, 148},
        {&splTJ005, "splTJ005", QStringLiteral("选择验退日期"), TSelectPanel::sp_Range, TSelectPanel::vt_Date, 198},
        {&splTJ001, "splTJ001", QStringLiteral("选择委外供应商编号"), TSelectPanel::sp_UserChoice, TSelectPanel::vt_String, 248},
    };
    for (const Panel& p : panels) {
        *p.panel = named(new TSelectPanel(this, tsOption1), p.name);
        (*p.panel)->SetCaption(p.caption);
        (*p.panel)->SetStyle(p.style);
        (*p.panel)->SetValueType(p.type);
        (*p.panel)->SetBounds(8, p.top, 353, 45);
    }
    memLNG = named(new TMemo(this, tsOption1), "memLNG");
    memLNG->SetLines({QStringLiteral("委外验退件退回单")});
    memLNG->SetVisible(false);

    // cbo1's handler is wired above; splTJ001 validates on exit only, while each type edit has
    // enter, exit and change handlers.
    edtTJ002->OnEnter = [this](QObject* s) { edtTJ002Enter(s); };
    edtTJ002->OnExit = [this](QObject* s) { edtTJ002Exit(s); };
    edtTJ002->OnChange = [this](QObject* s) { edtTJ002Change(s); };
    edTJ002C->OnEnter = [this](QObject* s) { edTJ002CEnter(s); };
    edTJ002C->OnExit = [this](QObject* s) { edTJ002CExit(s); };
    edTJ002C->OnChange = [this](QObject* s) { edTJ002CChange(s); };
    splTJ001->OnExit = [this](QObject* s) { splTJ001Exit(s); };
}

void TfrmTarn52::FormCreate(QObject* Sender)
{
    TfrmVROpt::FormCreate(Sender);
    // Each pass overwrites VersionText, so it ends as the last entry in the list.
    for (const char* version : {"880506-0.00.00", "880804-0.00.01", "880818-0.00.01", "881028-0.00.01",
                                "881102-0.00.01", "890112-0.00.01", "890427-0.00.01", "890810-1.4.1.0",
                                "890901-1.4.1.0"})
        VersionText = QString::fromLatin1(version);
    // Stays true until FormShow clears it.
    Creating = true;
}

void TfrmTarn52::SetupOptions()
{
    TfrmVROpt::SetupOptions();
    // The receipt layout is the default and matches item 0, which is selected on the next lines.
    SetFormatClass(QString::fromLatin1(ReceiptFormatClass));
    Query().MainTable = "MOCTJ";
    KindClass = QStringLiteral("59");
    // Four own options, matching condition slots 1 to 4 filled in FillConditionValues and
    // FillConditionFields.
    SetOwnOptionCount(4);
    PageEndControls << QPointer<QWidget>(splTJ005);
    RegisterDateFields(QStringLiteral("splTJ005"));
    // Only the receipt number panel gets the 11-character limit; splTJ003C keeps whatever limit it
    // has by default.
    for (TSelectPanel* p : {splTJ003}) {
        p->edBegin()->SetMaxLength(11);
        p->edFinal()->SetMaxLength(11);
    }
    splTJ001->edBegin()->SetMaxLength(10);
    splTJ001->edFinal()->SetMaxLength(10);
    cbo1->SetItemIndex(0);
    // Four semicolon-ended entries, in the same order as the four cboSendWay items set below.
    SendRouting = QStringLiteral("FAX,TJ001,PURMA010;EMAIL,TJ001,PURMA011;FAX,,;EMAIL,,;");
    cboSendWay->SetItems({QStringLiteral("FAX To 供应商"), QStringLiteral("Email To 供应商"),
                          QStringLiteral("FAX To 自定义对象"), QStringLiteral("Email To 自定义对象")});
    Query().SendCondField.clear();
}

// The conditions one under another: the range panels are as high as their fonts need, so the
// places follow the heights they have when the form is shown.
void TfrmTarn52::layoutConditions()
{
    // Rows start one gap below cbo1, and each row adds its height plus 6.
    constexpr int gap = 6;
    int top = cbo1->Top() + cbo1->Height() + gap;
    // Widgets beside an edit are centred on it: an edit 24 high with a label 16 high puts the
    // label 4 below the row top.
    auto row = [&](QWidget* edit, std::initializer_list<QWidget*> beside) {
        for (QWidget* w : beside)
            w->move(w->x(), top + (edit->height() - w->height()) / 2);
        edit->move(edit->x(), top);
        top += edit->height() + gap;
    };
    auto panel = [&](QWidget* p) {
        p->move(p->x(), top);
        // A panel may not yet have grown to its minimum height when the form is shown, so the
        // larger of the two heights is reserved.
        top += std::max(p->height(), p->minimumHeight()) + gap;
    };
    row(edtTJ002, {lblTJ002, btnTJ002, txtTJ002});
    panel(splTJ003);
    row(edTJ002C, {lblTJ002C, btnTJ002C, lblTJ002C1});
    panel(splTJ003C);
    panel(splTJ005);
    panel(splTJ001);
    // If the rows end below the tab sheet, the form grows by the shortfall: rows ending at 340 on
    // a sheet 320 high add 20 to the form's height.
    const int missing = top - tsOption1->height();
    if (missing > 0)
        resize(width(), height() + missing);
}

void TfrmTarn52::FormShow(QObject* Sender)
{
    TfrmVROpt::FormShow(Sender);
    // Layout runs after the base show, when fonts have settled the panel heights, and the source
    // rule is applied last so the enabled state reflects cbo1.
    layoutConditions();
    Creating = false;
    applySourceRule();
}

// Index 1 is the second item, the arrival source; any other index counts as receipt.
bool TfrmTarn52::ArrivalChosen() const { return cbo1->ItemIndex() == 1; }

// --- Source switch ---

void TfrmTarn52::cbo1Change(QObject*)
{
    // Switching sources clears the type and name of the group being left, so its stale type cannot
    // come back when the user switches again.
    SetFormatClass(QString::fromLatin1(ArrivalChosen() ? ArrivalFormatClass : ReceiptFormatClass));
    if (ArrivalChosen()) {
        edtTJ002->SetText({});
        txtTJ002->SetCaption({});
    } else {
        edTJ002C->SetText({});
        lblTJ002C1->SetCaption({});
    }
    applySourceRule();
}

// Which group of controls may be used; the inactive type edit looks like a disabled field.
void TfrmTarn52::applySourceRule()
{
    const bool arrival = ArrivalChosen();
    // Source is also set again in BuildSQL, so the statement follows cbo1 even if this rule was
    // not run after the last change.
    SlipQuery().Source = arrival ? report::TSlipSource::Arrival : report::TSlipSource::Receipt;
    for (QWidget* w : std::initializer_list<QWidget*>{edtTJ002, btnTJ002, lblTJ002, txtTJ002, splTJ003})
        w->setEnabled(!arrival);
    for (QWidget* w : std::initializer_list<QWidget*>{edTJ002C, btnTJ002C, lblTJ002C1, lblTJ002C, splTJ003C})
        w->setEnabled(arrival);
    const QColor buttonFace = palette().color(QPalette::Button);
    setBase(edtTJ002, arrival ? buttonFace : kLightYellow);
    setBase(edTJ002C, arrival ? kLightYellow : buttonFace);
}

// --- Document types ---

bool TfrmTarn52::checkKind(TEdit* edit, TLabel* name, const Variant& classes)
{
    // The typed type and three class values are sent to the validator; on success KindClass is
    // taken from element 1 of the returned record and the name from the kind settings.
    Variant record;
    const Variant params = vyk::VarArrayOf({text(edit->Text()), classes[0], classes[1], classes[2]});
    if (!ValidatorQuery(QStringLiteral("CMSMQ"), QStringLiteral("22"), false, record, params)) {
        AskMessage(QStringLiteral("E"), QStringLiteral("100007"));
        edit->SetText({});
        name->SetCaption({});
        return false;
    }
    KindClass = elementText(record, 1);
    Variant info;
    LoadKindSettings(edit->Text(), false, info);
    // With no settings found, the edit and name are cleared, but the check still returns true.
    if (info.isEmpty()) {
        edit->SetText({});
        name->SetCaption({});
    } else {
        name->SetCaption(info.isArray() ? elementText(info, 0) : QString());
    }
    return true;
}

bool TfrmTarn52::CheckReceiptKind() { return checkKind(edtTJ002, txtTJ002, vyk::VarArrayOf({"59", "D2", "D3"})); }

// The arrival list repeats one value to fill the three class slots that checkKind always reads.
bool TfrmTarn52::CheckArrivalKind() { return checkKind(edTJ002C, lblTJ002C1, vyk::VarArrayOf({"5D", "5D", "5D"})); }

void TfrmTarn52::kindExit(TEdit* edit, TLabel* name, QString& remembered, bool active)
{
    ValidationFailed = false;
    // In the inactive group, or with an empty edit, only the name is cleared and no query runs, so
    // ValidationFailed stays false.
    if (!active || edit->Text().isEmpty()) {
        name->SetCaption({});
        return;
    }
    // Text unchanged since the enter handler stored it: the earlier result stands and no query is
    // made.
    if (edit->Text() == remembered)
        return;
    const bool ok = edit == edtTJ002 ? CheckReceiptKind() : CheckArrivalKind();
    if (!ok) {
        ValidationFailed = true;
        edit->setFocus();
        // Clearing the remembered text forces the next exit to validate again, even if the user
        // leaves the same text.
        remembered.clear();
    }
}

void TfrmTarn52::edtTJ002Enter(QObject*) { RemTJ002 = edtTJ002->Text(); }
void TfrmTarn52::edtTJ002Exit(QObject*) { kindExit(edtTJ002, txtTJ002, RemTJ002, !ArrivalChosen()); }
void TfrmTarn52::edtTJ002Change(QObject*) { emptyPanel(splTJ003); }
void TfrmTarn52::edTJ002CEnter(QObject*) { RemTJ002C = edTJ002C->Text(); }
void TfrmTarn52::edTJ002CExit(QObject*) { kindExit(edTJ002C, lblTJ002C1, RemTJ002C, ArrivalChosen()); }
void TfrmTarn52::edTJ002CChange(QObject*) { emptyPanel(splTJ003C); }

// --- Supplier check ---

bool TfrmTarn52::validSupplier(const QString& code)
{
    Variant row;
    // An empty code counts as valid, so an open end of the supplier range needs no lookup.
    return code.isEmpty()
           || ValidateCode(QStringLiteral("PURMA"), QStringLiteral("01"), vyk::VarArrayOf({text(code)}),
                           QStringLiteral("W"), 0, row);
}

void TfrmTarn52::splTJ001Exit(QObject*)
{
    // The final code is checked only when the begin code passes; neither result is kept.
    if (validSupplier(splTJ001->edBegin()->Text()))
        validSupplier(splTJ001->edFinal()->Text());
}

// --- F2 picks ---

void TfrmTarn52::pickKind(TEdit* edit, TLabel* name, QString& remembered, const QString& kind, const Variant& filter)
{
    // A result that is not an array means nothing was picked, and the edit is left as it was.
    Variant row;
    F2GetData(QStringLiteral("CMSMQ"), kind, row, false, edit->Text(), filter);
    if (!row.isArray())
        return;
    edit->SetText(elementText(row, 0));
    // Remembering the picked text means the following exit sees no change and skips a second
    // query; the check on the next lines still refreshes KindClass and the name.
    remembered = edit->Text();
    name->SetCaption(elementText(row, 1));
    if (edit == edtTJ002)
        CheckReceiptKind();
    else
        CheckArrivalKind();
}

void TfrmTarn52::F2Action(int Key, QWidget* Control)
{
    // The base handler runs for every key before this form's own F2 handling.
    TfrmVROpt::F2Action(Key, Control);
    if (Key != kF2)
        return;
    // True when the focused control is the panel itself or any widget inside it, such as its begin
    // or final edit.
    auto in = [Control](TSelectPanel* p) { return Control && (Control == p || p->isAncestorOf(Control)); };
    if (Control == edtTJ002 || Control == btnTJ002)
        pickKind(edtTJ002, txtTJ002, RemTJ002, QStringLiteral("20"), vyk::VarArrayOf({"59", "D2", "D3"}));
    else if (Control == edTJ002C || Control == btnTJ002C)
        pickKind(edTJ002C, lblTJ002C1, RemTJ002C, QStringLiteral("06"), vyk::VarArrayOf({"5D"}));
    else if (in(splTJ001))
        PanelPick(Control, QStringLiteral("PURMA"), QStringLiteral("01"), false, {}, Variant());
    else if (in(splTJ003))
        PanelPick(Control, QStringLiteral("MOCTH"), QStringLiteral("61"), false, {},
                  vyk::VarArrayOf({text(edtTJ002->Text())}));
    else if (in(splTJ003C))
        PanelPick(Control, QStringLiteral("C"), QStringLiteral("59"), false, {},
                  vyk::VarArrayOf({text(edTJ002C->Text())}));
}

// --- Condition array ---

bool TfrmTarn52::putKindCondition(TEdit* edit, TLabel* caption, TSelectPanel* numbers, Variant& values)
{
    // A document type is required for the active source; the message names it by its label's
    // caption, and the user is taken back to the edit.
    if (edit->Text().isEmpty()) {
        AskMessage(QStringLiteral("E"), QStringLiteral("000003"), 0, {text(caption->Caption())});
        pgOption->SetActivePage(tsOption1);
        edit->setFocus();
        return false;
    }
    // The typed type is written as a literal with its quotes doubled.
    values[1] = report::EqualsLiteral(text(edit->Text()));
    // The type literal goes to slot 1 and the panel's number selection to slot 2.
    PutPanel(numbers, values, 2);
    return true;
}

bool TfrmTarn52::FillConditionValues(Variant& Values, int OwnCount)
{
    // Any std::exception while filling the slots is reported as failure rather than passed to the
    // caller.
    try {
        if (!TfrmVROpt::FillConditionValues(Values, OwnCount))
            return false;
        const bool put = ArrivalChosen() ? putKindCondition(edTJ002C, lblTJ002C, splTJ003C, Values)
                                         : putKindCondition(edtTJ002, lblTJ002, splTJ003, Values);
        if (!put)
            return false;
        // The return dates are passed as their two texts into slot 3, and the supplier panel fills
        // slot 4.
        PutRange(splTJ005->edBegin()->Text(), splTJ005->edFinal()->Text(), 3, Values);
        PutPanel(splTJ001, Values, 4);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TfrmTarn52::FillConditionFields(Variant& Fields, int OwnCount)
{
    try {
        if (!TfrmVROpt::FillConditionFields(Fields, OwnCount))
            return false;
        // Field names are parallel to the value slots: type, number, return date, supplier.
        Fields[1] = "TJ002";
        Fields[2] = "TJ003";
        Fields[3] = "TJ005";
        Fields[4] = "TJ001";
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TfrmTarn52::BuildSQL(int Mode, const Variant& Conditions, std::string& SQL)
{
    // Source is set from cbo1 immediately before the base builds the statement, whichever path
    // last changed the choice.
    SlipQuery().Source = ArrivalChosen() ? report::TSlipSource::Arrival : report::TSlipSource::Receipt;
    TfrmVROpt::BuildSQL(Mode, Conditions, SQL);
}

// --- Saved schemes ---

void TfrmTarn52::BeforeSchemeValue(QObject* Component, QString& Value)
{
    // Replaying the enter handler before a scheme restores a type edit stores the old text, so the
    // exit replayed afterwards validates only a value that changed.
    TfrmVROpt::BeforeSchemeValue(Component, Value);
    const QString name = Component->objectName();
    if (name == QLatin1String("cbo1"))
        cbo1Change(cbo1);
    else if (ArrivalChosen() && name == QLatin1String("edTJ002C"))
        edTJ002CEnter(edTJ002C);
    else if (!ArrivalChosen() && name == QLatin1String("edtTJ002"))
        edtTJ002Enter(edtTJ002);
}

void TfrmTarn52::AfterSchemeValue(QObject* Component, QString& Value)
{
    // After a value is restored, the matching change or exit handler runs, so cbo1 reapplies the
    // source rule, a restored type is checked, and a restored supplier is looked up.
    TfrmVROpt::AfterSchemeValue(Component, Value);
    const QString name = Component->objectName();
    if (name == QLatin1String("cbo1"))
        cbo1Change(cbo1);
    else if (ArrivalChosen() && name == QLatin1String("edTJ002C"))
        edTJ002CExit(edTJ002C);
    else if (!ArrivalChosen() && name == QLatin1String("edtTJ002"))
        edtTJ002Exit(edtTJ002);
    else if (name == QLatin1String("splTJ001"))
        splTJ001Exit(splTJ001);
}
