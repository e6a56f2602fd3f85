/*
 * Presents a tree widget as a flat list of top-level entries: column 0 shows the caption and each
 * later column shows one sub-text from a list stored on the item. showTexts copies the stored
 * sub-texts into the visible columns, so it runs after any change to columns or sub-texts;
 * sub-texts beyond the column count stay stored but unseen. Header clicks raise OnColumnClick and,
 * when enabled, sort through ColumnClicked.
 */
#include "platform/vcl/ListView.h"

#include <QHeaderView>

#include <algorithm>

namespace {

// Holds the full sub-text list on column 0, whatever the number of columns.
constexpr int kSubItemsRole = Qt::UserRole + 1;

} // namespace

TListView::TListView(TComponent* owner, QWidget* parent)
    : TWidgetControl<QTreeWidget>(owner, parent, clWindow)
{
    PublishEvent(QStringLiteral("OnChange"), OnChange);
    PublishEvent(QStringLiteral("OnChanging"), OnChanging);
    PublishEvent(QStringLiteral("OnSelectItem"), OnSelectItem);
    PublishEvent(QStringLiteral("OnColumnClick"), OnColumnClick);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setColumnCount(0);
    setHeaderLabels({});
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(1);
    // OnColumnClick fires before any sort, so its handler still sees the order from before the
    // click.
    connect(header(), &QHeaderView::sectionClicked, this, [this](int column) {
        OnColumnClick(this, column);
        if (sortByClick_)
            ColumnClicked(column);
    });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* now, QTreeWidgetItem*) {
                // A null current item gives index -1 and Selected false.
                OnSelectItem(this, indexOfTopLevelItem(now), now != nullptr);
            });
}

void TListView::SetViewStyle(TViewStyle style)
{
    viewStyle_ = style;
    // Leaving report style hides the header; returning to it keeps the header hidden if it was
    // hidden, and only SetShowColumnHeaders shows it again.
    setHeaderHidden(style != vsReport || isHeaderHidden());
}

void TListView::AddColumn(const QString& caption, int width)
{
    // Goes through SetColumnCaptions so that existing entries also fill the new column from their
    // stored sub-texts.
    QStringList captions = ColumnCaptions();
    captions << caption;
    SetColumnCaptions(captions);
    setColumnWidth(columnCount() - 1, width);
}

QStringList TListView::ColumnCaptions() const
{
    QStringList captions;
    for (int i = 0; i < columnCount(); ++i)
        captions << headerItem()->text(i);
    return captions;
}

void TListView::SetColumnCaptions(const QStringList& captions)
{
    setColumnCount(int(captions.size()));
    setHeaderLabels(captions);
    // Existing entries are shown again so that added columns pick up stored sub-texts; with 2
    // sub-texts and 4 columns, column 3 stays empty.
    for (int i = 0; i < ItemCount(); ++i)
        showTexts(entry(i));
}

int TListView::AddEntry(const QString& caption, const QStringList& subItems)
{
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, caption);
    item->setData(0, kSubItemsRole, subItems);
    if (checkboxes_)
        item->setCheckState(0, Qt::Unchecked);
    showTexts(item);
    return indexOfTopLevelItem(item);
}

void TListView::showTexts(QTreeWidgetItem* item) const
{
    // value answers an empty string past the end, so a missing sub-text blanks its column.
    const QStringList subs = item->data(0, kSubItemsRole).toStringList();
    for (int c = 1; c < columnCount(); ++c)
        item->setText(c, subs.value(c - 1));
}

QString TListView::Caption(int index) const
{
    const QTreeWidgetItem* item = entry(index);
    return item ? item->text(0) : QString();
}

void TListView::SetCaption(int index, const QString& caption)
{
    if (QTreeWidgetItem* item = entry(index))
        item->setText(0, caption);
}

QStringList TListView::SubItems(int index) const
{
    const QTreeWidgetItem* item = entry(index);
    return item ? item->data(0, kSubItemsRole).toStringList() : QStringList();
}

void TListView::SetSubItems(int index, const QStringList& subItems)
{
    if (QTreeWidgetItem* item = entry(index)) {
        item->setData(0, kSubItemsRole, subItems);
        showTexts(item);
    }
}

bool TListView::Selected(int index) const
{
    const QTreeWidgetItem* item = entry(index);
    return item && item->isSelected();
}

void TListView::SetSelected(int index, bool selected)
{
    if (QTreeWidgetItem* item = entry(index))
        item->setSelected(selected);
}

bool TListView::Checked(int index) const
{
    const QTreeWidgetItem* item = entry(index);
    return item && item->checkState(0) == Qt::Checked;
}

void TListView::SetChecked(int index, bool checked)
{
    if (QTreeWidgetItem* item = entry(index))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TListView::DeleteEntry(int index)
{
    // takeTopLevelItem answers null for an index out of range, and deleting null does nothing.
    delete takeTopLevelItem(index);
}

void TListView::DeleteSelected()
{
    // Walks from the end so that removing an entry does not shift the indexes still to be checked.
    for (int i = ItemCount() - 1; i >= 0; --i)
        if (entry(i)->isSelected())
            DeleteEntry(i);
}

void TListView::Clear()
{
    clear();
}

void TListView::SetMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection
                        : QAbstractItemView::SingleSelection);
}

void TListView::SetRowSelect(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setAllColumnsShowFocus(on);
}

void TListView::SetCheckboxes(bool on)
{
    checkboxes_ = on;
    for (int i = 0; i < ItemCount(); ++i) {
        if (on)
            entry(i)->setCheckState(0, Qt::Unchecked);
        else
            entry(i)->setData(0, Qt::CheckStateRole, QVariant());
    }
}

int TListView::ItemIndex() const
{
    return indexOfTopLevelItem(currentItem());
}

void TListView::SetItemIndex(int index)
{
    setCurrentItem(entry(index));
}

void TListView::SortBy(int column, bool ascending)
{
    sortColumn_ = column;
    sortAscending_ = ascending;
    auto keyOf = [column](const QTreeWidgetItem* item) {
        const QStringList subs = item->data(0, kSubItemsRole).toStringList();
        return column == 0 ? item->text(0) : subs.value(column - 1);
    };
    auto tieOf = [column](const QTreeWidgetItem* item) {
        const QStringList subs = item->data(0, kSubItemsRole).toStringList();
        return column == 0 ? subs.value(0) : item->text(0);
    };
    QList<QTreeWidgetItem*> items;
    // Entries are taken out and added back in sorted order, so the item objects and their stored
    // data are kept.
    while (topLevelItemCount() > 0)
        items << takeTopLevelItem(0);
    // The stable sort keeps entries with equal key and tie in their earlier order; sorting by
    // column 2, the key is each entry's second sub-text and ties go by caption.
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        int r = keyOf(a).compare(keyOf(b), Qt::CaseInsensitive);
        if (r == 0)
            r = tieOf(a).compare(tieOf(b), Qt::CaseInsensitive);
        return ascending ? r < 0 : r > 0;
    });
    addTopLevelItems(items);
}

void TListView::ColumnClicked(int column)
{
    // The first click on any column, including the first click of all while sortColumn_ is -1,
    // sorts ascending; a second click on the same column sorts descending.
    SortBy(column, column == sortColumn_ ? !sortAscending_ : true);
    // Only header clicks notify subclasses here; direct SortBy calls do not.
    entriesChanged();
}
