#pragma once
// The slips' background drawings: the ruling and fixed texts of the two standard slip layouts,
// printed behind each report page. Positions are 96-dpi dots on the report page, derived from
// the page margins and the band heights of the layout, so the texts stand beside and above
// the data fields they name.

#include <vector>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>

#include "engine/PageContent.h"

struct TDrawnText {
    QString text;
    QRectF rect;
    int alignment = 0;  // Qt::Alignment flags
};

class TSlipDrawing : public TPageBackground {
public:
    TSlipDrawing(std::vector<TDrawnText> texts, std::vector<QLineF> lines, QFont font);

    // In reading order: the header texts, then the column headings.
    const std::vector<TDrawnText>& texts() const { return texts_; }
    const std::vector<QLineF>& lines() const { return lines_; }
    void draw(QPainter& painter, const QRectF& page) const override;

private:
    std::vector<TDrawnText> texts_;
    std::vector<QLineF> lines_;
    QFont font_;
};

// Where the drawing goes: the report page's left and top margins and the band heights.
struct TSlipFrame {
    double left = 0;
    double top = 0;
    int headerHeight = 0;
    int detailHeight = 0;
    int footerHeight = 0;  // the voucher footer's design height: the block the lines fill
    int lines = 0;         // detail lines a page holds; they may reach below the footer's block
};

// Returns against receipts (half-page slips) and against arrivals (full-page slips).
TSlipDrawing ReceiptSlipDrawing(const TSlipFrame& frame);
TSlipDrawing ArrivalSlipDrawing(const TSlipFrame& frame);
