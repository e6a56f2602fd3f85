#pragma once
// TStringGrid: a grid of texts addressed as Cells[Col, Row], with fixed (title) rows and columns
// drawn in the button face colour, and a splitter that resizes the control beside it.

#include "platform/vcl/Control.h"

#include <QFrame>
#include <QTableWidget>

class TStringGrid : public TWidgetControl<QTableWidget> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(int ColCount READ ColCount WRITE SetColCount)
    Q_PROPERTY(int RowCount READ RowCount WRITE SetRowCount)
    Q_PROPERTY(int FixedCols READ FixedCols WRITE SetFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE SetFixedRows)
    Q_PROPERTY(int Col READ Col WRITE SetCol)
    Q_PROPERTY(int Row READ Row WRITE SetRow)
    Q_PROPERTY(int DefaultRowHeight READ DefaultRowHeight WRITE SetDefaultRowHeight)
    Q_PROPERTY(int DefaultColWidth READ DefaultColWidth WRITE SetDefaultColWidth)

public:
    TEvent<int /*ACol*/, int /*ARow*/, bool& /*CanSelect*/> OnSelectCell;
    TEvent<int /*ACol*/, int /*ARow*/, const QString& /*Value*/> OnSetEditText;

    explicit TStringGrid(TComponent* owner, QWidget* parent = nullptr);

    int ColCount() const { return columnCount(); }
    void SetColCount(int count);
    int RowCount() const { return rowCount(); }
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);
    int Col() const { return currentColumn(); }
    void SetCol(int col) { setCurrentCell(currentRow() < 0 ? fixedRows_ : currentRow(), col); }
    int Row() const { return currentRow(); }
    void SetRow(int row) { setCurrentCell(row, currentColumn() < 0 ? fixedCols_ : currentColumn()); }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    void SetDefaultRowHeight(int h);
    int DefaultColWidth() const { return defaultColWidth_; }
    void SetDefaultColWidth(int w);

    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);
    // A column's or row's texts from the top or left.
    QStringList Cols(int col) const;
    QStringList Rows(int row) const;

protected:
    // The cell item, created on first use; null outside the grid.
    QTableWidgetItem* cell(int col, int row);
    const QTableWidgetItem* cell(int col, int row) const;
    // Refreshes the look of every cell (fixed cells grey and not selectable).
    virtual void styleCell(int col, int row, QTableWidgetItem* item);
    void restyle();

private:
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultRowHeight_ = 24;
    int defaultColWidth_ = 64;
};

class TSplitter : public TWidgetControl<QFrame> {
    Q_OBJECT
    VCL_CONTROL_PROPERTIES
    Q_PROPERTY(int MinSize READ MinSize WRITE SetMinSize)

public:
    explicit TSplitter(TComponent* owner, QWidget* parent = nullptr);
    int MinSize() const { return minSize_; }
    void SetMinSize(int size) { minSize_ = size; }
    // The sibling that the splitter resizes: the one whose right edge touches its left edge
    // (a horizontal splitter, wider than high: whose bottom touches its top).
    QWidget* Beside() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool horizontal() const { return width() > height(); }

    int minSize_ = 30;
    int grabAt_ = 0;
};
