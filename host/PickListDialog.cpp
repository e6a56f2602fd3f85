/*
 * The pick-list dialog routes keyboard input so the filter line can keep the focus while the list
 * still responds. Each row item stores its original position under kPositionRole, and filtering
 * only hides items, so the positions reported do not depend on the filter. pick and pickItem fill
 * chosen_ from those positions before accepting. One event filter watches both the filter line and
 * the list, and text changes in the filter drive applyFilter.
 */
#include "PickListDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vyhost {

namespace {

constexpr int kPositionRole = Qt::UserRole;

// Returns the index into the constructor's rows vector, which callers map back to their own rows.
std::size_t positionOf(const QTreeWidgetItem* item) { return item->data(0, kPositionRole).toULongLong(); }

bool isMovementKey(int key)
{
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown
           || key == Qt::Key_Home || key == Qt::Key_End;
}

}  // namespace

TPickListDialog::TPickListDialog(const QString& title, const std::vector<QStringList>& rows, bool multi,
                                 QWidget* parent)
    : QDialog(parent), filter_(new QLineEdit(this)), list_(new QTreeWidget(this)), multi_(multi)
{
    setWindowTitle(title);
    filter_->setPlaceholderText(tr("Type to filter"));
    filter_->setClearButtonEnabled(true);
    // The column count is the widest row, at least 1, so an empty rows list still gets one column;
    // rows of 2 and 4 cells give 4 columns.
    int columns = 1;
    for (const QStringList& row : rows)
        columns = std::max(columns, static_cast<int>(row.size()));
    list_->setColumnCount(columns);
    list_->setHeaderHidden(true);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* item = new QTreeWidgetItem(list_, rows[i]);
        item->setData(0, kPositionRole, static_cast<qulonglong>(i));
        if (multi_)
            item->setCheckState(0, Qt::Unchecked);
    }
    for (int c = 0; c < columns; ++c)
        list_->resizeColumnToContents(c);
    // With no rows, topLevelItem(0) is null and no row is current, so Enter then picks nothing and
    // the dialog stays open.
    list_->setCurrentItem(list_->topLevelItem(0));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPickListDialog::pick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(filter_, &QLineEdit::textChanged, this, &TPickListDialog::applyFilter);
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { pickItem(item); });
    filter_->installEventFilter(this);
    list_->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(filter_);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    resize(520, 360);
    filter_->setFocus();
}

std::vector<std::size_t> TPickListDialog::visibleRows() const
{
    std::vector<std::size_t> out;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        if (!item->isHidden())
            out.push_back(positionOf(item));
    }
    return out;
}

bool TPickListDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (isMovementKey(key->key()) && watched == filter_) {
        QApplication::sendEvent(list_, key);
        return true;
    }
    // Space is taken in both widgets in multiple choice, so a space cannot be typed into the
    // filter text then.
    if (key->key() == Qt::Key_Space && multi_) {
        toggleCurrent();
        return true;
    }
    // Enter is consumed here and routed to pick, so the dialog is accepted only after chosen_ is
    // filled.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        pick();
        return true;
    }
    // Typing in the list goes on in the filter.
    if (watched == list_ && !key->text().isEmpty() && key->text().at(0).isPrint()) {
        filter_->setFocus();
        QApplication::sendEvent(filter_, key);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TPickListDialog::applyFilter(const QString& text)
{
    QTreeWidgetItem* firstShown = nullptr;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        // An empty filter matches every row. Otherwise, a row shows when any of its cells contains
        // the text, so "ab" shows a row with cells "x" and "Cab".
        bool match = text.isEmpty();
        for (int c = 0; !match && c < item->columnCount(); ++c)
            match = item->text(c).contains(text, Qt::CaseInsensitive);
        item->setHidden(!match);
        if (match && !firstShown)
            firstShown = item;
    }
    QTreeWidgetItem* current = list_->currentItem();
    // The current row stays when it is still shown. Otherwise the first shown row becomes current,
    // or none when nothing matches.
    if (!current || current->isHidden())
        list_->setCurrentItem(firstShown);
}

void TPickListDialog::toggleCurrent()
{
    QTreeWidgetItem* item = list_->currentItem();
    if (!item || item->isHidden())
        return;
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TPickListDialog::pick()
{
    chosen_.clear();
    if (multi_) {
        // Ticked rows count even when the filter hides them now: the user ticked them.
        for (int i = 0; i < list_->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list_->topLevelItem(i);
            if (item->checkState(0) == Qt::Checked)
                chosen_.push_back(positionOf(item));
        }
    }
    // Single choice, or multiple choice with nothing ticked, falls back to the current row; a
    // hidden or missing current row leaves the dialog open.
    if (chosen_.empty()) {
        pickItem(list_->currentItem());
        return;
    }
    accept();
}

void TPickListDialog::pickItem(QTreeWidgetItem* item)
{
    if (!item || item->isHidden())
        return;
    chosen_ = {positionOf(item)};
    accept();
}

}  // namespace vyhost
