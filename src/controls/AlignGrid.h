#pragma once
// TAlignGrid: a string grid whose cells each carry an alignment, a background and text colour, a
// font and a hint; columns and rows carry default alignments that cells without their own follow.

#include "platform/vcl/Grids.h"
#include "platform/vcl/StdCtrls.h"

class TAlignGrid : public TStringGrid {
    Q_OBJECT

public:
    explicit TAlignGrid(TComponent* owner, QWidget* parent = nullptr);

    // The cell's own alignment, else its row's, else its column's, else left.
    TAlignment CellAlignment(int col, int row) const;
    void SetCellAlignment(int col, int row, TAlignment alignment);
    void SetColAlignment(int col, TAlignment alignment);
    void SetRowAlignment(int row, TAlignment alignment);

    TColor CellColor(int col, int row) const;
    void SetCellColor(int col, int row, TColor color);
    TColor CellFontColor(int col, int row) const;
    void SetCellFontColor(int col, int row, TColor color);
    QFont CellFont(int col, int row) const;
    void SetCellFont(int col, int row, const QFont& font);
    QString CellHint(int col, int row) const;
    void SetCellHint(int col, int row, const QString& hint);

protected:
    void styleCell(int col, int row, QTableWidgetItem* item) override;

private:
    void applyAlignment(int col, int row);

    QHash<int, TAlignment> colAlign_;
    QHash<int, TAlignment> rowAlign_;
};
