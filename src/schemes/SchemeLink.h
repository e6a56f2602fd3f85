#pragma once
// What the scheme panel and the condition editor take from a generic option form, read from the
// form's own members. Templates, so that the form library can attach the panel without linking
// the dialogs: the generic form attaches its panel with
//     Schemes = vyk::AttachSchemePanel(this, vyk::SchemeLinkOf(*this));
// and the report option base asks for a scheme name with
//     vyk::EditScheme(DateFieldNames, vyk::EditorOwnerOf(*this), 1);
// The traditional-Chinese edition's form keeps user-defined condition sets instead:
//     vyk::UserDefLinkOf(*this, optionComponents), with askDefinition set to
//     vyk::AskUserDefinition where the dialogs are linked.

#include "options/DateEntry.h"
#include "schemes/SchemePanel.h"
#include "schemes/SchemeValues.h"
#include "schemes/UserDefConditions.h"

#include <QStringList>

namespace vyk {

// The form's option controls with its date and year-month fields, date format and rules.
template <class Form>
SchemeFields SchemeFieldsOf(Form& form)
{
    SchemeFields fields;
    fields.form = &form;
    fields.dateFields = SchemeFields::namesOf(form.DateFieldNames);
    fields.monthFields = SchemeFields::namesOf(form.MonthFieldNames);
    fields.dates = DateEntry(form.DateKind(), form.DateSeparator().toStdString());
    fields.rules = form.RelativeDateRules;
    return fields;
}

template <class Form>
SchemeFormLink SchemeLinkOf(Form& form)
{
    SchemeFormLink link;
    link.userId = [&form] { return form.UserId; };
    link.programId = [&form] { return form.ProgramId; };
    link.appServer = [&form] { return form.AppServer; };
    link.toServer = [&form](const Variant& v) { return form.ToServer(v); };
    link.toDisplay = [&form](const Variant& v) { return form.ToDisplay(v); };
    link.fields = [&form] { return SchemeFieldsOf(form); };
    link.hooks.beforeValue = [&form](QObject* c, QString& line) { form.BeforeSchemeValue(c, line); };
    link.hooks.afterValue = [&form](QObject* c, QString& line) { form.AfterSchemeValue(c, line); };
    link.langText = [&form](const QString& key, const QString& fallback) {
        return form.GetLangText(QStringLiteral("TfrmBaseGene"), key, fallback, true);
    };
    link.ask = [&form](const QString& text, TMsgDlgType type, TMsgDlgButtons buttons) {
        return form.AskUser(text, type, buttons);
    };
    link.loadFailed = [&form] { form.AskMessage(QStringLiteral("R"), QStringLiteral("200235")); };
    link.afterOpened = [&form] { return form.AfterSchemeOpened(); };
    return link;
}

// The user-defined condition sets of the form's option components, through its CounterCall.
template <class Form>
UserDefLink UserDefLinkOf(Form& form, const QStringList& components)
{
    UserDefLink link;
    link.databaseId = form.DatabaseId;
    link.userId = form.UserId;
    link.programId = form.ProgramId;
    link.permission = form.PermissionToken1;
    link.counterCall = [&form](const QString& name, const Variant& params) {
        Variant result;
        form.CounterCall(name, params, result);
        return result;
    };
    link.toServer = [&form](const Variant& v) { return form.ToServer(v); };
    link.fields = [&form] { return SchemeFieldsOf(form); };
    link.components = components;
    return link;
}

}  // namespace vyk
