/*
 * Resolves a dotted property path against a QObject and writes a text value at its end. applyPath
 * splits the path on dots, walks object-valued published properties for each plain segment, and
 * hands the last plain segment to setScalar. The first indexed segment ("Name_N") ends the walk
 * and goes to setIndexed, which sends tree widgets to setEntry (header captions, node text,
 * list-view sub-items) and other objects to setLine (one line of a string-list property). Each
 * helper returns an optional failure reason instead of raising; SetPropValueIncludeSub turns it
 * into a PropertyPathError and TrySetPropValueIncludeSub into false.
 */
#include "services/LangCommon.h"

#include "platform/vcl/Component.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/PropInfo.h"

#include <QComboBox>
#include <QObject>
#include <QRegularExpression>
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
    // The greedy "(.+)" splits at the last underscore: "My_Items_3" gives name "My_Items" and
    // index 3, and "Items_-1" gives index -1, which the callers later reject as negative.
    static const QRegularExpression indexed(QStringLiteral("^(.+)_(-?\\d+)$"));
    const QRegularExpressionMatch m = indexed.match(text.trimmed());
    if (!m.hasMatch())
        return {text.trimmed(), 0, false};
    bool ok = false;
    // toInt fails on a digit run too long for an int; the segment is then kept whole as an
    // unindexed name.
    const int index = m.captured(2).toInt(&ok);
    return ok ? Segment{m.captured(1), index, true} : Segment{text.trimmed(), 0, false};
}

bool sameName(const QString& a, const char* b)
{
    // Matching ignores case, so "caption", "CAPTION" and "Caption" all select the same branch.
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Writing a string list rebuilds a combo box's items; it keeps its selected entry.
bool writeProperty(QObject* object, const QMetaProperty& p, const QString& value)
{
    auto* combo = qobject_cast<QComboBox*>(object);
    // The selection is read before the write because the write may rebuild the items and lose it.
    const int keep = combo ? combo->currentIndex() : -1;
    const bool written = SetPropertyText(object, p, value);
    // The old row is restored only if it still exists: when the new list is shorter than the old
    // selected index, the combo keeps whatever the rebuild left.
    if (combo && keep >= 0 && keep < combo->count() && combo->currentIndex() != keep)
        combo->setCurrentIndex(keep);
    return written;
}

// The n-th node in display order (all levels), as tree-node and list-view indexes count.
QTreeWidgetItem* nthNode(QTreeWidget* tree, int n)
{
    // The iterator walks pre-order over all levels: with root A holding A1 and A2, then root B,
    // n=0 is A, n=2 is A2, n=3 is B; an n past the last node gives null.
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
    // An entry path must end exactly one segment after the index: "Items_2.Caption" works, while
    // "Items_2" alone and "Items_2.Font.Name" fail.
    if (rest.size() != 1)
        return QStringLiteral("an entry has no such property");
    if (sameName(seg.name, "Columns")) {
        // Negative indexes are already rejected in setIndexed, so only the upper bound is checked;
        // Caption is the only column property.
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
    // Sub-items exist only on the TListView subclass; on a plain tree widget "SubItems" falls
    // through to the failure.
    auto* listView = qobject_cast<TListView*>(tree);
    if (listView && sameName(property, "SubItems")) {
        listView->SetSubItems(seg.index, TextToStrings(value));
        return std::nullopt;
    }
    return QStringLiteral("an entry has no such property");
}

Failure setLine(QObject* object, const Segment& seg, const QString& value)
{
    const QMetaProperty p = FindPublishedProperty(object, seg.name);
    // The declared type must be exactly QStringList and writable; other list types are refused.
    if (!p.isValid() || p.metaType().id() != QMetaType::QStringList || !p.isWritable())
        return QStringLiteral("no string list of that name");
    if (seg.index < 0)
        return QStringLiteral("negative index");
    QStringList lines = p.read(object).toStringList();
    while (lines.size() <= seg.index)
        lines.append(QString());
    lines[seg.index] = value;
    // The whole list goes back as one text, so writeProperty's combo-selection restore also covers
    // this path.
    return writeProperty(object, p, StringsToText(lines)) ? Failure()
                                                          : QStringLiteral("the list refused the value");
}

Failure setIndexed(QObject* object, const Segment& seg, const QStringList& rest, const QString& value)
{
    // Which branch applies depends on the object's type, not the name: on an object that is not a
    // tree widget, "Columns_0" is looked up as a string-list property.
    if (!sameName(seg.name, "Items") && !sameName(seg.name, "Columns"))
        return QStringLiteral("only Items and Columns take an index");
    if (seg.index < 0)
        return QStringLiteral("negative index");
    if (auto* tree = qobject_cast<QTreeWidget*>(object))
        return setEntry(tree, seg, rest, value);
    // Lines are leaves: "Items_1.Caption" on a non-tree object fails here.
    if (!rest.isEmpty())
        return QStringLiteral("a line has no properties");
    return setLine(object, seg, value);
}

Failure setScalar(QObject* object, const QString& name, const QString& value)
{
    const QMetaProperty p = FindPublishedProperty(object, name);
    if (!p.isValid() || !p.isWritable())
        return QStringLiteral("no writable property of that name");
    return writeProperty(object, p, value) ? Failure()
                                           : QStringLiteral("the value does not fit the property's type");
}

Failure applyPath(QObject* object, const QString& path, const QString& value)
{
    if (!object)
        return QStringLiteral("no object");
    // A doubled dot ("Font..Name") or an empty path yields an empty segment and fails as "empty
    // segment".
    QStringList segments = path.split(QLatin1Char('.'));
    QObject* current = object;
    while (!segments.isEmpty()) {
        // takeFirst leaves the remaining segments in the list, which is exactly the remainder
        // setIndexed receives.
        const Segment seg = parseSegment(segments.takeFirst());
        if (seg.name.isEmpty())
            return QStringLiteral("empty segment");
        if (seg.indexed)
            return setIndexed(current, seg, segments, value);
        if (segments.isEmpty())
            return setScalar(current, seg.name, value);
        // A middle segment must name a property that holds an object: "Font.Name" reads the Font
        // object, then sets Name on it.
        current = PropertyObject(current, FindPublishedProperty(current, seg.name));
        if (!current)
            return QStringLiteral("no object property of that name");
    }
    return QStringLiteral("empty path");
}

}  // namespace

QList<QObject*> OwnedComponents(QObject* component)
{
    QList<QObject*> owned;
    // Components of the control layer report their owned list; any other QObject falls back to its
    // Qt children, and null gives an empty list.
    if (TComponent* c = TComponent::of(component)) {
        for (int i = 0; i < c->ComponentCount(); ++i)
            owned.append(c->Components(i));
        return owned;
    }
    return component ? component->children() : owned;
}

void SetPropValueIncludeSub(QObject* object, const QString& path, const QString& value)
{
    // The message carries the path and the reason, e.g. Cannot set "Foo": no writable property of
    // that name.
    if (const Failure failure = applyPath(object, path, value))
        throw PropertyPathError(QStringLiteral("Cannot set \"%1\": %2").arg(path, *failure).toStdString());
}

bool TrySetPropValueIncludeSub(QObject* object, const QString& path, const QString& value)
{
    // A path writes at most once, at its end, so a path that fails partway has changed nothing.
    return !applyPath(object, path, value).has_value();
}

}  // namespace vyk
