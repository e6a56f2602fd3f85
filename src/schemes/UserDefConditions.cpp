/*
 * Keeps a list view of user-defined condition sets in step with the server through the link's
 * counterCall. Refresh lists the rows from GetUserDEFOption mode "1". Save asks for a code and
 * name through askDefinition, confirms any overwrite, sends the components' rows to
 * InsertUserDEFOption and updates the list. OpenSelected fetches the mode "2" rows for the
 * selected code and applies them, and DeleteSelected checks ownership and confirms before calling
 * DelUserDEFOption.
 */
#include "schemes/UserDefConditions.h"

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/VclTypes.h"
#include "schemes/UserDefRows.h"
#include "services/LibStrs.h"

namespace vyk {
namespace {

const QString kSuperUser = QStringLiteral("000000");

std::string utf8(const QString& s) { return s.toStdString(); }
QString qtext(const Variant& v) { return QString::fromStdString(VarToStr(v)); }

// The rows 1..n of an answer [n, row...].
std::vector<Variant> countedRows(const Variant& answer)
{
    std::vector<Variant> rows;
    if (!answer.isArray())
        return rows;
    const int lo = answer.array().lowBound();
    // n is the first element, or 0 when that is not a number or the array is empty. The loop also
    // stops at the array's end, so an overstated count is cut short. Example: [2, r1, r2, r3]
    // gives r1 and r2.
    const int n = answer.array().highBound() >= lo ? int(StrToExtDef(VarToStr(answer[lo]), 0)) : 0;
    for (int i = 1; i <= n && lo + i <= answer.array().highBound(); ++i)
        rows.push_back(answer[lo + i]);
    return rows;
}

// Counts i from the row's low bound. A non-array row or a row that is too short gives empty text.
QString element(const Variant& row, int i)
{
    if (!row.isArray() || row.array().lowBound() + i > row.array().highBound())
        return {};
    return qtext(row[row.array().lowBound() + i]);
}

}  // namespace

TUserDefConditions::TUserDefConditions(TListView* list, UserDefLink link) : list_(list), link_(std::move(link))
{
    list_->SetColumnCaptions({QStringLiteral("自訂代號"), QStringLiteral("自訂名稱"), QStringLiteral("共用"),
                              QStringLiteral("擁有者")});
}

Variant TUserDefConditions::call(const char* name, const Variant& params) const
{
    return link_.counterCall(QString::fromUtf8(name), params);
}

// Without a toServer hook the value is passed unchanged.
Variant TUserDefConditions::toServer(const Variant& v) const
{
    return link_.toServer ? link_.toServer(v) : v;
}

// Matches captions exactly and case-sensitively. Returns -1 when no row has the code.
int TUserDefConditions::indexOf(const QString& code) const
{
    for (int i = 0; i < list_->ItemCount(); ++i)
        if (list_->Caption(i) == code)
            return i;
    return -1;
}

void TUserDefConditions::Refresh()
{
    list_->Clear();
    // Each answer row holds code, name, shared flag and owner, which fill the four columns.
    const Variant answer = call("GetUserDEFOption", VarArrayOf({"1", utf8(link_.databaseId), utf8(link_.userId),
                                                                utf8(link_.programId)}));
    for (const Variant& row : countedRows(answer))
        list_->AddEntry(element(row, 0), {element(row, 1), element(row, 2), element(row, 3)});
}

bool TUserDefConditions::Save()
{
    // The existing [code, name] pairs let the dialog offer them for overwriting. An empty list is
    // sent as Unassigned.
    std::vector<Variant> pairs;
    for (int i = 0; i < list_->ItemCount(); ++i)
        pairs.push_back(VarArrayOf({utf8(list_->Caption(i)), utf8(list_->SubItems(i).value(0))}));
    const Variant chosen = link_.askDefinition(pairs.empty() ? Variant() : VarArrayOf(pairs), link_.permission);
    // A cancelled dialog gives a non-array, so nothing is saved.
    if (!chosen.isArray())
        return false;
    const QString code = element(chosen, 0), name = element(chosen, 1), shared = element(chosen, 2);
    const int existing = indexOf(code);
    if (existing >= 0 &&
        MessageDlg(QStringLiteral("此條件代號:[") + code + QStringLiteral("]已存在，是否覆蓋? "),
                   TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return false;
    const Variant rows = UserDefRows(link_.fields(), link_.components);
    const Variant answer = call("InsertUserDEFOption",
                                VarArrayOf({utf8(link_.databaseId), utf8(link_.userId), toServer(utf8(code)),
                                            toServer(utf8(name)), utf8(link_.programId), toServer(rows),
                                            utf8(shared)}));
    // A non-empty answer is an error message; an empty answer means the set was saved.
    if (!VarToStr(answer).empty()) {
        MessageDlg(qtext(answer), TMsgDlgType::mtError, mbOK);
        return false;
    }
    // A new code gets a row owned by this user. An existing row is updated only when this user
    // owns it.
    if (existing < 0)
        list_->AddEntry(code, {name, shared, link_.userId});
    else if (list_->SubItems(existing).value(2) == link_.userId)
        list_->SetSubItems(existing, {name, shared, link_.userId});
    return true;
}

bool TUserDefConditions::OpenSelected()
{
    const int index = list_->ItemIndex();
    if (index < 0)
        return false;
    const Variant answer = call("GetUserDEFOption",
                                VarArrayOf({"2", utf8(link_.databaseId), utf8(link_.userId), utf8(link_.programId),
                                            toServer(utf8(list_->Caption(index)))}));
    const std::vector<Variant> rows = countedRows(answer);
    // Unassigned is passed when there are no rows. The result tells whether anything was found.
    ApplyUserDefRows(link_.fields(), rows.empty() ? Variant() : VarArrayOf(rows));
    return !rows.empty();
}

bool TUserDefConditions::DeleteSelected()
{
    const int index = list_->ItemIndex();
    if (index < 0)
        return false;
    const QString owner = list_->SubItems(index).value(2);
    if (owner != link_.userId && link_.permission != kSuperUser) {
        MessageDlg(QStringLiteral("非此自定條件擁有者OR超級使用者，\r無法刪除此筆自訂資料!"), TMsgDlgType::mtError, mbOK);
        return false;
    }
    if (MessageDlg(QStringLiteral("確定要刪除此筆條件設定？"), TMsgDlgType::mtConfirmation, mbYes | mbNo) != mrYes)
        return false;
    // The row's owner, not the current user, is sent, so the super user can delete another user's
    // set.
    const Variant answer = call("DelUserDEFOption", VarArrayOf({utf8(link_.databaseId), utf8(owner),
                                                                toServer(utf8(list_->Caption(index))),
                                                                utf8(link_.programId)}));
    if (!VarToStr(answer).empty()) {
        MessageDlg(qtext(answer), TMsgDlgType::mtError, mbOK);
        return false;
    }
    list_->DeleteEntry(index);
    return true;
}

}  // namespace vyk
