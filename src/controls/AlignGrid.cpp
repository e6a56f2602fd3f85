/*
 * Extends a string grid with per-cell formatting kept on each QTableWidgetItem under custom data
 * roles, so the settings travel with the item. Default alignments for columns and rows live in two
 * hashes. CellAlignment resolves a cell's alignment when asked, and applyAlignment pushes the
 * result onto the item; styleCell reapplies colour and alignment whenever the base grid restyles a
 * cell. Setters that work on items do nothing for a cell that has no item.
 */
#include "controls/AlignGrid.h"

namespace {

// The offsets from Qt::UserRole keep these roles clear of Qt's own. A valid value under a role
// means the cell's own setting was made.
constexpr int kOwnAlignmentRole = Qt::UserRole + 10;
constexpr int kColorRole = Qt::UserRole + 11;
constexpr int kFontColorRole = Qt::UserRole + 12;

// taLeftJustify and any value not listed map to left, vertically centred.
Qt::Alignment qtAlignment(TAlignment a)
{
    switch (a) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TAlignment::taCenter:
        return Qt::AlignCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

} // namespace

TAlignGrid::TAlignGrid(TComponent* owner, QWidget* parent) : TStringGrid(owner, parent)
{
    restyle();
}

// A row default outranks a column default. If column 2 is set right and row 0 centre, cell (2,0)
// is centred unless its item has its own alignment.
TAlignment TAlignGrid::CellAlignment(int col, int row) const
{
    const QTableWidgetItem* it = cell(col, row);
    if (it && it->data(kOwnAlignmentRole).isValid())
        return TAlignment(it->data(kOwnAlignmentRole).toInt());
    if (rowAlign_.contains(row))
        return rowAlign_.value(row);
    return colAlign_.value(col, TAlignment::taLeftJustify);
}

void TAlignGrid::SetCellAlignment(int col, int row, TAlignment alignment)
{
    if (QTableWidgetItem* it = cell(col, row)) {
        it->setData(kOwnAlignmentRole, int(alignment));
        applyAlignment(col, row);
    }
}

// After storing the default, every row is reapplied so that existing items follow it; items with
// their own alignment keep it, because CellAlignment checks the item first.
void TAlignGrid::SetColAlignment(int col, TAlignment alignment)
{
    colAlign_.insert(col, alignment);
    for (int r = 0; r < RowCount(); ++r)
        applyAlignment(col, r);
}

void TAlignGrid::SetRowAlignment(int row, TAlignment alignment)
{
    rowAlign_.insert(row, alignment);
    for (int c = 0; c < ColCount(); ++c)
        applyAlignment(c, row);
}

void TAlignGrid::applyAlignment(int col, int row)
{
    if (QTableWidgetItem* it = cell(col, row))
        it->setTextAlignment(qtAlignment(CellAlignment(col, row)));
}

// Without its own colour, a fixed cell reports clBtnFace and any other cell reports the grid
// colour.
TColor TAlignGrid::CellColor(int col, int row) const
{
    const QTableWidgetItem* it = cell(col, row);
    if (it && it->data(kColorRole).isValid())
        return it->data(kColorRole).toInt();
    return col < FixedCols() || row < FixedRows() ? clBtnFace : Color();
}

void TAlignGrid::SetCellColor(int col, int row, TColor color)
{
    if (QTableWidgetItem* it = cell(col, row)) {
        it->setData(kColorRole, color);
        it->setBackground(ColorToQColor(color));
    }
}

// Without its own colour, a cell reports the grid font's colour.
TColor TAlignGrid::CellFontColor(int col, int row) const
{
    const QTableWidgetItem* it = cell(col, row);
    return it && it->data(kFontColorRole).isValid() ? it->data(kFontColorRole).toInt()
                                                    : Font()->Color();
}

void TAlignGrid::SetCellFontColor(int col, int row, TColor color)
{
    if (QTableWidgetItem* it = cell(col, row)) {
        it->setData(kFontColorRole, color);
        it->setForeground(ColorToQColor(color));
    }
}

// A cell without an item reports the widget's font.
QFont TAlignGrid::CellFont(int col, int row) const
{
    const QTableWidgetItem* it = cell(col, row);
    return it ? it->font() : font();
}

void TAlignGrid::SetCellFont(int col, int row, const QFont& f)
{
    if (QTableWidgetItem* it = cell(col, row))
        it->setFont(f);
}

QString TAlignGrid::CellHint(int col, int row) const
{
    const QTableWidgetItem* it = cell(col, row);
    return it ? it->toolTip() : QString();
}

void TAlignGrid::SetCellHint(int col, int row, const QString& hint)
{
    if (QTableWidgetItem* it = cell(col, row))
        it->setToolTip(hint);
}

void TAlignGrid::styleCell(int col, int row, QTableWidgetItem* item)
{
    // The base styling runs first so that the cell's own colour, laid on afterwards, is not
    // overwritten.
    TStringGrid::styleCell(col, row, item);
    // A cell's own colour outlives a change of the fixed rows and columns.
    if (item->data(kColorRole).isValid())
        item->setBackground(ColorToQColor(item->data(kColorRole).toInt()));
    item->setTextAlignment(qtAlignment(CellAlignment(col, row)));
}
