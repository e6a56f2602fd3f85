#include "services/LangCommon.h"

#include "platform/vcl/Component.h"
#include "platform/vcl/ListView.h"

#include <QComboBox>
#include <QMetaEnum>
#include <QObject>
#include <QRegularExpression>
#include <QStringList>
#include <QTreeWidget>

#include <optional>

namespace vyk {

namespace {

// A path segment, with the index of "Items_3" split off.
struct Segment {
    QString name;
    int index = 0;
    bool indexed = false;
};

Segment parseSegment(const QString& text)
{
    static const QRegularExpression indexed(QStringLiteral("^(.+)_(-?\\d+)$"));
    const QRegularExpressionMatch m = indexed.match(text.trimmed());
    if (!m.hasMatch())
        return {text.trimmed(), 0, false};
    bool ok = false;
    const int index = m.captured(2).toInt(&ok);
    return ok ? Segment{m.captured(1), index, true} : Segment{text.trimmed(), 0, false};
}

bool sameName(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

struct Ident {
    const char* name;
    int value;
};

constexpr int kSystemColor = int(0x80000000u);

constexpr Ident kColors[] = {
    {"clBlack", 0x000000}, {"clMaroon", 0x000080}, {"clGreen", 0x008000}, {"clOlive", 0x008080},
    {"clNavy", 0x800000}, {"clPurple", 0x800080}, {"clTeal", 0x808000}, {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0}, {"clRed", 0x0000FF}, {"clLime", 0x00FF00}, {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000}, {"clFuchsia", 0xFF00FF}, {"clAqua", 0xFFFF00}, {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6}, {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0}, {"clNone", 0x1FFFFFFF}, {"clDefault", 0x20000000},
    {"clScrollBar", kSystemColor | 0}, {"clBackground", kSystemColor | 1},
    {"clActiveCaption", kSystemColor | 2}, {"clInactiveCaption", kSystemColor | 3},
    {"clMenu", kSystemColor | 4}, {"clWindow", kSystemColor | 5},
    {"clWindowFrame", kSystemColor | 6}, {"clMenuText", kSystemColor | 7},
    {"clWindowText", kSystemColor | 8}, {"clCaptionText", kSystemColor | 9},
    {"clActiveBorder", kSystemColor | 10}, {"clInactiveBorder", kSystemColor | 11},
    {"clAppWorkSpace", kSystemColor | 12}, {"clHighlight", kSystemColor | 13},
    {"clHighlightText", kSystemColor | 14}, {"clBtnFace", kSystemColor | 15},
    {"clBtnShadow", kSystemColor | 16}, {"clGrayText", kSystemColor | 17},
    {"clBtnText", kSystemColor | 18}, {"clInactiveCaptionText", kSystemColor | 19},
    {"clBtnHighlight", kSystemColor | 20}, {"cl3DDkShadow", kSystemColor | 21},
    {"cl3DLight", kSystemColor | 22}, {"clInfoText", kSystemColor | 23},
    {"clInfoBk", kSystemColor | 24},
};

constexpr Ident kCursors[] = {
    {"crDefault", 0}, {"crNone", -1}, {"crArrow", -2}, {"crCross", -3}, {"crIBeam", -4},
    {"crSize", -22}, {"crSizeNESW", -6}, {"crSizeNS", -7}, {"crSizeNWSE", -8},
    {"crSizeWE", -9}, {"crUpArrow", -10}, {"crHourGlass", -11}, {"crDrag", -12},
    {"crNoDrop", -13}, {"crHSplit", -14}, {"crVSplit", -15}, {"crMultiDrag", -16},
    {"crSQLWait", -17}, {"crNo", -18}, {"crAppStart", -19}, {"crHelp", -20},
    {"crHandPoint", -21}, {"crSizeAll", -22},
};

template <std::size_t N>
bool lookupIdent(const Ident (&table)[N], const QString& ident, int& value)
{
    for (const Ident& entry : table) {
        if (sameName(ident.trimmed(), entry.name)) {
            value = entry.value;
            return true;
        }
    }
    return false;
}

// Integers as the forms write them: decimal or "$" hexadecimal.
std::optional<int> parseInteger(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const qlonglong v = t.startsWith(QLatin1Char('$')) ? t.mid(1).toLongLong(&ok, 16) : t.toLongLong(&ok);
    if (!ok || v < INT_MIN || v > 0xFFFFFFFFLL)
        return std::nullopt;
    return int(v);
}

std::optional<int> parseNamedInteger(const QMetaProperty& p, const QString& value)
{
    const QString name = QString::fromLatin1(p.name());
    int ident = 0;
    if (name.endsWith(QLatin1String("Color"), Qt::CaseInsensitive) && IdentToColor(value, ident))
        return ident;
    if (name.endsWith(QLatin1String("Cursor"), Qt::CaseInsensitive) && IdentToCursor(value, ident))
        return ident;
    return parseInteger(value);
}

// Sets like "[fsBold, fsItalic]"; members are trimmed, an empty set is 0.
std::optional<int> parseSet(const QMetaEnum& e, const QString& value)
{
    QString t = value.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        t = t.mid(1, t.size() - 2);
    int bits = 0;
    for (const QString& member : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        bits |= e.keyToValue(member.trimmed().toLatin1().constData(), &ok);
        if (!ok)
            return std::nullopt;
    }
    return bits;
}

std::optional<int> parseEnum(const QMetaEnum& e, const QString& value)
{
    bool ok = false;
    const int v = e.keyToValue(value.trimmed().toLatin1().constData(), &ok);
    if (ok)
        return v;
    const std::optional<int> number = parseInteger(value);
    if (number && e.valueToKey(*number))
        return number;
    return std::nullopt;
}

// TStrings.Text: lines split at CR LF or LF, a final line break adds no empty line.
QStringList textToLines(const QString& text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}

std::optional<QVariant> convertValue(const QMetaProperty& p, const QString& value)
{
    if (p.isFlagType()) {
        const std::optional<int> bits = parseSet(p.enumerator(), value);
        return bits ? std::optional<QVariant>(*bits) : std::nullopt;
    }
    if (p.isEnumType()) {
        const std::optional<int> v = parseEnum(p.enumerator(), value);
        return v ? std::optional<QVariant>(*v) : std::nullopt;
    }
    switch (p.metaType().id()) {
    case QMetaType::QString:
        return QVariant(value);
    case QMetaType::QStringList:
        return QVariant(textToLines(value));
    case QMetaType::Bool: {
        const QString t = value.trimmed();
        if (sameName(t, "True") || sameName(t, "False"))
            return QVariant(sameName(t, "True"));
        return std::nullopt;
    }
    case QMetaType::Int: {
        const std::optional<int> v = parseNamedInteger(p, value);
        return v ? std::optional<QVariant>(*v) : std::nullopt;
    }
    case QMetaType::Double: {
        bool ok = false;
        const double d = value.trimmed().toDouble(&ok);
        return ok ? std::optional<QVariant>(d) : std::nullopt;
    }
    case QMetaType::QChar:
        return value.isEmpty() ? std::nullopt : std::optional<QVariant>(value.at(0));
    default:
        break;
    }
    QVariant v(value);
    if (p.metaType().flags() & QMetaType::PointerToQObject || !v.convert(p.metaType()))
        return std::nullopt;
    return v;
}

// Writing a string list rebuilds a combo box's items; it keeps its selected entry.
bool writeProperty(QObject* object, const QMetaProperty& p, const QVariant& value)
{
    auto* combo = qobject_cast<QComboBox*>(object);
    const int keep = combo ? combo->currentIndex() : -1;
    const bool written = p.write(object, value);
    if (combo && keep >= 0 && keep < combo->count() && combo->currentIndex() != keep)
        combo->setCurrentIndex(keep);
    return written;
}

// The n-th node in display order (all levels), as tree-node and list-view indexes count.
QTreeWidgetItem* nthNode(QTreeWidget* tree, int n)
{
    int seen = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if (seen++ == n)
            return *it;
    }
    return nullptr;
}

using Failure = std::optional<QString>;

Failure setEntry(QTreeWidget* tree, const Segment& seg, const QStringList& rest, const QString& value)
{
    if (rest.size() != 1)
        return QStringLiteral("an entry has no such property");
    if (sameName(seg.name, "Columns")) {
        if (seg.index >= tree->columnCount() || !sameName(rest.front().trimmed(), "Caption"))
            return QStringLiteral("no such column property");
        tree->headerItem()->setText(seg.index, value);
        return std::nullopt;
    }
    QTreeWidgetItem* node = nthNode(tree, seg.index);
    if (!node)
        return QStringLiteral("index out of range");
    const QString property = rest.front().trimmed();
    // Entries and nodes carry their caption (list views) or text (tree views) in column 0.
    if (sameName(property, "Caption") || sameName(property, "Text")) {
        node->setText(0, value);
        return std::nullopt;
    }
    auto* listView = qobject_cast<TListView*>(tree);
    if (listView && sameName(property, "SubItems")) {
        listView->SetSubItems(seg.index, textToLines(value));
        return std::nullopt;
    }
    return QStringLiteral("an entry has no such property");
}

Failure setLine(QObject* object, const Segment& seg, const QString& value)
{
    const QMetaProperty p = FindPropertyByName(object, seg.name);
    if (!p.isValid() || p.metaType().id() != QMetaType::QStringList || !p.isWritable())
        return QStringLiteral("no string list of that name");
    if (seg.index < 0)
        return QStringLiteral("negative index");
    QStringList lines = p.read(object).toStringList();
    while (lines.size() <= seg.index)
        lines.append(QString());
    lines[seg.index] = value;
    return writeProperty(object, p, lines) ? Failure() : QStringLiteral("the list refused the value");
}

Failure setIndexed(QObject* object, const Segment& seg, const QStringList& rest, const QString& value)
{
    if (!sameName(seg.name, "Items") && !sameName(seg.name, "Columns"))
        return QStringLiteral("only Items and Columns take an index");
    if (seg.index < 0)
        return QStringLiteral("negative index");
    if (auto* tree = qobject_cast<QTreeWidget*>(object))
        return setEntry(tree, seg, rest, value);
    if (!rest.isEmpty())
        return QStringLiteral("a line has no properties");
    return setLine(object, seg, value);
}

Failure setScalar(QObject* object, const QString& name, const QString& value)
{
    const QMetaProperty p = FindPropertyByName(object, name);
    if (!p.isValid() || !p.isWritable())
        return QStringLiteral("no writable property of that name");
    const std::optional<QVariant> converted = convertValue(p, value);
    if (!converted)
        return QStringLiteral("the value does not fit the property's type");
    return writeProperty(object, p, *converted) ? Failure() : QStringLiteral("the property refused the value");
}

QObject* subObject(QObject* object, const QString& name)
{
    const QMetaProperty p = FindPropertyByName(object, name);
    if (!p.isValid() || !(p.metaType().flags() & QMetaType::PointerToQObject))
        return nullptr;
    const QVariant v = p.read(object);
    return v.isValid() ? *static_cast<QObject* const*>(v.constData()) : nullptr;
}

Failure applyPath(QObject* object, const QString& path, const QString& value)
{
    if (!object)
        return QStringLiteral("no object");
    QStringList segments = path.split(QLatin1Char('.'));
    QObject* current = object;
    while (!segments.isEmpty()) {
        const Segment seg = parseSegment(segments.takeFirst());
        if (seg.name.isEmpty())
            return QStringLiteral("empty segment");
        if (seg.indexed)
            return setIndexed(current, seg, segments, value);
        if (segments.isEmpty())
            return setScalar(current, seg.name, value);
        current = subObject(current, seg.name);
        if (!current)
            return QStringLiteral("no object property of that name");
    }
    return QStringLiteral("empty path");
}

}  // namespace

QMetaProperty FindPropertyByName(const QObject* object, const QString& name)
{
    if (!object || name.isEmpty())
        return {};
    const QMetaObject* mo = object->metaObject();
    const int exact = mo->indexOfProperty(name.toLatin1().constData());
    if (exact >= 0)
        return mo->property(exact);
    for (int i = mo->propertyCount() - 1; i >= 0; --i) {
        const QMetaProperty p = mo->property(i);
        if (QString::fromLatin1(p.name()).compare(name, Qt::CaseInsensitive) == 0)
            return p;
    }
    return {};
}

QList<QObject*> OwnedComponents(QObject* component)
{
    QList<QObject*> owned;
    if (TComponent* c = TComponent::of(component)) {
        for (int i = 0; i < c->ComponentCount(); ++i)
            owned.append(c->Components(i));
        return owned;
    }
    return component ? component->children() : owned;
}

bool IdentToColor(const QString& ident, int& color)
{
    return lookupIdent(kColors, ident, color);
}

bool IdentToCursor(const QString& ident, int& cursor)
{
    return lookupIdent(kCursors, ident, cursor);
}

void SetPropValueIncludeSub(QObject* object, const QString& path, const QString& value)
{
    if (const Failure failure = applyPath(object, path, value))
        throw PropertyPathError(QStringLiteral("Cannot set \"%1\": %2").arg(path, *failure).toStdString());
}

bool TrySetPropValueIncludeSub(QObject* object, const QString& path, const QString& value)
{
    return !applyPath(object, path, value).has_value();
}

}  // namespace vyk
