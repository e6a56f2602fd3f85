/*
 * Keeps the list's entries rectangular. AddItem adds columns until there is one per value and
 * appends the entry. It then pads every entry's sub-texts to the same count before the owner's
 * hook and the optional column sizing run.
 */
#include "controls/RukListView.h"

#include "platform/LegacyText.h"

#include <QMouseEvent>

TRukListView::TRukListView(TComponent* owner, QWidget* parent) : TListView(owner, parent) {}

bool TRukListView::AddItem(const QStringList& values)
{
    if (values.isEmpty())
        return false;
    // ColumnCount() is read before each add, so the number is the new column's position: an empty
    // list given three values gets "Data", "Data2" and "Data3".
    while (ColumnCount() < values.size())
        AddColumn(ColumnCount() == 0 ? QStringLiteral("Data")
                                     : QStringLiteral("Data%1").arg(ColumnCount() + 1));
    AddEntry(values.first(), values.mid(1));
    padSubItems();
    if (afterAdd_)
        afterAdd_();
    if (autoSize_)
        AutoSizeColumns();
    return true;
}

void TRukListView::padSubItems()
{
    // Example: with entries holding one and three sub-texts, the first gets two empty texts
    // appended, so every column finds a text in every entry.
    qsizetype longest = 0;
    for (int i = 0; i < ItemCount(); ++i)
        longest = qMax(longest, SubItems(i).size());
    for (int i = 0; i < ItemCount(); ++i) {
        QStringList subs = SubItems(i);
        if (subs.size() == longest)
            continue;
        while (subs.size() < longest)
            subs << QString();
        SetSubItems(i, subs);
    }
}

void TRukListView::SetColumnsAutoSize(bool on)
{
    autoSize_ = on;
    if (on)
        AutoSizeColumns();
}

void TRukListView::AutoSizeColumns()
{
    const int w = fontMetrics().horizontalAdvance(QLatin1Char('W'));
    for (int c = 0; c < ColumnCount(); ++c) {
        // Lengths count as the legacy byte strings do: a Chinese character takes two.
        int longest = 0;
        for (int i = 0; i < ItemCount(); ++i) {
            const QString text = c == 0 ? Caption(i) : SubItems(i).value(c - 1);
            longest = qMax(longest, vyk::legacyByteLength(text.toStdString()));
        }
        // Example: a longest text of 6 legacy bytes with "W" 9 px wide gives a 54 px column.
        SetColumnWidth(c, longest * w + (c == 0 && Checkboxes() ? 24 : 0));
    }
}

void TRukListView::mousePressEvent(QMouseEvent* event)
{
    // SetFocus may leave the focus where it was; the press is then dropped, so no item gets
    // selected without the list holding the focus.
    if (event->button() == Qt::LeftButton && !hasFocus()) {
        SetFocus();
        if (!hasFocus())
            return;
    }
    TListView::mousePressEvent(event);
}
