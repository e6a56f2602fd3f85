/*
 * Builds the report option form's second tab page and loads the document kind's print settings
 * into it. The page holds a footer block and a sign-off block, each with a code edit, an F2 picker
 * button and three text lines, and three per-page print boxes below them. Block gathers one
 * block's controls so that the same helpers clear, check, enable and fill either block.
 * LoadKindSettings fills both blocks from the kind's record, or only from the program's record
 * when the type is empty. FormatOpened then copies the final values into a TfrmVRFormat.
 * RunForKeys and OutputForKeys set FromKeys, and ForOutput, before loading, which changes the kind
 * query and whether the user's default format is selected.
 */
#include "report/VROptF.h"

#include "controls/DBControls.h"
#include "controls/F2Button.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Mask.h"
#include "format/VRFormat.h"
#include "platform/vcl/StdCtrls.h"
#include "report/ReportQuery.h"

using vyk::Variant;
namespace report = vyk::report;

namespace {

// Queries take std::string arguments, so edit texts pass through here.
std::string text(const QString& s) { return s.toStdString(); }
// Reads element i of a query record as a QString, so record fields can go straight into edits and
// comparisons.
QString elementText(const Variant& v, int i) { return QString::fromStdString(report::ElementText(v, i)); }

// Sets the object name and returns the same pointer, so a control can be created, named and stored
// in one expression.
template <class T>
T* named(T* component, const QString& name)
{
    component->setObjectName(name);
    return component;
}

// Maximum length of each footer and sign-off line; SetupOptions applies it again after the base
// setup.
constexpr int kTextLimit = 255;
// Maximum length of the footer and sign-off code edits.
constexpr int kCodeLimit = 6;
// Key code that F2Action compares against before opening a block's picker.
constexpr int kF2 = 113;

}  // namespace

// createBlocks runs in the constructor so that every block pointer and check box exists before
// noteBlock, signInBlock or any handler dereferences them.
TfrmVROpt::TfrmVROpt(std::unique_ptr<report::TReportQuery> query, TComponent* owner, QWidget* parent)
    : TfrmVRBaseOpt(std::move(query), owner, parent)
{
    createBlocks();
}

void TfrmVROpt::createBlocks()
{
    // Each Spec holds the addresses of the member pointers, so the loop below assigns the form's
    // fields directly.
    struct Spec {
        const char* prefix;
        QString caption, idHint, buttonHint, lineCaption;
        int top;
        TGroupBox** group;
        TLabel** idLabel;
        TEdit** code;
        TF2Button** button;
        std::array<TLabel**, 3> labels;
        std::array<TEdit**, 3> lines;
    };
    // Footer group at top 40 and sign-off group at 170, each 125 high, so the sign-off group ends
    // at 295, just above the check boxes at 300.
    const Spec specs[] = {
        {"Note", QStringLiteral("页脚"), QStringLiteral("[F2]页脚信息查询"), QStringLiteral("页脚信息查询"),
         QStringLiteral("页脚"), 40, &grpNote, &lblNoteID, &edtNoteID, &btnNote,
         {&lblNote1, &lblNote2, &lblNote3}, {&edtNote1, &edtNote2, &edtNote3}},
        {"SignIn", QStringLiteral("签核"), QStringLiteral("[F2]签核信息查询"), QStringLiteral("签核信息查询"),
         QStringLiteral("签核"), 170, &grpSignIn, &lblSignInID, &edtSignInID, &btnSignIn,
         {&lblSignIn1, &lblSignIn2, &lblSignIn3}, {&edtSignIn1, &edtSignIn2, &edtSignIn3}},
    };
    // Suffixes appended to the block's line caption to label its three lines.
    const QString numbers[] = {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")};
    for (const Spec& s : specs) {
        const QString prefix = QString::fromLatin1(s.prefix);
        // The group is stored in the member through s.group and also kept locally for parenting;
        // with prefix "Note" its name is "grpNote".
        TGroupBox* group = *s.group = named(new TGroupBox(this, tsOption2), QStringLiteral("grp") + prefix);
        group->SetCaption(s.caption);
        group->SetBounds(4, s.top, 700, 125);
        *s.idLabel = named(new TLabel(this, group), QStringLiteral("lbl") + prefix + QStringLiteral("ID"));
        (*s.idLabel)->SetCaption(QStringLiteral("编号"));
        (*s.idLabel)->SetBounds(8, 20, 40, 16);
        // With prefix "SignIn" this becomes "edtSignInID", the same edit that the events below and
        // signInBlock use.
        TEdit* code = *s.code = named(new TEdit(this, group), QStringLiteral("edt") + prefix + QStringLiteral("ID"));
        code->SetMaxLength(kCodeLimit);
        code->SetHint(s.idHint);
        code->SetBounds(60, 16, 80, 24);
        *s.button = named(new TF2Button(this, group), QStringLiteral("btn") + prefix);
        (*s.button)->SetHint(s.buttonHint);
        (*s.button)->SetControl(code);
        (*s.button)->SetBounds(142, 16, 24, 24);
        // Line i gets its label at top 46+26i and its edit at 42+26i; for i=2 the edit spans 94 to
        // 118, which fits inside the 125-high group.
        for (int i = 0; i < 3; ++i) {
            const QString n = QString::number(i + 1);
            *s.labels[i] = named(new TLabel(this, group), QStringLiteral("lbl") + prefix + n);
            (*s.labels[i])->SetCaption(s.lineCaption + numbers[i]);
            (*s.labels[i])->SetBounds(8, 46 + 26 * i, 50, 16);
            *s.lines[i] = named(new TEdit(this, group), QStringLiteral("edt") + prefix + n);
            (*s.lines[i])->SetMaxLength(kTextLimit);
            (*s.lines[i])->SetBounds(60, 42 + 26 * i, 620, 24);
        }
    }
    // The per-page boxes sit on the page rather than in a group; followBlockEnabled still toggles
    // the footer and sign-off boxes through Block::everyPage, while the totals box belongs to no
    // block.
    chkNoteEPPrint = named(new TCheckBox(this, tsOption2), QStringLiteral("chkNoteEPPrint"));
    chkNoteEPPrint->SetCaption(QStringLiteral("每页打印页脚"));
    chkNoteEPPrint->SetBounds(4, 300, 150, 20);
    chkSignInEPPrint = named(new TCheckBox(this, tsOption2), QStringLiteral("chkSignInEPPrint"));
    chkSignInEPPrint->SetCaption(QStringLiteral("每页打印签核"));
    chkSignInEPPrint->SetBounds(160, 300, 150, 20);
    chkTotalPrint = named(new TCheckBox(this, tsOption2), QStringLiteral("chkTotalPrint"));
    chkTotalPrint->SetCaption(QStringLiteral("每页打印合计"));
    chkTotalPrint->SetBounds(320, 300, 150, 20);

    // Enter remembers the code and exit re-checks it only if it changed, so moving focus through
    // an unchanged code makes no lookup.
    edtNoteID->OnEnter = [this](QObject* s) { edtNoteIDEnter(s); };
    edtNoteID->OnExit = [this](QObject* s) { edtNoteIDExit(s); };
    edtSignInID->OnEnter = [this](QObject* s) { edtSignInIDEnter(s); };
    edtSignInID->OnExit = [this](QObject* s) { edtSignInIDExit(s); };
}

// Built fresh on each call from the current member pointers; "1" is the kind value passed to the
// lookup and picker.
TfrmVROpt::Block TfrmVROpt::noteBlock() const
{
    return {grpNote, edtNoteID, btnNote, {edtNote1, edtNote2, edtNote3}, chkNoteEPPrint, "1", "100235"};
}

TfrmVROpt::Block TfrmVROpt::signInBlock() const
{
    return {grpSignIn, edtSignInID, btnSignIn, {edtSignIn1, edtSignIn2, edtSignIn3}, chkSignInEPPrint, "2", "100236"};
}

// Calls the base first, then reapplies the line limits. Totals stays unchecked and disabled until
// a kind load enables it. Both flags are reset, so an interactive session uses the type-plus-class
// kind query.
void TfrmVROpt::SetupOptions()
{
    TfrmVRBaseOpt::SetupOptions();
    for (TEdit* e : {edtNote1, edtNote2, edtNote3, edtSignIn1, edtSignIn2, edtSignIn3})
        e->SetMaxLength(kTextLimit);
    chkTotalPrint->SetChecked(false);
    chkTotalPrint->SetEnabled(false);
    FromKeys = false;
    ForOutput = false;
}

// --- Footer and sign-off blocks ---

bool TfrmVROpt::CheckNote(const QString& Code, bool ShowErrors) { return checkBlock(noteBlock(), Code, ShowErrors); }

bool TfrmVROpt::CheckSignIn(const QString& Code, bool ShowErrors)
{
    return checkBlock(signInBlock(), Code, ShowErrors);
}

// Empties only the texts; the enabled state and the per-page box are left as they are.
void TfrmVROpt::clearBlock(const Block& block)
{
    block.code->SetText({});
    for (TEdit* line : block.lines)
        line->SetText({});
}

// Clears first, so an empty or unknown code leaves the block empty; an empty code counts as valid.
// The code is looked up together with the block's kind. On a miss, an optional warning names the
// block through langKey and false is returned. On a hit, record elements 1 to 3 fill the lines,
// and the code is written back only after that success.
bool TfrmVROpt::checkBlock(const Block& block, const QString& code, bool showErrors)
{
    clearBlock(block);
    if (code.isEmpty())
        return true;
    Variant record;
    if (!ValidatorQuery(QStringLiteral("CMSMS"), QStringLiteral("01"), false, record,
                        vyk::VarArrayOf({block.kind, text(code)}))) {
        if (showErrors)
            AskMessage(QStringLiteral("W"), QStringLiteral("000004"), 0,
                       {text(GetLangText(QStringLiteral("R"), QString::fromLatin1(block.langKey), {}))});
        return false;
    }
    record = ToDisplay(record);
    block.code->SetText(code);
    for (int i = 0; i < 3; ++i)
        block.lines[i]->SetText(elementText(record, i + 1));
    return true;
}

// BlockSettingOf derives the code and enabled state from the kind's and the program's values. A
// failed check is ignored here, so an unknown code leaves the block empty but the enabled state is
// still applied.
void TfrmVROpt::applyBlock(const Block& block, const report::TBlockSource& source, bool showErrors)
{
    clearBlock(block);
    const report::TBlockSetting setting = report::BlockSettingOf(source);
    if (!setting.Code.empty())
        checkBlock(block, QString::fromStdString(setting.Code), showErrors);
    block.group->SetEnabled(setting.Enabled);
    followBlockEnabled(block);
}

// The block's controls follow the group; the code edit shows whether it can be typed in.
void TfrmVROpt::followBlockEnabled(const Block& block)
{
    // A disabled code edit takes the form's Button colour as its background, and an enabled one
    // takes the form's Base colour.
    const bool on = block.group->Enabled();
    QPalette p = block.code->palette();
    p.setColor(QPalette::Base, on ? palette().color(QPalette::Base) : palette().color(QPalette::Button));
    block.code->setPalette(p);
    block.code->SetEnabled(on);
    block.button->SetEnabled(on);
    for (TEdit* line : block.lines)
        line->SetEnabled(on);
    // Disabling the per-page box keeps its checked state, and FormatOpened still reads it.
    block.everyPage->SetEnabled(on);
}

// Settings is emptied first, so a failed kind lookup returns Empty, which RunForKeys and
// OutputForKeys test. Keyed runs look the kind up by type alone ("08"); otherwise type and
// KindClass are used ("38"). ShowErrors only governs the block-code warnings; the missing-kind
// message is always raised, and that path skips the default-format selection.
void TfrmVROpt::LoadKindSettings(const QString& DocType, bool ShowErrors, Variant& Settings)
{
    KindType = DocType;
    Settings = Variant();
    Variant program;
    if (DocType.isEmpty()) {
        loadProgramOnly(Settings, ShowErrors);
    } else {
        Variant record;
        const bool found = FromKeys
                               ? ValidatorQuery(QStringLiteral("CMSMQ"), QStringLiteral("08"), false, record,
                                                vyk::VarArrayOf({text(DocType)}))
                               : ValidatorQuery(QStringLiteral("CMSMQ"), QStringLiteral("38"), false, record,
                                                vyk::VarArrayOf({text(DocType), text(KindClass)}));
        if (!found) {
            AskMessage(QStringLiteral("E"), QStringLiteral("100007"));
            return;
        }
        // Kind record fields used below: 1-2 footer, 3-4 sign-off, 7-8 per-page flags, 9 format,
        // 10 format editable, 11 title, 12 totals. Program fields used: 0-1 footer, 6-7 sign-off,
        // 12 format.
        record = ToDisplay(record);
        // Cleared so that, if the kind's format leaves the combo empty, the program's format is
        // tried below.
        cboFormStyleName->SetText({});
        SelectFormat(elementText(record, 9));
        cboFormStyleName->SetEnabled(elementText(record, 10).toUpper() == QLatin1String("Y"));
        chkNoteEPPrint->SetChecked(elementText(record, 7) == QLatin1String("Y"));
        chkSignInEPPrint->SetChecked(elementText(record, 8) == QLatin1String("Y"));
        // A missing program is not an error; programFound is passed on inside each block source.
        const bool programFound = ValidatorQuery(QStringLiteral("CMSMT"), QStringLiteral("01"), false, program,
                                                 vyk::VarArrayOf({text(ProgramId)}));
        program = ToDisplay(program);
        Settings = record;
        KindTitle = elementText(record, 11);
        if (programFound && cboFormStyleName->Text().isEmpty())
            SelectFormat(elementText(program, 12));
        chkTotalPrint->SetEnabled(true);
        // Any value other than "N", an empty one included, turns on totals on every page.
        chkTotalPrint->SetChecked(elementText(record, 12) != QLatin1String("N"));
        // source(3, 6) builds the sign-off source from kind elements 3 and 4 and program elements
        // 6 and 7.
        auto source = [&](int kindCode, int programCode) {
            return report::TBlockSource{text(elementText(record, kindCode)), text(elementText(record, kindCode + 1)),
                                        programFound, text(elementText(program, programCode)),
                                        text(elementText(program, programCode + 1))};
        };
        applyBlock(noteBlock(), source(1, 0), ShowErrors);
        applyBlock(signInBlock(), source(3, 6), ShowErrors);
    }
    // The default format is selected for interactive loads and for output runs, but not for a
    // keyed print or preview (FromKeys true, ForOutput false).
    if (!FromKeys || ForOutput)
        SelectUserDefaultFormat(DocType);
}

// Without a document type the program's print settings fill both blocks.
void TfrmVROpt::loadProgramOnly(Variant& program, bool showErrors)
{
    // Both blocks are cleared and enabled before the program lookup, so a missing program leaves
    // two empty, enabled blocks.
    for (const Block& b : {noteBlock(), signInBlock()}) {
        clearBlock(b);
        b.group->SetEnabled(true);
        followBlockEnabled(b);
    }
    chkTotalPrint->SetEnabled(true);
    chkTotalPrint->SetChecked(false);
    Variant found;
    if (!ValidatorQuery(QStringLiteral("CMSMT"), QStringLiteral("01"), false, found,
                        vyk::VarArrayOf({text(ProgramId)})))
        return;
    // The out parameter becomes LoadKindSettings' Settings, so an empty type with a found program
    // yields non-empty settings.
    program = ToDisplay(found);
    chkNoteEPPrint->SetChecked(false);
    chkSignInEPPrint->SetChecked(false);
    // There are no kind values here; source(0) reads program elements 0 and 1, and source(6) reads
    // elements 6 and 7.
    auto source = [&](int code) {
        return report::TBlockSource{{}, {}, true, text(elementText(program, code)), text(elementText(program, code + 1))};
    };
    applyBlock(noteBlock(), source(0), showErrors);
    applyBlock(signInBlock(), source(6), showErrors);
    SelectFormat(elementText(program, 12));
}

// The code is remembered on entry so that the exit handler can tell whether the user changed it.
void TfrmVROpt::edtNoteIDEnter(QObject*) { RemText = edtNoteID->Text(); }
void TfrmVROpt::edtSignInIDEnter(QObject*) { RemText = edtSignInID->Text(); }

// A changed code that fails the lookup shows a warning and takes the focus back; a cleared code is
// accepted and empties the lines.
void TfrmVROpt::edtNoteIDExit(QObject*)
{
    const QString code = edtNoteID->Text();
    if (code != RemText && !CheckNote(code, true))
        edtNoteID->setFocus();
}

void TfrmVROpt::edtSignInIDExit(QObject*)
{
    const QString code = edtSignInID->Text();
    if (code != RemText && !CheckSignIn(code, true))
        edtSignInID->setFocus();
}

// The picker is filtered by the block's kind, and a non-array row means nothing was chosen. Row
// element 0 is the code and elements 2 to 4 are the lines; element 1 is not used.
void TfrmVROpt::pickBlock(const Block& block)
{
    Variant row;
    F2GetData(QStringLiteral("CMSMS"), QStringLiteral("01"), row, false, {}, vyk::VarArrayOf({block.kind}));
    if (!row.isArray())
        return;
    block.code->SetText(elementText(row, 0));
    for (int i = 0; i < 3; ++i)
        block.lines[i]->SetText(elementText(row, i + 2));
}

// F2 on a block's code edit or on its button opens that block's picker; any other key or control
// goes to the base.
void TfrmVROpt::F2Action(int Key, QWidget* Control)
{
    if (Key == kF2 && (Control == edtNoteID || Control == btnNote))
        pickBlock(noteBlock());
    else if (Key == kF2 && (Control == edtSignInID || Control == btnSignIn))
        pickBlock(signInBlock());
    else
        TfrmVRBaseOpt::F2Action(Key, Control);
}

// --- Host-driven runs ---

bool TfrmVROpt::RunForKeys(const Variant& Keys, bool Preview)
{
    // The document type is the first element of Keys. FromKeys stays set after the run until
    // SetupOptions resets it.
    FromKeys = true;
    Variant settings;
    LoadKindSettings(elementText(Keys, vyk::VarArrayLowBound(Keys, 1)), true, settings);
    return !settings.isEmpty() && TfrmVRBaseOpt::RunForKeys(Keys, Preview);
}

bool TfrmVROpt::OutputForKeys(const Variant& Keys, int Kind, int Resolution, const std::string& FileName,
                              const std::string& Extra)
{
    // Output runs also set ForOutput, so the default format is selected, and they load without
    // block-code warnings.
    FromKeys = true;
    ForOutput = true;
    Variant settings;
    LoadKindSettings(elementText(Keys, vyk::VarArrayLowBound(Keys, 1)), false, settings);
    return !settings.isEmpty() && TfrmVRBaseOpt::OutputForKeys(Keys, Kind, Resolution, FileName, Extra);
}

// Only a TfrmVRFormat receives the kind, title, print date, per-page flags and block lines; other
// formats get only the base handling.
void TfrmVROpt::FormatOpened(TfrmVRBaseFmt* Format)
{
    TfrmVRBaseOpt::FormatOpened(Format);
    auto* voucher = qobject_cast<TfrmVRFormat*>(Format);
    if (!voucher)
        return;
    voucher->DocumentType = KindType;
    // This literal sign-off code switches the format to workflow sign-off.
    const bool fromWorkflow = edtSignInID->Text() == QLatin1String("WFNAWK");
    voucher->SetSignOffFromWorkflow(fromWorkflow);
    voucher->SetHeaderText(0, KindTitle);
    voucher->SetHeaderText(1, DisplayToDate(edPrintDate->Text(), false, {}));
    voucher->SetSignInEveryPage(chkSignInEPPrint->Checked());
    voucher->SetNotesEveryPage(chkNoteEPPrint->Checked());
    voucher->SetTotalsEveryPage(chkTotalPrint->Checked());
    voucher->SetNoteLines({edtNote1->Text(), edtNote2->Text(), edtNote3->Text()});
    voucher->SetSignInLines({edtSignIn1->Text(), edtSignIn2->Text(), edtSignIn3->Text()});
}

// The form is widened to at least 708 so that the 700-wide groups at left 4 fit. The base controls
// are then placed in one row at the top; a width of -1 keeps the control's current width.
void TfrmVROpt::tsOption2Show(QObject* Sender)
{
    TfrmVRBaseOpt::tsOption2Show(Sender);
    if (width() < 708)
        resize(708, height());
    struct Place {
        QWidget* control;
        int left, top, width;
    };
    const Place row[] = {{lblToday, 4, 12, -1},          {edPrintDate, 60, 8, 85}, {btnPrintDate, 146, 8, -1},
                         {lblFormStyleName, 180, 12, -1}, {cboFormStyleName, 260, 8, -1},
                         {lblDateType, 390, 12, -1},      {cboDateType, 440, 8, -1}};
    for (const Place& p : row) {
        p.control->move(p.left, p.top);
        if (p.width > 0)
            p.control->resize(p.width, p.control->height());
    }
}
