#pragma once
// TSchemePanel: the condition-scheme panel of the generic option form. It lists the user's
// schemes of the program (provider "pvdConSave"), saves the option controls' values under a
// name, opens a scheme back into the controls, renames a scheme in place, deletes it and cycles
// the list's view styles. Scheme names and values travel to the server in the server's code page
// and are shown in the display's. The form keeps its controls; AttachSchemePanel finds them by
// their component names and wires their events, so the form attaches the panel with one call.

#include "platform/Variant.h"
#include "platform/vcl/Dialogs.h"
#include "schemes/SchemeValues.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QTreeWidgetItem;
class TComponent;
class TListView;
class TMenuItem;
class TToolButton;

namespace vyk {

class TClientDataSet;

// What the panel takes from its form.
struct SchemeFormLink {
    // The user and the program, read on every call: the form learns them when the host starts
    // it, after the panel is attached.
    std::function<QString()> userId;
    std::function<QString()> programId;
    // The form's application server (a Dispatch once connected; read on every call, since the
    // form connects after attaching the panel).
    std::function<Variant()> appServer;
    // The form's ToServer and ToDisplay; without them names and values pass unchanged.
    std::function<Variant(const Variant&)> toServer;
    std::function<Variant(const Variant&)> toDisplay;
    // The controls, date settings and relative rules the value text is read from.
    std::function<SchemeFields()> fields;
    SchemeHooks hooks;  // BeforeSchemeValue, AfterSchemeValue
    // Language text of section "TfrmBaseGene"; the default text when unset.
    std::function<QString(const QString& key, const QString& fallback)> langText;
    // The form's message box (AskUser); a plain message dialog when unset.
    std::function<int(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons)> ask;
    // Shown when a scheme cannot be opened (the message "R;200235").
    std::function<void()> loadFailed;
    // AfterSchemeOpened.
    std::function<bool()> afterOpened;
    // The day schemes are saved and opened on; today when unset.
    std::function<QDate()> today;
};

// The panel's controls.
struct SchemePanelParts {
    TListView* list = nullptr;          // lstCondition
    TClientDataSet* dataSet = nullptr;  // ClientDataSet1
    TToolButton* viewButton = nullptr;  // ToolButton1
    std::array<TMenuItem*, 4> viewItems{};  // N7..N10: large icons, small icons, list, details
};

class TSchemePanel : public QObject {
    Q_OBJECT

public:
    TSchemePanel(SchemePanelParts parts, SchemeFormLink link, QObject* parent = nullptr);

    // Reads the user's schemes again; False (and nothing changed) without an application
    // server. Server failures raise.
    bool RefreshSchemeList();
    // Saves the controls named by specs under the name; False on any failure.
    bool SaveScheme(const QString& specs, const QString& name, bool overwrite);
    // Puts a value text back into the controls; False when a value did not fit.
    bool LoadScheme(const QString& specs, const QString& valueText);

    // btnOpenClick: opens the selected scheme.
    void OpenSelected();
    // btnDeleteClick: deletes the selected scheme after the user confirms.
    void DeleteSelected();
    // lstConditionEdited: whether the entry may take the new name (the server renamed it).
    bool RenameEntry(int index, const QString& newName);
    // ToolButton1Click: the next of the four view styles.
    void NextViewStyle();
    // N7..N10: 0 large icons, 1 small icons, 2 list, 3 details.
    void SetViewStyle(int style);

private:
    Variant server() const;
    // A call on the application server; raises without one.
    Variant call(const char* method, std::vector<Variant> args) const;
    QString langText(const char* key, const char* fallback) const;
    QString toServer(const QString& text) const;
    QString toDisplay(const QString& text) const;
    QDate today() const;
    std::string userId() const;
    std::string programId() const;
    Variant key(const QString& name) const;
    QString selectedName() const;
    int ask(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) const;
    void showError(const QString& text) const;
    void addEntry(const QString& name, const QString& created);
    void itemEdited(QTreeWidgetItem* item, int column);

    SchemePanelParts parts_;
    SchemeFormLink link_;
    bool listing_ = false;  // entries are being added: not a rename
};

// Finds lstCondition, ClientDataSet1, ToolButton1, N7..N10, btnOpen, btnDelete and the pop-up
// items N2 (open) and N3 (delete) among the form's components and wires them to a new panel
// owned by the form. Null when the list view is missing.
TSchemePanel* AttachSchemePanel(TComponent* form, SchemeFormLink link);

}  // namespace vyk
