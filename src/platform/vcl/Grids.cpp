/*
 * A string grid over QTableWidget keeps an item in every cell and colours the fixed rows and
 * columns. A splitter resizes the sibling that sits just before it. Grid setters clamp the counts
 * and call restyle, which creates missing items and restyles every cell. The grid's accessors take
 * the column before the row, while QTableWidget takes the row first. The splitter looks up its
 * sibling by edge position on each mouse move.
 */
#include "platform/vcl/Grids.h"

#include <QHeaderView>
#include <QMouseEvent>

TStringGrid::TStringGrid(TComponent* owner, QWidget* parent)
    : TWidgetControl<QTableWidget>(owner, parent, clWindow)
{
    PublishEvent(QStringLiteral("OnSelectCell"), OnSelectCell);
    PublishEvent(QStringLiteral("OnSetEditText"), OnSetEditText);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setColumnCount(5);
    setRowCount(5);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
    horizontalHeader()->setDefaultSectionSize(defaultColWidth_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    restyle();
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col) {
        bool canSelect = true;
        // Qt's row, column order is swapped to column, row for the handler.
        OnSelectCell(this, col, row, canSelect);
    });
}

void TStringGrid::SetColCount(int count)
{
    setColumnCount(qMax(1, count));
    restyle();
}

void TStringGrid::SetRowCount(int count)
{
    setRowCount(qMax(1, count));
    restyle();
}

void TStringGrid::SetFixedCols(int count)
{
    // Keeps at least one non-fixed column: with 5 columns, 7 becomes 4 and -1 becomes 0.
    fixedCols_ = qBound(0, count, ColCount() - 1);
    restyle();
}

void TStringGrid::SetFixedRows(int count)
{
    fixedRows_ = qBound(0, count, RowCount() - 1);
    restyle();
}

void TStringGrid::SetDefaultRowHeight(int h)
{
    defaultRowHeight_ = h;
    verticalHeader()->setDefaultSectionSize(h);
}

void TStringGrid::SetDefaultColWidth(int w)
{
    defaultColWidth_ = w;
    horizontalHeader()->setDefaultSectionSize(w);
}

QTableWidgetItem* TStringGrid::cell(int col, int row)
{
    // Out of range answers null, so SetCells ignores such cells; in range, a missing item is
    // created and styled at once.
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return nullptr;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row, col, it);
        styleCell(col, row, it);
    }
    return it;
}

const QTableWidgetItem* TStringGrid::cell(int col, int row) const
{
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount())
        return nullptr;
    // This overload never creates an item, so Cells answers an empty string for a cell never
    // written.
    return item(row, col);
}

QString TStringGrid::Cells(int col, int row) const
{
    const QTableWidgetItem* it = cell(col, row);
    return it ? it->text() : QString();
}

void TStringGrid::SetCells(int col, int row, const QString& text)
{
    if (QTableWidgetItem* it = cell(col, row))
        it->setText(text);
}

QStringList TStringGrid::Cols(int col) const
{
    QStringList texts;
    for (int r = 0; r < RowCount(); ++r)
        texts << Cells(col, r);
    return texts;
}

QStringList TStringGrid::Rows(int row) const
{
    QStringList texts;
    for (int c = 0; c < ColCount(); ++c)
        texts << Cells(c, row);
    return texts;
}

void TStringGrid::styleCell(int col, int row, QTableWidgetItem* item)
{
    const bool fixed = col < fixedCols_ || row < fixedRows_;
    // Fixed cells cannot be selected and get the button-face background; other cells have any
    // background removed. With one fixed row and one fixed column, (0, 3) and (2, 0) are fixed and
    // (1, 1) is not.
    item->setFlags(fixed ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (fixed)
        item->setBackground(ColorToQColor(clBtnFace));
    else
        item->setData(Qt::BackgroundRole, QVariant());
}

void TStringGrid::restyle()
{
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            cell(c, r);
    // The second pass also restyles items that already existed, so a new fixed count reaches every
    // cell.
    for (int r = 0; r < RowCount(); ++r)
        for (int c = 0; c < ColCount(); ++c)
            styleCell(c, r, item(r, c));
}

TSplitter::TSplitter(TComponent* owner, QWidget* parent) : TWidgetControl<QFrame>(owner, parent)
{
    resize(3, 100);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::SplitHCursor);
}

QWidget* TSplitter::Beside() const
{
    if (!parentWidget())
        return nullptr;
    for (QWidget* w : parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == this || w->isHidden())
            continue;
        // bottom() is y + height - 1, so a sibling at y 0 with height 100 matches a splitter at y
        // 100; the first match in child order is taken.
        if (horizontal() ? w->geometry().bottom() + 1 == y() : w->geometry().right() + 1 == x())
            return w;
    }
    return nullptr;
}

void TSplitter::mousePressEvent(QMouseEvent* event)
{
    grabAt_ = horizontal() ? int(event->position().y()) : int(event->position().x());
    setCursor(horizontal() ? Qt::SplitVCursor : Qt::SplitHCursor);
}

void TSplitter::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* beside = Beside();
    if (!beside || !(event->buttons() & Qt::LeftButton))
        return;
    // Positions are relative to the splitter. Example: with the sibling at x 0 and 120 wide, a
    // grab at 1 and the mouse at 6, the sibling becomes 125 wide, never below minSize_, and the
    // splitter moves to x 125.
    const int delta = (horizontal() ? int(event->position().y()) : int(event->position().x()))
                      - grabAt_;
    if (horizontal()) {
        const int h = qMax(minSize_, beside->height() + delta);
        beside->resize(beside->width(), h);
        move(x(), beside->geometry().bottom() + 1);
    } else {
        const int w = qMax(minSize_, beside->width() + delta);
        beside->resize(w, beside->height());
        move(beside->geometry().right() + 1, y());
    }
}
