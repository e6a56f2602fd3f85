/*
 * Turns the option controls named by a specification into value text and puts such text back into
 * them. specItems splits the specification into component and property pairs found on the form.
 * SchemeValueText reads each pair through valueLine and then appends the rules that move a date.
 * LoadSchemeValues splits the text with valueLines, which re-applies those saved rules to today,
 * and puts each line back through loadItem with the hooks around it. Panel lines and panel lists
 * are built from the kPart, kColumn and kItemEnd separators, and ListText and ListItems convert
 * between them.
 */
#include "schemes/SchemeValues.h"

#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/PropInfo.h"
#include "platform/vcl/StdCtrls.h"
#include "schemes/RelativeDateRule.h"
#include "services/LibStrs.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vyk {
namespace {

// kPart separates the parts of a panel line, kItemEnd ends each list item, and kColumn separates
// an item's caption from its sub-texts. Lines are ended by kLineEnd.
const QChar kPart(3);
const QChar kItemEnd(4);
const QChar kColumn(1);
const QString kLineEnd = QStringLiteral("\r\n");

// One item of the specification: a component and the name of its published property.
struct SpecItem {
    QObject* component = nullptr;
    QString name;
    QString property;
};

// Splits on ';' and keeps one SpecItem for every piece, even an invalid one, so item i always
// matches value line i. Example: "edtA.Text;rgB.ItemIndex;" gives two items, because the trailing
// ';' leaves rest empty and ends the loop. A piece with no dot or with an empty side keeps a null
// component.
QList<SpecItem> specItems(const SchemeFields& fields, const QString& specs)
{
    QList<SpecItem> items;
    QString rest = specs;
    while (!rest.isEmpty()) {
        const qsizetype end = rest.indexOf(QLatin1Char(';'));
        const QString item = end < 0 ? rest : rest.left(end);
        rest = end < 0 ? QString() : rest.mid(end + 1);
        SpecItem spec;
        const qsizetype dot = item.indexOf(QLatin1Char('.'));
        if (dot >= 0) {
            spec.name = item.left(dot).trimmed();
            spec.property = item.mid(dot + 1).trimmed();
        }
        // The lookup happens only when both sides are present and a form is set. Otherwise the
        // component stays null, and the item writes an empty line and is skipped on load.
        if (!spec.name.isEmpty() && !spec.property.isEmpty() && fields.form)
            spec.component = fields.form->FindComponent(spec.name);
        items.append(spec);
    }
    return items;
}

// Names are matched case-insensitively, so "EDTDATE" matches a listed "edtDate".
bool listed(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

std::string utf8(const QString& s) { return s.toStdString(); }
QString qtext(const std::string& s) { return QString::fromStdString(s); }

// Converts the rules and the component name to std::string for FindRelativeRule. Its result is
// empty when no rule names this component.
std::optional<RelativeDateRule> ruleOf(const QStringList& rules, const QString& component)
{
    std::vector<std::string> texts;
    for (const QString& rule : rules)
        texts.push_back(utf8(rule));
    return FindRelativeRule(texts, utf8(component));
}

// A shown date as "YYYYMMDD" moved by its shift.
QString storedDate(const SchemeFields& fields, const QString& shown, const RelativeShift& shift)
{
    return qtext(shift.apply(fields.dates.displayToDate(utf8(shown), true, "")));
}

// A stored "YYYYMMDD" as the company shows it.
QString shownDate(const SchemeFields& fields, const QString& stored)
{
    // TransDateIn reads the stored text, and DateToString formats it with the date kind and
    // separator from fields.dates.
    return qtext(DateToString(TransDateIn(utf8(stored)), fields.dates.kind(), fields.dates.separator()));
}

// Each row is the caption followed by its sub-items, which is the shape ListText expects.
QList<QStringList> panelItems(const TSelectPanel* panel)
{
    QList<QStringList> items;
    const TRukListView* list = panel->ListBox();
    for (int i = 0; i < list->ItemCount(); ++i)
        items.append(QStringList{list->Caption(i)} + list->SubItems(i));
    return items;
}

// A non-date field keeps its edit texts as typed: "10" and "20" give "10", kPart, "20". A date
// field is stored only through its rule, with the begin text moved by rule->begin and the end text
// moved by rule->end.
QString rangeLine(const SchemeFields& fields, const TSelectPanel* panel)
{
    const QString begin = panel->edBegin()->Text();
    const QString end = panel->edFinal()->Text();
    if (!listed(fields.dateFields, panel->Name()))
        return begin + kPart + end;
    const auto rule = ruleOf(fields.rules, panel->Name());
    if (!rule)  // a date field without a rule is saved empty
        return kPart;
    return storedDate(fields, begin, rule->begin) + kPart + storedDate(fields, end, rule->end);
}

// Puts the panel's Style property text first and the style's parts after it, which is the layout
// loadPanel reads back. A user-choice panel writes "True" with its two edits, or "False" with its
// list. An unknown style writes the style text alone.
QString panelLine(const SchemeFields& fields, const TSelectPanel* panel, const QString& style)
{
    switch (panel->Style()) {
    case TSelectPanel::sp_Range:
        return style + kPart + rangeLine(fields, panel);
    case TSelectPanel::sp_Discrete:
        return style + kPart + ListText(panelItems(panel));
    case TSelectPanel::sp_UserChoice:
        if (panel->UserChoice())
            return style + kPart + QStringLiteral("True") + kPart + panel->edBegin()->Text() + kPart +
                   panel->edFinal()->Text();
        return style + kPart + QStringLiteral("False") + kPart + ListText(panelItems(panel));
    }
    return style;
}

// A date field is saved only when it has a single-date rule, and any other date field gives an
// empty line. A month field goes through monthToYYYYMM. Any other string is stored unchanged.
QString stringLine(const SchemeFields& fields, const SpecItem& item, const QString& text)
{
    if (listed(fields.dateFields, item.name)) {
        const auto rule = ruleOf(fields.rules, item.name);
        return rule && !rule->range ? storedDate(fields, text, rule->begin) : QString();
    }
    if (listed(fields.monthFields, item.name))
        return qtext(fields.dates.monthToYYYYMM(utf8(text)));
    return text;
}

// With no component the line is empty. When the property is not found, a combo box still saves its
// ItemIndex as a number. A select panel passes its property text to panelLine as the style. Scalar
// kinds save their text, strings go through stringLine, and any other kind saves nothing.
QString valueLine(const SchemeFields& fields, const SpecItem& item)
{
    if (!item.component)
        return {};
    const QMetaProperty property = FindPublishedProperty(item.component, item.property);
    if (!property.isValid()) {
        const auto* combo = qobject_cast<const TComboBox*>(item.component);
        return combo ? QString::number(combo->ItemIndex()) : QString();
    }
    const QString text = GetPropertyText(item.component, property);
    if (const auto* panel = qobject_cast<const TSelectPanel*>(item.component))
        return panelLine(fields, panel, text);
    switch (PropertyKind(property)) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkSet:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkFloat:
        return text;
    case TTypeKind::tkString:
        return stringLine(fields, item, text);
    default:
        return {};
    }
}

// The rules worth keeping with the scheme: those that move a date.
QString ruleLines(const QStringList& rules)
{
    QString out;
    for (const QString& text : rules) {
        // Rules that do not parse are dropped. For a single-date rule only the begin shift counts,
        // so a moving end alone does not keep it.
        const auto rule = RelativeDateRule::parse(utf8(text));
        if (rule && (rule->begin.movesDate() || (rule->range && rule->end.movesDate())))
            out += qtext(rule->text()) + kLineEnd;
    }
    return out;
}

// A stored line with the relative sides of its rule taken from `today` instead.
QString reapplied(const QString& line, const RelativeDateRule& rule, const QString& today)
{
    auto moved = [&](const RelativeShift& s, const QString& stored) {
        return s.movesDate() ? qtext(s.apply(utf8(today))) : stored;
    };
    // For a single date, the whole line is the stored date.
    if (!rule.range)
        return moved(rule.begin, line);
    // A range line must be style, begin and end. A shorter line, or one with another style, is
    // returned unchanged.
    QStringList parts = line.split(kPart);
    if (parts.size() < 3 || parts[0] != QLatin1String("sp_Range"))
        return line;
    parts[1] = moved(rule.begin, parts[1]);
    parts[2] = moved(rule.end, parts[2]);
    return parts.join(kPart);
}

// Splits the value text into the lines of the items, applying the rules that follow them.
QStringList valueLines(const QList<SpecItem>& items, const SchemeFields& fields, const QString& valueText,
                       QDate today)
{
    // The saved text ends with CR LF, so the split gives the item lines, then the rule lines, then
    // a trailing empty string. With two items and one rule the parts are v1, v2, rule, "" and
    // rules becomes [rule, ""]. Short text is padded so that every item has a line.
    QStringList lines = valueText.split(kLineEnd);
    const QStringList rules = lines.mid(items.size());
    while (lines.size() < items.size())
        lines.append(QString());
    const QString day = today.toString(QStringLiteral("yyyyMMdd"));
    // Only date fields whose rule is among the saved rules are re-applied. fields.rules is not
    // consulted here.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!listed(fields.dateFields, items[i].name))
            continue;
        if (const auto rule = ruleOf(rules, items[i].name))
            lines[i] = reapplied(lines[i], *rule, day);
    }
    // Drops the rule lines so exactly items.size() entries remain, which LoadSchemeValues indexes
    // by item.
    return lines.mid(0, items.size());
}

void rebuildList(TSelectPanel* panel, const QString& text)
{
    panel->ListBox()->Clear();
    for (const QStringList& item : ListItems(text))
        panel->ListBox()->AddItem(item);
}

// An index past the end gives an empty part, so a short line reads as empty sides.
QString part(const QStringList& parts, int i) { return i < parts.size() ? parts[i] : QString(); }

// This is the inverse of panelLine. parts[0] always exists because a split gives at least one
// element. A discrete line with no list part throws, which makes LoadSchemeValues return false. An
// unknown style leaves the panel untouched.
void loadPanel(const SchemeFields& fields, TSelectPanel* panel, const QString& line)
{
    const QStringList parts = line.split(kPart);
    const QString style = parts[0];
    if (style == QLatin1String("sp_Range")) {
        if (listed(fields.dateFields, panel->Name())) {
            panel->SetEditMask(qtext(fields.dates.dateMask()));
            panel->edBegin()->SetText(shownDate(fields, part(parts, 1)));
            panel->edFinal()->SetText(shownDate(fields, part(parts, 2)));
        } else {
            panel->edBegin()->SetText(part(parts, 1));
            panel->edFinal()->SetText(part(parts, 2));
        }
    } else if (style == QLatin1String("sp_Discrete")) {
        if (parts.size() < 2)
            throw std::runtime_error("parse spSaveValue error");
        rebuildList(panel, parts[1]);
    } else if (style == QLatin1String("sp_UserChoice")) {
        // "True" is matched case-insensitively. Any other text selects the list form.
        const bool range = part(parts, 1).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
        panel->SetUserChoice(range);
        if (range) {
            panel->edBegin()->SetText(part(parts, 2));
            panel->edFinal()->SetText(part(parts, 3));
        } else {
            rebuildList(panel, part(parts, 2));
        }
    }
}

// The mask is set only when the component publishes EditMask. Other components are left as they
// are.
void setMask(QObject* component, const std::string& mask)
{
    const QMetaProperty property = FindPublishedProperty(component, QStringLiteral("EditMask"));
    if (property.isValid())
        SetPropertyText(component, property, qtext(mask));
}

// This is the inverse of stringLine: it sets the matching edit mask and then formats the text. A
// month line gets "01" appended so it reads as a full date: "202403" becomes "20240301" before
// MonthToString.
QString shownString(const SchemeFields& fields, const SpecItem& item, const QString& line)
{
    if (listed(fields.dateFields, item.name)) {
        setMask(item.component, fields.dates.dateMask());
        return shownDate(fields, line);
    }
    if (listed(fields.monthFields, item.name)) {
        setMask(item.component, fields.dates.monthMask());
        return qtext(MonthToString(TransDateIn(utf8(line + QStringLiteral("01"))), fields.dates.kind(),
                                   fields.dates.separator()));
    }
    return line;
}

// Stop ends the load loop early, leaving the remaining items untouched.
enum class Step { Next, Stop };

// A setter that refuses the text throws, and LoadSchemeValues then returns false. A property kind
// outside these cases returns Stop.
Step loadProperty(const SchemeFields& fields, const SpecItem& item, const QMetaProperty& property,
                  const QString& line)
{
    switch (PropertyKind(property)) {
    case TTypeKind::tkInteger:
    case TTypeKind::tkChar:
    case TTypeKind::tkSet:
    case TTypeKind::tkEnumeration:
    case TTypeKind::tkFloat:
        if (!SetPropertyText(item.component, property, line))
            throw std::runtime_error("invalid value for " + utf8(item.name));
        return Step::Next;
    case TTypeKind::tkString:
        if (!SetPropertyText(item.component, property, shownString(fields, item, line)))
            throw std::runtime_error("invalid value for " + utf8(item.name));
        return Step::Next;
    default:
        return Step::Stop;
    }
}

// The before-hook may rewrite line before anything is applied. A panel returns straight after
// loadPanel, so the after-hook does not run for it, and a Stop skips the after-hook too. When a
// combo has no such property, ItemIndex is set, with a blank line meaning -1 and non-numeric text
// giving toInt's 0.
Step loadItem(const SchemeFields& fields, const SpecItem& item, QString line, const SchemeHooks& hooks)
{
    if (hooks.beforeValue)
        hooks.beforeValue(item.component, line);
    const QMetaProperty property = FindPublishedProperty(item.component, item.property);
    if (auto* panel = qobject_cast<TSelectPanel*>(item.component); panel && property.isValid()) {
        loadPanel(fields, panel, line);
        return Step::Next;
    }
    if (property.isValid()) {
        if (loadProperty(fields, item, property, line) == Step::Stop)
            return Step::Stop;
    } else if (auto* combo = qobject_cast<TComboBox*>(item.component)) {
        combo->SetItemIndex(line.trimmed().isEmpty() ? -1 : line.toInt());
    }
    if (hooks.afterValue)
        hooks.afterValue(item.component, line);
    return Step::Next;
}

}  // namespace

// Example: " a, ,b" gives ["a", "b"].
QStringList SchemeFields::namesOf(const QString& commaList)
{
    QStringList names;
    for (const QString& name : commaList.split(QLatin1Char(',')))
        if (!name.trimmed().isEmpty())
            names.append(name.trimmed());
    return names;
}

// Each item gives one line even when it is empty, which keeps positions aligned with specItems
// when the text is loaded.
QString SchemeValueText(const SchemeFields& fields, const QString& specs)
{
    QString text;
    for (const SpecItem& item : specItems(fields, specs))
        text += valueLine(fields, item) + kLineEnd;
    return text + ruleLines(fields.rules);
}

// Any std::exception from parsing or setting becomes false, and controls set before that point
// keep their values. Items with a null component are skipped but still use up their line.
bool LoadSchemeValues(const SchemeFields& fields, const QString& specs, const QString& valueText,
                      const SchemeHooks& hooks, QDate today)
{
    try {
        const QList<SpecItem> items = specItems(fields, specs);
        const QStringList lines = valueLines(items, fields, valueText, today);
        for (qsizetype i = 0; i < items.size(); ++i) {
            if (items[i].component && loadItem(fields, items[i], lines[i], hooks) == Step::Stop)
                break;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool LoadSchemeValues(const SchemeFields& fields, const QString& specs, const QString& valueText,
                      const SchemeHooks& hooks)
{
    // Relative dates are taken from the current date.
    return LoadSchemeValues(fields, specs, valueText, hooks, QDate::currentDate());
}

// Example: [["A", "x"], ["B"]] gives A, kColumn, x, kItemEnd, B, kItemEnd.
QString ListText(const QList<QStringList>& items)
{
    QString text;
    for (const QStringList& item : items)
        text += item.join(kColumn) + kItemEnd;
    return text;
}

// The final kItemEnd leaves an empty last part, which is removed so no blank item appears. An
// empty text gives no items.
QList<QStringList> ListItems(const QString& text)
{
    QList<QStringList> items;
    QStringList parts = text.split(kItemEnd);
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    for (const QString& item : parts)
        items.append(item.split(kColumn));
    return items;
}

}  // namespace vyk
