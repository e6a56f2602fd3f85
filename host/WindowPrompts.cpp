/*
 * Implements the host prompts with modal Qt dialogs opened over the active window. PickRows and
 * PickPhrase turn their input into rows of display strings for one pick-list dialog through
 * AskRows, PickDate passes dates in and out as yyyyMMdd text, and ShowHelp opens a local help page
 * or falls back to an information message. A cancelled dialog comes back as nullopt or an empty
 * string.
 */
#include "WindowPrompts.h"

#include "DatePickerDialog.h"
#include "PickListDialog.h"

#include "platform/LegacyText.h"
#include "platform/vcl/Dialogs.h"
#include "services/TolvaneINI.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace vyhost {

namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// A value as the list shows it; text still in legacy bytes is read in the system's code page.
// Only the display is converted: the row handed back stays as the server sent it.
QString CellText(const vyk::Variant& value)
{
    if (value.kind() == vyk::VarKind::Bytes)
        return qs(vyk::decodeLegacy(value.asBytes().bytes, vyk::systemCodePage()));
    return qs(vyk::VarToStr(value));
}

// The windows open over the window the user works in (the option form that asked).
QWidget* Owner() { return QApplication::activeWindow(); }

// nullopt means the dialog was cancelled, which callers can tell apart from an accepted empty
// choice; the indexes are positions in `rows`.
std::optional<std::vector<std::size_t>> AskRows(const QString& title, const std::vector<QStringList>& rows, bool multi)
{
    TPickListDialog dialog(title, rows, multi, Owner());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenRows();
}

}  // namespace

std::string HelpPagePath(const std::string& helpFolder, const std::string& module, const std::string& topic)
{
    // ".html" is tried before ".htm", so when both files exist the .html page is returned.
    for (const char* extension : {".html", ".htm"}) {
        const QString page = qs(helpFolder) + "/" + qs(module) + "/" + qs(topic) + extension;
        if (QFileInfo(page).isFile())
            return QFileInfo(page).absoluteFilePath().toStdString();
    }
    return {};
}

std::string ClientHelpFolder() { return vyk::TTolvaneIniC().ClientPath + "Help"; }

TWindowPrompts::TWindowPrompts(std::string helpFolder) : helpFolder_(std::move(helpFolder)) {}

std::optional<std::vector<std::size_t>> TWindowPrompts::PickRows(const TPickRequest& request)
{
    std::vector<QStringList> rows;
    // An array row gives one cell per element; any other value gives a single-cell row. Rows may
    // therefore have different numbers of cells.
    for (const vyk::Variant& row : request.rows) {
        QStringList cells;
        if (row.isArray()) {
            for (const vyk::Variant& cell : row.array().elements())
                cells << CellText(cell);
        } else {
            cells << CellText(row);
        }
        rows.push_back(cells);
    }
    // The dialog title is the request's source and key joined by one space.
    return AskRows(qs(request.source + " " + request.key), rows, request.multi);
}

std::string TWindowPrompts::PickDate(const std::string& initial, bool republicYears)
{
    // An initial text not in yyyyMMdd form reaches the dialog as an invalid QDate; cancelling
    // returns "".
    TDatePickerDialog dialog(QDate::fromString(qs(initial), "yyyyMMdd"), republicYears, Owner());
    if (dialog.exec() != QDialog::Accepted)
        return "";
    return dialog.selectedDate().toString("yyyyMMdd").toStdString();
}

std::string TWindowPrompts::PickPhrase(const std::vector<std::string>& phrases)
{
    std::vector<QStringList> rows;
    for (const std::string& phrase : phrases)
        rows.push_back({qs(phrase)});
    const auto chosen = AskRows(QObject::tr("Phrases"), rows, false);
    // Only the first chosen row counts. Cancelling or accepting with nothing chosen returns "",
    // just as choosing an empty phrase does.
    return chosen && !chosen->empty() ? phrases.at(chosen->front()) : std::string();
}

void TWindowPrompts::ShowHelp(const std::string& module, const std::string& topic)
{
    const std::string page = HelpPagePath(helpFolder_, module, topic);
    // The message follows both when no page exists and when the desktop viewer cannot open the
    // page found.
    if (!page.empty() && QDesktopServices::openUrl(QUrl::fromLocalFile(qs(page))))
        return;
    MessageDlg(QObject::tr("Help topic %1 of module %2 (no help page in %3)")
                   .arg(qs(topic), qs(module), qs(helpFolder_)),
               TMsgDlgType::mtInformation, mbOK, QObject::tr("Help"), Owner());
}

}  // namespace vyhost
