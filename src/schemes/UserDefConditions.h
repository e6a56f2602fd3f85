#pragma once
// The user-defined condition sets of the traditional-Chinese edition's generic form: the list
// USERLV01 (code; name, shared flag, owner) and listing, saving, opening and deleting sets
// through the counter's named services. Only the owner or the super user (first permission
// token "000000") may delete a set; only the super user may share one.

#include "platform/Variant.h"
#include "schemes/SchemeValues.h"

#include <QString>
#include <QStringList>

#include <functional>

class TListView;

namespace vyk {

struct UserDefLink {
    QString databaseId, userId, programId;
    QString permission;  // the user's first permission token
    // CounterCall(Name, Params): the named service's answer.
    std::function<Variant(const QString& name, const Variant& params)> counterCall;
    // The form's ToServer: codes, names and rows travel in the server's code page.
    std::function<Variant(const Variant&)> toServer;
    std::function<SchemeFields()> fields;
    QStringList components;  // the form's option components, set by the report form
    // Asks for code, name and sharing (TfrmUserDefOpt): [code, name, "Y"/"N"], or Unassigned
    // when cancelled. Given the existing [code, name] rows and the permission token.
    std::function<Variant(const Variant& definitions, const QString& permission)> askDefinition;
};

class TUserDefConditions {
public:
    TUserDefConditions(TListView* list, UserDefLink link);

    // Lists the user's own and the shared sets.
    void Refresh();
    // USERF201: asks for the code and name and saves the option components under them.
    bool Save();
    // N1 or a double click: puts the chosen set back into the components.
    bool OpenSelected();
    // USERF202, N2: deletes the chosen set when the user may.
    bool DeleteSelected();

private:
    Variant call(const char* name, const Variant& params) const;
    Variant toServer(const Variant& v) const;
    int indexOf(const QString& code) const;

    TListView* list_;
    UserDefLink link_;
};

}  // namespace vyk
