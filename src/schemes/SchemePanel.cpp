/*
 * Runs the scheme panel against the form's application server and its client data set.
 * AttachSchemePanel finds the controls by name, creates a panel owned by the form, and routes the
 * buttons, menu items and double-click to OpenSelected, DeleteSelected and the view-style setters.
 * RefreshSchemeList has the server load the rows, then reopens ClientDataSet1 to fill the list.
 * OpenSelected and RenameEntry Locate rows in that same data set by name, user and program, so
 * they find nothing until a refresh has opened it. Save, delete and rename are server calls, and
 * any answer with text is treated as a failure. Names pass through toServer on the way out and
 * toDisplay on the way in.
 */
#include "schemes/SchemePanel.h"

#include "platform/Dispatch.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TField.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/VclTypes.h"
#include "services/LibStrs.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLocale>
#include <QTreeWidgetItem>

#include <stdexcept>

namespace vyk {
namespace {

// Counted in QString characters of the name as typed, not in server bytes.
constexpr int kNameLimit = 20;
// Locate's key fields, in the same order key() builds its values: name, user, program.
const char kKeyFields[] = "NCONDITION;CREATOR;PROGRAMME";

// The hourglass while the panel talks to the server; restored however the call ends.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QString qtext(const std::string& s) { return QString::fromStdString(s); }

// A server answer: empty means done, any other text is the failure.
void raiseAnswer(const Variant& answer)
{
    // Only the text counts, so an answer with an empty text means success.
    const std::string text = VarToStr(answer);
    if (!text.empty())
        throw std::runtime_error(text);
}

// The stored "YYYYMMDD" in the platform's short date format.
QString shortDate(const std::string& stored)
{
    const DateTime d = TransDateIn(stored);
    // A zero day count leaves the column blank rather than showing the base date.
    if (d.days == 0)
        return {};
    // The shown date is 30 December 1899 plus the day count. For example, days 2 shows 1 January
    // 1900.
    return QLocale().toString(QDate(1899, 12, 30).addDays(qint64(d.days)), QLocale::ShortFormat);
}

}  // namespace

TSchemePanel::TSchemePanel(SchemePanelParts parts, SchemeFormLink link, QObject* parent)
    : QObject(parent), parts_(parts), link_(std::move(link))
{
    // With sorting off, the index AddEntry returns still points at the added row.
    // RefreshSchemeList sorts once, after filling.
    parts_.list->setSortingEnabled(false);
    parts_.list->SetColumnCaptions(
        {langText("sProjectName", "方案名称"), langText("sCreateTime", "创建时间")});
    parts_.list->headerItem()->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    parts_.list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // In-place editing starts only from the edit key or a click on a selected entry. A
    // double-click opens the scheme instead.
    parts_.list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // Every change to an item arrives here, including those made by addEntry. itemEdited uses
    // listing_ and the stored name to tell those changes apart.
    connect(parts_.list, &QTreeWidget::itemChanged, this, &TSchemePanel::itemEdited);
}

// With no appServer function, a null variant comes back. call and RefreshSchemeList treat it as
// having no server.
Variant TSchemePanel::server() const { return link_.appServer ? link_.appServer() : Variant(); }

Variant TSchemePanel::call(const char* method, std::vector<Variant> args) const
{
    const Variant app = server();
    // The form connects after attaching the panel, so every call checks. This exception reaches
    // the callers' catch blocks like any server failure.
    if (app.kind() != VarKind::Dispatch)
        throw std::runtime_error("no application server");
    return app.toDispatch()->call(method, std::move(args));
}

QString TSchemePanel::langText(const char* key, const char* fallback) const
{
    const QString text = QString::fromUtf8(fallback);
    return link_.langText ? link_.langText(QString::fromUtf8(key), text) : text;
}

QString TSchemePanel::toServer(const QString& text) const
{
    return link_.toServer ? qtext(VarToStr(link_.toServer(text.toStdString()))) : text;
}

QString TSchemePanel::toDisplay(const QString& text) const
{
    return link_.toDisplay ? qtext(VarToStr(link_.toDisplay(text.toStdString()))) : text;
}

QDate TSchemePanel::today() const { return link_.today ? link_.today() : QDate::currentDate(); }

std::string TSchemePanel::userId() const
{
    return link_.userId ? link_.userId().toStdString() : std::string();
}

std::string TSchemePanel::programId() const
{
    return link_.programId ? link_.programId().toStdString() : std::string();
}

// The same three-part key identifies a scheme for Locate, DeleteConTable and ChangeConName. Only
// the name is converted to the server's code page.
Variant TSchemePanel::key(const QString& name) const
{
    return VarArrayOf({toServer(name).toStdString(), userId(), programId()});
}

QString TSchemePanel::selectedName() const
{
    const int index = parts_.list->ItemIndex();
    // A negative index means no selection. Callers treat the empty name that results as nothing to
    // do.
    return index < 0 ? QString() : parts_.list->Caption(index);
}

int TSchemePanel::ask(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) const
{
    return link_.ask ? link_.ask(text, type, buttons) : MessageDlg(text, type, buttons);
}

void TSchemePanel::showError(const QString& text) const
{
    ask(text, TMsgDlgType::mtError, mbOK);
}

void TSchemePanel::addEntry(const QString& name, const QString& created)
{
    const int index = parts_.list->AddEntry(name, {created});
    QTreeWidgetItem* item = parts_.list->topLevelItem(index);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Keeps the name from before any edit. itemEdited and RenameEntry compare against it, because
    // the item's text already holds what was typed.
    item->setData(0, Qt::UserRole, name);  // the name before an in-place edit
}

bool TSchemePanel::RefreshSchemeList()
{
    const Variant app = server();
    if (app.kind() != VarKind::Dispatch)
        return false;
    // Declared before the try, so the cursor stays busy until the function returns or rethrows.
    WaitCursor wait;
    TListView* list = parts_.list;
    // The current style is saved so restore can put it back after the list is filled in list style
    // with painting off.
    const TListView::TViewStyle style = list->ViewStyle();
    list->SetViewStyle(TListView::vsList);
    list->setUpdatesEnabled(false);
    // Set while entries are added, so the itemChanged signals fired by addEntry's setFlags and
    // setData are not taken for renames.
    listing_ = true;
    // Called on both exits instead of in a destructor, so the failure path resets listing_ and the
    // view before rethrowing.
    auto restore = [&] {
        listing_ = false;
        list->SetViewStyle(style);
        list->setUpdatesEnabled(true);
    };
    try {
        list->Clear();
        // The server is asked to load this user's rows for the program. The data set is then
        // closed and reopened so it reads them anew.
        call("LoadTable", {VarArrayOf({userId(), programId()})});
        TClientDataSet& ds = *parts_.dataSet;
        ds.Close();
        ds.Open();
        for (ds.First(); !ds.Eof(); ds.Next())
            addEntry(toDisplay(qtext(ds.FieldByName("NCONDITION").AsString())),
                     shortDate(ds.FieldByName("CREATE_DATE").AsString()));
        list->SortBy(0, true);
    } catch (const std::exception& e) {
        restore();
        // Rethrown as a runtime_error carrying only the message, so callers need to catch just
        // std::exception.
        throw std::runtime_error(e.what());
    }
    restore();
    return true;
}

bool TSchemePanel::SaveScheme(const QString& specs, const QString& name, bool overwrite)
{
    try {
        // Any exception, from reading the values or from the server, becomes false. The server's
        // text is lost and the caller cannot tell which step failed.
        const QString values = SchemeValueText(link_.fields(), specs);
        // Record order: name, user, the day as yyyyMMdd, program, specs, values and the overwrite
        // flag. Only the name and the values are converted for the server.
        const Variant record = VarArrayOf({toServer(name).toStdString(), userId(),
                                           today().toString(QStringLiteral("yyyyMMdd")).toStdString(),
                                           programId(), specs.toStdString(),
                                           toServer(values).toStdString(), overwrite});
        raiseAnswer(call("InsertConTable", {record}));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TSchemePanel::LoadScheme(const QString& specs, const QString& valueText)
{
    return LoadSchemeValues(link_.fields(), specs, valueText, link_.hooks, today());
}

void TSchemePanel::OpenSelected()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    TClientDataSet& ds = *parts_.dataSet;
    // Does nothing when the data set is not open, which is the case before the first refresh, or
    // when no row matches the key.
    if (!ds.Active() || !ds.Locate(kKeyFields, key(name)))
        return;
    const QString specs = qtext(ds.FieldByName("SCONDITION").AsString());
    const QString values = toDisplay(qtext(ds.FieldByName("VCONDITION").AsString()));
    WaitCursor wait;
    // A failed load is reported, but afterOpened runs in either case.
    if (!LoadScheme(specs, values) && link_.loadFailed)
        link_.loadFailed();
    if (link_.afterOpened)
        link_.afterOpened();
}

void TSchemePanel::DeleteSelected()
{
    const QString name = selectedName();
    if (name.isEmpty())
        return;
    // The scheme name is appended directly to the question text.
    const QString question = langText("sDeleteProj", "确实要删除此方案吗？") + name;
    if (ask(question, TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return;
    try {
        raiseAnswer(call("DeleteConTable", {key(name)}));
        // The list is reread so the deleted entry disappears. A failure of the refresh is shown in
        // the same error box.
        RefreshSchemeList();
    } catch (const std::exception& e) {
        showError(QString::fromUtf8(e.what()));
    }
}

bool TSchemePanel::RenameEntry(int index, const QString& newName)
{
    TListView* list = parts_.list;
    const QString old = list->topLevelItem(index)->data(0, Qt::UserRole).toString();
    // Checks run in this order: blank, longer than 20, used by another entry, unchanged. The first
    // one that fails decides. A name of only spaces counts as blank, but surrounding spaces are
    // otherwise kept.
    if (newName.trimmed().isEmpty()) {
        showError(langText("sProjNameEmpty", "方案名不可空白!"));
        return false;
    }
    if (newName.size() > kNameLimit) {
        showError(langText("sProjNameError", "方案名长度不可大于20!"));
        return false;
    }
    for (int i = 0; i < list->ItemCount(); ++i) {
        // The comparison is case-sensitive, so "A" and "a" can both exist.
        if (i != index && list->Caption(i) == newName) {
            showError(langText("sProjNameExist", "此方案名称已经存在！"));
            return false;
        }
    }
    // An unchanged name returns false with no message. itemEdited then writes the same text back.
    if (newName == old)
        return false;
    try {
        raiseAnswer(call("ChangeConName", {key(old), key(newName)}));
    } catch (const std::exception& e) {
        // Two boxes appear: the general failure text, then the server's own text.
        showError(langText("sFailedRename", "更改方案名失败!"));
        showError(QString::fromUtf8(e.what()));
        return false;
    }
    TClientDataSet& ds = *parts_.dataSet;
    // The local row takes the new name too, so later opens and renames can Locate it without a
    // refresh.
    if (ds.Active() && ds.Locate(kKeyFields, key(old))) {
        ds.Edit();
        ds.FieldByName("NCONDITION").setAsString(toServer(newName).toStdString());
        ds.Post();
    }
    return true;
}

void TSchemePanel::itemEdited(QTreeWidgetItem* item, int column)
{
    // Ignores changes made while the list is being filled, and any change outside the name column.
    if (listing_ || column != 0)
        return;
    const QString old = item->data(0, Qt::UserRole).toString();
    const QString typed = item->text(0);
    if (typed == old)
        return;
    const int index = parts_.list->indexOfTopLevelItem(item);
    // Blocks the list's signals so that the setData or setText below, which fire itemChanged
    // again, do not call this handler recursively.
    const QSignalBlocker block(parts_.list);
    if (RenameEntry(index, typed))
        item->setData(0, Qt::UserRole, typed);
    else
        item->setText(0, old);
}

void TSchemePanel::NextViewStyle()
{
    TToolButton* button = parts_.viewButton;
    // The button's Tag holds the current style, and 3 wraps to 0. Without the button, the style is
    // always 0.
    const int next = button ? (button->Tag() + 1) % 4 : 0;
    if (button)
        button->SetTag(next);
    SetViewStyle(next);
}

void TSchemePanel::SetViewStyle(int style)
{
    static const TListView::TViewStyle styles[] = {TListView::vsIcon, TListView::vsSmallIcon, TListView::vsList,
                                                   TListView::vsReport};
    // Values outside 0 to 3 are ignored, which keeps the array index in range.
    if (style < 0 || style > 3)
        return;
    parts_.list->SetViewStyle(styles[style]);
    if (TMenuItem* item = parts_.viewItems[std::size_t(style)])
        item->SetChecked(true);
}

TSchemePanel* AttachSchemePanel(TComponent* form, SchemeFormLink link)
{
    // Data sets and connections are plain objects owned by the form, not components.
    auto find = [form](const char* name) {
        const QString wanted = QString::fromUtf8(name);
        QObject* found = form->FindComponent(wanted);
        // Falls back to any descendant with that object name when FindComponent does not find it.
        return found ? found : form->self()->findChild<QObject*>(wanted);
    };
    SchemePanelParts parts;
    parts.list = qobject_cast<TListView*>(find("lstCondition"));
    if (!parts.list)
        return nullptr;
    parts.dataSet = qobject_cast<TClientDataSet*>(find("ClientDataSet1"));
    parts.viewButton = qobject_cast<TToolButton*>(find("ToolButton1"));
    const char* viewNames[] = {"N7", "N8", "N9", "N10"};
    for (std::size_t i = 0; i < parts.viewItems.size(); ++i)
        parts.viewItems[i] = qobject_cast<TMenuItem*>(find(viewNames[i]));

    // The panel is parented to the form's object, so it is destroyed with the form. The handlers
    // below capture its raw pointer.
    auto* panel = new TSchemePanel(parts, std::move(link), form->self());
    // Captures find by reference, so it is used only while this function runs. A missing control,
    // or one of another type, is left unwired without notice.
    auto onClick = [&](const char* name, std::function<void()> run) {
        QObject* c = find(name);
        if (auto* item = qobject_cast<TMenuItem*>(c))
            item->OnClick = [run](QObject*) { run(); };
        else if (auto* button = qobject_cast<TToolButton*>(c))
            button->OnClick = [run](QObject*) { run(); };
    };
    onClick("btnOpen", [panel] { panel->OpenSelected(); });
    onClick("N2", [panel] { panel->OpenSelected(); });
    onClick("btnDelete", [panel] { panel->DeleteSelected(); });
    onClick("N3", [panel] { panel->DeleteSelected(); });
    // ToolButton1 is both the panel's viewButton, whose Tag keeps the style, and the control that
    // cycles it.
    onClick("ToolButton1", [panel] { panel->NextViewStyle(); });
    for (int i = 0; i < 4; ++i)
        onClick(viewNames[i], [panel, i] { panel->SetViewStyle(i); });
    parts.list->OnDblClick = [panel](QObject*) { panel->OpenSelected(); };
    return panel;
}

}  // namespace vyk
