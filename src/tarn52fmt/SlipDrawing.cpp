#include "tarn52fmt/SlipDrawing.h"

#include <algorithm>

#include <QPainter>
#include <QPen>

namespace {

constexpr int TextHeight = 14;

// What differs between the two slips' drawings: the page-number labels' places and the
// headings of the received quantity, the source document and its date.
struct SlipKind {
    int dateTop;
    int pageNoLeft, totalPageLeft;
    int seqLeft;
    QString received, source, sourceDate;
};

// The detail columns (left, width) as the detail band places its fields.
constexpr int SeqRight = 42;
constexpr int ItemLeft = 48, ItemWidth = 272;
constexpr int QtyLeft = 328, QtyWidth = 89;
constexpr int UnitLeft = 424, UnitWidth = 39;
constexpr int SourceLeft = 472, SourceWidth = 239;
constexpr int TableLeft = 2, TableRight = 715;
constexpr int HeadingRowHeight = 47;
// Sub-rows of the heading row, at the detail fields' spacing.
constexpr int SubRowTops[] = {2, 17, 31};

class Builder {
public:
    explicit Builder(const TSlipFrame& frame) : f_(frame) {}

    void text(const QString& s, double x, double y, double w, int align = Qt::AlignLeft | Qt::AlignVCenter)
    {
        texts_.push_back({s, QRectF(f_.left + x, f_.top + y, w, TextHeight), align});
    }
    void line(double x1, double y1, double x2, double y2)
    {
        lines_.push_back(QLineF(f_.left + x1, f_.top + y1, f_.left + x2, f_.top + y2));
    }
    TSlipDrawing finish()
    {
        return TSlipDrawing(std::move(texts_), std::move(lines_), QFont(QStringLiteral("宋体"), 9));
    }

private:
    const TSlipFrame& f_;
    std::vector<TDrawnText> texts_;
    std::vector<QLineF> lines_;
};

TSlipDrawing slipDrawing(const TSlipFrame& f, const SlipKind& k)
{
    Builder b(f);
    // Header: prepared date and page x / y on one line, supplier and return date below.
    b.text(QStringLiteral("制表日期"), 5, k.dateTop, 48);
    b.text(QStringLiteral(":"), 53, k.dateTop, 6);
    b.text(QStringLiteral("页次"), k.pageNoLeft - 40, k.dateTop, 26);
    // Spread from just before the page number to just before the total: the colon leads the
    // page number and the slash falls in the gap between the two.
    b.text(QStringLiteral(":    /"), k.pageNoLeft - 8, k.dateTop, k.totalPageLeft - k.pageNoLeft + 7,
           Qt::AlignJustify | Qt::TextJustificationForced | Qt::AlignVCenter);
    b.text(QStringLiteral("委外供应商"), 5, 69, 60);
    b.text(QStringLiteral(":"), 65, 69, 6);
    b.text(QStringLiteral("退料日期"), 5, 84, 48);
    b.text(QStringLiteral(":"), 53, 84, 6);

    // Column headings in the last 47 dots of the header, stacked as the detail fields are.
    const int head = f.headerHeight - HeadingRowHeight;
    b.text(QStringLiteral("序号"), k.seqLeft, head + SubRowTops[0], SeqRight - k.seqLeft);
    b.text(QStringLiteral("品号"), ItemLeft, head + SubRowTops[0], ItemWidth);
    b.text(QStringLiteral("品名"), ItemLeft, head + SubRowTops[1], ItemWidth);
    b.text(QStringLiteral("规格"), ItemLeft, head + SubRowTops[2], ItemWidth);
    b.text(k.received, QtyLeft, head + SubRowTops[0], QtyWidth, Qt::AlignRight | Qt::AlignVCenter);
    b.text(QStringLiteral("退回数量"), QtyLeft, head + SubRowTops[1], QtyWidth, Qt::AlignRight | Qt::AlignVCenter);
    b.text(QStringLiteral("单位"), UnitLeft, head + SubRowTops[0], UnitWidth);
    b.text(k.source, SourceLeft, head + SubRowTops[0], SourceWidth);
    b.text(k.sourceDate, SourceLeft, head + SubRowTops[1], SourceWidth);
    b.text(QStringLiteral("备注"), SourceLeft, head + SubRowTops[2], SourceWidth);

    // The table: a frame from the heading row to the end of the page's lines, a rule under the
    // headings, a light rule between lines, and the column separators.
    const int tableTop = head - 1;
    const int bodyTop = f.headerHeight;
    const int tableBottom = f.headerHeight + std::max(f.footerHeight, f.lines * f.detailHeight);
    b.line(TableLeft, tableTop, TableRight, tableTop);
    b.line(TableLeft, bodyTop, TableRight, bodyTop);
    for (int y = bodyTop + f.detailHeight; f.detailHeight > 0 && y + f.detailHeight <= tableBottom; y += f.detailHeight)
        b.line(TableLeft, y, TableRight, y);
    b.line(TableLeft, tableBottom, TableRight, tableBottom);
    for (const int x : {TableLeft, SeqRight + 2, QtyLeft - 4, UnitLeft - 4, SourceLeft - 4, TableRight})
        b.line(x, tableTop, x, tableBottom);
    return b.finish();
}

}  // namespace

TSlipDrawing::TSlipDrawing(std::vector<TDrawnText> texts, std::vector<QLineF> lines, QFont font)
    : texts_(std::move(texts)), lines_(std::move(lines)), font_(std::move(font))
{
}

void TSlipDrawing::draw(QPainter& painter, const QRectF& page) const
{
    painter.translate(page.topLeft());
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    painter.setFont(fontAt96Dpi(font_));
    for (const TDrawnText& t : texts_)
        painter.drawText(t.rect, t.alignment, t.text);
}

TSlipDrawing ReceiptSlipDrawing(const TSlipFrame& frame)
{
    return slipDrawing(frame, {53, 661, 689, 5, QStringLiteral("原进货量"), QStringLiteral("原委外进货单"),
                               QStringLiteral("原进货日")});
}

TSlipDrawing ArrivalSlipDrawing(const TSlipFrame& frame)
{
    return slipDrawing(frame, {52, 642, 684, 6, QStringLiteral("原到货量"), QStringLiteral("原委外到货单"),
                               QStringLiteral("原到货日")});
}
