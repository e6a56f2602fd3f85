// The keyboard of the generic option form: Escape, F1 help, F2 pick actions, the module's file
// properties, page switching, and what Enter does in edits, grids and at the end of a page.
// Every key the form acts on is consumed here, so one key press causes one action.
#include "forms/BaseGene.h"

#include "controls/ExtPageControl.h"
#include "controls/SelectPnl.h"
#include "forms/BaseGeneSupport.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LibStrs.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QTextBlock>

using vyk::Variant;
using vyk::VarArrayCreate;
using vyk::VarArrayOf;
using namespace basegene;

namespace {

constexpr int kShift = ssShift, kAlt = ssAlt, kCtrl = ssCtrl;
constexpr int kKeyPageUp = 33, kKeyPageDown = 34;

int caretLine(const TMemo* memo)
{
    return memo->textCursor().blockNumber();
}

}  // namespace

void TfrmBaseGene::FormKeyDown(QObject* /*Sender*/, int& Key, int Shift)
{
    // Masking to Shift, Alt and Ctrl means each branch needs an exact combination: Ctrl+Shift+Tab
    // goes back a page, but Ctrl+Alt+Tab matches no branch. Setting Key to 0 consumes the key, so
    // the focused control does not also act on it.
    const int mods = Shift & (kShift | kAlt | kCtrl);
    if (Key == VK_ESCAPE && mods == 0) {
        Key = 0;
        Close();
    } else if (Key == kKeyF1 && mods == 0) {
        Key = 0;
        showHelp();
    } else if (Key == kKeyF2 && mods == 0) {
        Key = 0;
        F2Action(kKeyF2, ActiveControl());
    } else if (Key == 'V' && mods == (kCtrl | kAlt)) {
        Key = 0;
        showModuleProperties();
    } else if ((Key == VK_TAB && mods == (kCtrl | kShift)) || (Key == kKeyPageUp && mods == kCtrl)) {
        Key = 0;
        selectPage(-1);
    } else if ((Key == VK_TAB && mods == kCtrl) || (Key == kKeyPageDown && mods == kCtrl)) {
        Key = 0;
        selectPage(1);
    }
}

void TfrmBaseGene::selectPage(int step)
{
    // Steps from the active page in the given direction, wraps at both ends and skips pages whose
    // tab is hidden. Example: with four pages, active page 0 and step -1, (0 - 1 + 4) % 4 gives 3.
    // At most count pages are tried, so nothing changes when no tab is visible. With zero pages
    // the loop never runs, so the modulo never divides by zero.
    const int count = pgOption->PageCount();
    int index = pgOption->ActivePageIndex();
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (pgOption->Pages(index)->TabVisible()) {
            pgOption->SetActivePageIndex(index);
            return;
        }
    }
}

void TfrmBaseGene::FormKeyPress(QObject* /*Sender*/, QChar& Key)
{
    if (Key == QLatin1Char('\r'))
        enterKey(Key);
}

void TfrmBaseGene::enterKey(QChar& Key)
{
    QWidget* control = ActiveControl();
    if (!control)
        return;
    if (auto* grid = qobject_cast<TStringGrid*>(control)) {
        Key = QChar();
        enterInGrid(grid);
        return;
    }
    auto* memo = qobject_cast<TMemo*>(control);
    // A page-end control moves to the next page. On the last page the key is still consumed and
    // nothing else happens. A memo counts as a page end only once its caret is on the third line
    // or below.
    if (isPageEnd(control) && (!memo || caretLine(memo) >= 2)) {
        Key = QChar();
        if (pgOption->ActivePageIndex() < pgOption->PageCount() - 1)
            pgOption->SetActivePageIndex(pgOption->ActivePageIndex() + 1);
        return;
    }
    // In the first two lines of a memo, Enter is left to the memo, which inserts a line break.
    if (memo && caretLine(memo) < 2)
        return;
    Key = QChar();
    focusNextChild();
}

void TfrmBaseGene::enterInGrid(TStringGrid* grid)
{
    // Example: in a grid of 4 columns, Enter on column 1 moves to column 2. On column 3 it moves
    // to the first non-fixed column of the next row, and on the last row it adds a row first.
    if (grid->Col() < grid->ColCount() - 1) {
        grid->SetCol(grid->Col() + 1);
        return;
    }
    if (grid->Row() == grid->RowCount() - 1)
        grid->SetRowCount(grid->RowCount() + 1);
    grid->setCurrentCell(grid->Row() + 1, grid->FixedCols());
}

bool TfrmBaseGene::isPageEnd(QWidget* control) const
{
    // Walks from the control up to the form. A listed control matches itself. A listed select
    // panel or radio group also matches any control inside it, so Enter on a child of such a panel
    // ends the page.
    for (QObject* o = control; o && o != this; o = o->parent())
        for (const QPointer<QWidget>& end : PageEndControls)
            if (end == o && (o == control || qobject_cast<TSelectPanel*>(o) || qobject_cast<TRadioGroup*>(o)))
                return true;
    return false;
}

// --- F2 ---

void TfrmBaseGene::F2Action(int /*Key*/, QWidget* Control)
{
    if (!Control)
        return;
    // The control is focused before any picker opens; here only the print-date edit has a picker.
    if (auto* control = dynamic_cast<TControl*>(Control); control && control->CanFocus())
        Control->setFocus(Qt::OtherFocusReason);
    if (Control == edPrintDate)
        datePicker();
}

void TfrmBaseGene::datePicker()
{
    if (!Assigned(F2WindowObject))
        return;
    const QString current = edPrintDate->Text();
    // An entry of exactly 8 characters is passed as the starting day; anything else is replaced by
    // today's date in yyyyMMdd form.
    const QString shown = current.size() == 8 ? current : QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    try {
        const Variant answer = Call(F2WindowObject, "ShowInputDay",
                                    {VarArrayOf({DateKind() > 3, shown.toStdString(), ContextId.toStdString()})});
        const std::string picked(vyk::TrimBlanks(vyk::VarToStr(answer)));
        // An empty answer leaves the edit unchanged. Otherwise the picked day is written back with
        // the form's own date kind and separator.
        if (!picked.empty())
            edPrintDate->SetText(QString::fromStdString(
                vyk::DateToString(vyk::TransDateIn(picked), DateKind(), DateSeparator().toStdString())));
    } catch (const std::exception& e) {
        RecordError(QString::fromStdString(e.what()));
    }
}

// --- Help and file properties ---

QString TfrmBaseGene::helpTopic() const
{
    const QString id = ProgramId.toUpper();
    // IDs shorter than five characters have no topic, which also keeps at(4) in range.
    if (id.size() < 5)
        return {};
    QString topic;
    // The fourth letter sets the prefix: A gives 6 and M gives 8, and then the fifth letter is
    // tested. Any other fourth letter gives 1 and is tested itself. B appends 3, R appends 2, and
    // any other letter means no topic. Example: XYZR01 gives 1, then 2, then 01, so 1201.
    QChar tested = id.at(3);
    if (id.at(3) == QLatin1Char('A') || id.at(3) == QLatin1Char('M')) {
        topic = id.at(3) == QLatin1Char('A') ? QStringLiteral("6") : QStringLiteral("8");
        tested = id.at(4);
    } else {
        topic = QStringLiteral("1");
    }
    if (tested == QLatin1Char('B'))
        topic += QLatin1Char('3');
    else if (tested == QLatin1Char('R'))
        topic += QLatin1Char('2');
    else
        return {};
    return topic + id.right(2);
}

void TfrmBaseGene::showHelp()
{
    const QString topic = helpTopic();
    if (topic.isEmpty())
        return;
    try {
        Call(HostObject, "CallHelp",
             {VarArrayOf({ProgramId.left(3).toStdString(), (topic + QStringLiteral("0000")).toStdString()})});
    } catch (const std::exception& e) {
        RecordError(QString::fromStdString(e.what()));
    }
}

void TfrmBaseGene::showModuleProperties()
{
    const QFileInfo file(ModuleFileName);
    const QString text = file.exists()
        ? QStringLiteral("%1\n%2 bytes\n%3").arg(file.absoluteFilePath()).arg(file.size())
              .arg(QLocale().toString(file.lastModified(), QLocale::ShortFormat))
        : ModuleFileName;
    MessageDlg(text, TMsgDlgType::mtInformation, mbOK, Caption(), this);
}
