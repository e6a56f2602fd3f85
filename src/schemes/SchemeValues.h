#pragma once
// The value text of a saved condition scheme: the option controls named by a specification
// ("edtTJ002.Text;rgKind.ItemIndex;splTJ001.Style;") read into one line each, and put back from
// such lines. Date fields are stored as "YYYYMMDD" with their relative rules applied, year-month
// fields as "YYYYMM", range panels as their style and chr(3)-separated parts. The relative rules
// themselves follow the value lines, one rule a line: a reader walking the specification never
// reaches them, and opening the scheme applies them again to the day it is opened.

#include "options/DateEntry.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;
class TComponent;

namespace vyk {

// What the value text is read from and written to: the form owning the controls and its
// date settings.
struct SchemeFields {
    TComponent* form = nullptr;
    QStringList dateFields;   // DateFieldNames
    QStringList monthFields;  // MonthFieldNames
    DateEntry dates{1, "/"};
    QStringList rules;        // RelativeDateRules

    // The trimmed names of a comma list, empty names left out.
    static QStringList namesOf(const QString& commaList);
};

// Called around each value put back (the form's BeforeSchemeValue/AfterSchemeValue); the
// before-hook may change the line that is put back.
struct SchemeHooks {
    std::function<void(QObject* component, QString& line)> beforeValue;
    std::function<void(QObject* component, QString& line)> afterValue;
};

// One line per specification item, each ended by CR LF, then the relative rules. An invalid
// item or a missing component gives an empty line. Raises NumberConversionError for a rule
// whose numbers are not numbers.
QString SchemeValueText(const SchemeFields& fields, const QString& specs);

// Puts the lines back into the controls; relative dates are taken from `today`. False when a
// line cannot be put back (the controls before it keep their new values).
bool LoadSchemeValues(const SchemeFields& fields, const QString& specs, const QString& valueText,
                      const SchemeHooks& hooks, QDate today);
bool LoadSchemeValues(const SchemeFields& fields, const QString& specs, const QString& valueText,
                      const SchemeHooks& hooks);

// A range panel's list as text: per item its caption, chr(1) and each sub-text, then chr(4).
QString ListText(const QList<QStringList>& items);
// The items of such a text.
QList<QStringList> ListItems(const QString& text);

}  // namespace vyk
