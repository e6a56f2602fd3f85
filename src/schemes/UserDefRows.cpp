/*
 * Reads the current value of each named option component on a form into a four-element row [name,
 * value, style, flag], and writes such rows back into the same components. rowOf and put test the
 * control kinds in the same order, and each reader has an inverse: storedText and shownText for
 * masked date and month fields, rangeText and putRange for range panels, listArray and putList for
 * list panels, gridText and putGrid for a grid's column 1. Both directions use the same
 * SchemeFields, which supply the form, the date and month field name lists and the date display
 * format. A row written by UserDefRows can therefore be read back by ApplyUserDefRows.
 */
#include "schemes/UserDefRows.h"

#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Grids.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LibStrs.h"

namespace vyk {
namespace {

// Joins a range's begin and end texts; putRange splits at the first occurrence, so "A~B" restores
// begin "A" and end "B".
const QString kRangeSeparator = QStringLiteral("~");

std::string utf8(const QString& s) { return s.toStdString(); }
QString qtext(const std::string& s) { return QString::fromStdString(s); }

// The match ignores case, so the field lists need not match a component's objectName letter for
// letter.
bool listed(const QStringList& names, const QString& name) { return names.contains(name, Qt::CaseInsensitive); }

// A masked text as stored: dates as "YYYYMMDD", year-months as "YYYYMM", others as typed.
QString storedText(const SchemeFields& fields, const QString& name, const QString& text)
{
    // Date fields are tested before month fields, so a name in both lists is treated as a date.
    if (listed(fields.dateFields, name))
        return qtext(fields.dates.displayToDate(utf8(text), true, ""));
    if (listed(fields.monthFields, name))
        return qtext(fields.dates.monthToYYYYMM(utf8(text)));
    return text;
}

QString shownText(const SchemeFields& fields, const QString& name, const QString& stored)
{
    if (listed(fields.dateFields, name))
        return qtext(DateToString(TransDateIn(utf8(stored)), fields.dates.kind(), fields.dates.separator()));
    // The inverse of storedText: a stored "YYYYMM" gets day "01" appended so it parses as a full
    // date before it is formatted as a month.
    if (listed(fields.monthFields, name))
        return qtext(MonthToString(TransDateIn(utf8(stored + QStringLiteral("01"))), fields.dates.kind(),
                                   fields.dates.separator()));
    return stored;
}

Variant listArray(const TSelectPanel* panel)
{
    const TRukListView* list = panel->ListBox();
    // An empty list yields an empty Variant rather than an empty array; putList clears the list
    // and then stops on a non-array, so an empty list round-trips as empty.
    if (list->ItemCount() == 0)
        return {};
    std::vector<Variant> items;
    for (int i = 0; i < list->ItemCount(); ++i) {
        // Each item becomes [caption, sub1, sub2, ...], so an item's length follows its own
        // sub-item count.
        std::vector<Variant> columns{utf8(list->Caption(i))};
        for (const QString& sub : list->SubItems(i))
            columns.emplace_back(utf8(sub));
        items.push_back(VarArrayOf(std::move(columns)));
    }
    return VarArrayOf(std::move(items));
}

QString rangeText(const SchemeFields& fields, const TSelectPanel* panel)
{
    return storedText(fields, panel->Name(), panel->edBegin()->Text()) + kRangeSeparator +
           storedText(fields, panel->Name(), panel->edFinal()->Text());
}

Variant row(const QString& name, const Variant& value, const char* style = "", const char* flag = "")
{
    return VarArrayOf({utf8(name), value, style, flag});
}

Variant panelRow(const SchemeFields& fields, const TSelectPanel* panel)
{
    const QString name = panel->Name();
    // The style decides the value's shape: a range text for sp_Range, a list array for
    // sp_Discrete, and for sp_UserChoice whichever the user picked, with flag "Y" for a range and
    // "N" for a list; putPanel reads the flag back.
    switch (panel->Style()) {
    case TSelectPanel::sp_Range:
        return row(name, utf8(rangeText(fields, panel)), "sp_Range");
    case TSelectPanel::sp_Discrete:
        return row(name, listArray(panel), "sp_Discrete");
    case TSelectPanel::sp_UserChoice:
        if (panel->UserChoice())
            return row(name, utf8(rangeText(fields, panel)), "sp_UserChoice", "Y");
        return row(name, listArray(panel), "sp_UserChoice", "N");
    }
    return row(name, "");
}

QString gridText(const TStringGrid* grid)
{
    QString text;
    // Starts at row 1 and reads only column 1. Each cell is followed by ';', so cells "a" and "b"
    // give "a;b;", and a grid with no such rows gives an empty text.
    for (int r = 1; r < grid->RowCount(); ++r)
        text += grid->Cells(1, r) + QLatin1Char(';');
    return text;
}

Variant rowOf(const SchemeFields& fields, QObject* c)
{
    const QString name = c->objectName();
    // The first matching kind wins. Masked edits are tested before plain edits so that their date
    // and month texts are converted.
    if (const auto* panel = qobject_cast<const TSelectPanel*>(c))
        return panelRow(fields, panel);
    if (const auto* masked = qobject_cast<const TMaskEdit*>(c))
        return row(name, utf8(storedText(fields, name, masked->Text())));
    if (const auto* edit = qobject_cast<const TEdit*>(c))
        return row(name, utf8(edit->Text()));
    if (const auto* group = qobject_cast<const TRadioGroup*>(c))
        return row(name, std::to_string(group->ItemIndex()));
    if (const auto* radio = qobject_cast<const TRadioButton*>(c))
        return row(name, radio->Checked() ? "Y" : "N");
    if (const auto* check = qobject_cast<const TCheckBox*>(c))
        return row(name, check->Checked() ? "Y" : "N");
    if (const auto* spin = qobject_cast<const TSpinEdit*>(c))
        return row(name, std::to_string(spin->value()));
    // Stores the index when an item is selected and the typed text otherwise; put treats any text
    // that parses as an integer as an index.
    if (const auto* combo = qobject_cast<const TComboBox*>(c))
        return row(name, combo->ItemIndex() < 0 ? utf8(combo->Text()) : std::to_string(combo->ItemIndex()));
    if (const auto* grid = qobject_cast<const TStringGrid*>(c))
        return row(name, utf8(gridText(grid)));
    // A control of any other kind still gets a row, with an empty value.
    return row(name, "");
}

void putList(TSelectPanel* panel, const Variant& items)
{
    // The list is cleared before the value is checked, so a non-array value leaves it empty.
    panel->ListBox()->Clear();
    if (!items.isArray())
        return;
    for (int i = items.array().lowBound(); i <= items.array().highBound(); ++i) {
        QStringList columns;
        const Variant& item = items[i];
        // An item may be an array of columns or a single value; a single value becomes a
        // one-column entry.
        if (item.isArray())
            for (int k = item.array().lowBound(); k <= item.array().highBound(); ++k)
                columns << qtext(VarToStr(item[k]));
        else
            columns << qtext(VarToStr(item));
        panel->ListBox()->AddItem(columns);
    }
}

void putRange(const SchemeFields& fields, TSelectPanel* panel, const QString& text)
{
    // "A~B" splits into "A" and "B". Without a separator, the whole text becomes the begin text
    // and the end is cleared.
    const qsizetype cut = text.indexOf(kRangeSeparator);
    panel->edBegin()->SetText(shownText(fields, panel->Name(), cut < 0 ? text : text.left(cut)));
    panel->edFinal()->SetText(shownText(fields, panel->Name(), cut < 0 ? QString() : text.mid(cut + 1)));
}

void putPanel(const SchemeFields& fields, TSelectPanel* panel, const Variant& value, const QString& flag)
{
    switch (panel->Style()) {
    case TSelectPanel::sp_Range:
        putRange(fields, panel, qtext(VarToStr(value)));
        break;
    case TSelectPanel::sp_Discrete:
        putList(panel, value);
        break;
    case TSelectPanel::sp_UserChoice:
        // Any flag other than "Y" selects the list, including the empty flag of a row with fewer
        // than four elements.
        panel->SetUserChoice(flag == QLatin1String("Y"));
        if (panel->UserChoice())
            putRange(fields, panel, qtext(VarToStr(value)));
        else
            putList(panel, value);
        break;
    }
}

void putGrid(TStringGrid* grid, const QString& text)
{
    // "a;b;" splits into "a", "b" and "", and the trailing empty entry is dropped; an empty text
    // leaves no cells.
    QStringList cells = text.split(QLatin1Char(';'));
    if (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    // The grid only grows; rows beyond the restored cells keep their current text.
    if (grid->RowCount() < cells.size() + 1)
        grid->SetRowCount(int(cells.size()) + 1);
    for (qsizetype r = 0; r < cells.size(); ++r)
        grid->SetCells(1, int(r) + 1, cells[r]);
}

void put(const SchemeFields& fields, QObject* c, const Variant& value, const QString& flag)
{
    // An array value carries no text; only the panel branch reads arrays.
    const QString text = value.isArray() ? QString() : qtext(VarToStr(value));
    if (auto* panel = qobject_cast<TSelectPanel*>(c))
        putPanel(fields, panel, value, flag);
    else if (auto* masked = qobject_cast<TMaskEdit*>(c))
        masked->SetText(shownText(fields, c->objectName(), text));
    else if (auto* edit = qobject_cast<TEdit*>(c))
        edit->SetText(text);
    else if (auto* group = qobject_cast<TRadioGroup*>(c))
        group->SetItemIndex(text.toInt());
    else if (auto* radio = qobject_cast<TRadioButton*>(c))
        radio->SetChecked(text == QLatin1String("Y"));
    else if (auto* check = qobject_cast<TCheckBox*>(c))
        check->SetChecked(text == QLatin1String("Y"));
    else if (auto* spin = qobject_cast<TSpinEdit*>(c))
        spin->setValue(text.toInt());
    else if (auto* combo = qobject_cast<TComboBox*>(c)) {
        // "2" selects item 2, while "abc" fails to parse and is set as the typed text.
        bool isIndex = false;
        const int index = text.toInt(&isIndex);
        if (isIndex)
            combo->SetItemIndex(index);
        else
            combo->SetText(text);
    } else if (auto* grid = qobject_cast<TStringGrid*>(c))
        putGrid(grid, text);
}

}  // namespace

Variant UserDefRows(const SchemeFields& fields, const QStringList& components)
{
    std::vector<Variant> rows;
    for (const QString& name : components) {
        // Names are trimmed before lookup. Unknown names are skipped, so there can be fewer rows
        // than names, and with no form the result is an empty array.
        QObject* c = fields.form ? fields.form->FindComponent(name.trimmed()) : nullptr;
        if (c)
            rows.push_back(rowOf(fields, c));
    }
    return VarArrayOf(std::move(rows));
}

void ApplyUserDefRows(const SchemeFields& fields, const Variant& rows)
{
    if (!rows.isArray() || !fields.form)
        return;
    for (int i = rows.array().lowBound(); i <= rows.array().highBound(); ++i) {
        const Variant& r = rows[i];
        // A row needs at least a name and a value. Indexes are relative to lowBound, so arrays
        // with any base work.
        if (!r.isArray() || r.array().highBound() - r.array().lowBound() < 1)
            continue;
        const int lo = r.array().lowBound();
        QObject* c = fields.form->FindComponent(qtext(VarToStr(r[lo])));
        // The flag comes from the fourth element only when the row has one; otherwise it is empty.
        const QString flag = r.array().highBound() >= lo + 3 ? qtext(VarToStr(r[lo + 3])) : QString();
        if (c)
            put(fields, c, r[lo + 1], flag);
    }
}

}  // namespace vyk
