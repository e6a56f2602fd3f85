/*
 * Places bands down a page and cuts a band's prepared items where the page ends. splitBand sends
 * each item to the part above the cut, to the continuation moved up for the next page, or to a
 * clipped copy. Word-wrapping texts that grow their band are broken between lines by laying them
 * out again with QTextLayout at the 96-dpi font size they print in.
 */
#include "engine/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <QFontMetricsF>
#include <QTextLayout>

double TPageSpace::place(double h)
{
    const double at = y_;
    // A negative height advances nothing, so y never moves up.
    y_ += std::max(0.0, h);
    return at;
}

int bandStretch(int designHeight, const std::vector<TPageItem>& items)
{
    double bottom = designHeight;
    for (const TPageItem& item : items)
        bottom = std::max(bottom, item.rect.bottom());
    // Example: a design height of 40 and an item ending at 52.3 give ceil(12.3) = 13; items that
    // all end above 40 give 0.
    return static_cast<int>(std::ceil(bottom - designHeight));
}

namespace {

// Where a word-wrapped text breaks when only `available` dots of it fit: the character
// position of the first line that does not fit (the text's length when all fit) and the
// height of the lines from there on. Lines are stacked as QPainter::drawText stacks them.
struct TextBreak {
    int position = 0;
    double restHeight = 0;
};

TextBreak breakText(const TPageItem& item, double available, bool mustPlace)
{
    QString text = item.text;
    // Explicit newlines become line separators, so they break lines inside the one paragraph being
    // laid out.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    const QFont font = fontAt96Dpi(item.font);
    const double leading = QFontMetricsF(font).leading();
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    TextBreak result{static_cast<int>(text.size()), 0};
    double y = 0, breakY = 0;
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(item.rect.width());
        // Each line starts one leading below the previous line's bottom, rounded up to a whole
        // dot.
        y = std::ceil(y + leading);
        const double bottom = y + line.height();
        // With mustPlace the first line counts as fitting however tall it is, so a page always
        // takes part of the text.
        const bool fits = bottom <= available || (mustPlace && lines == 0);
        // Only the first line that does not fit is recorded; later lines still advance y to the
        // text's full height.
        if (!fits && result.position == static_cast<int>(text.size())) {
            result.position = line.textStart();
            breakY = y;
        }
        y = bottom;
        ++lines;
    }
    layout.endLayout();
    if (result.position < static_cast<int>(text.size()))
        result.restHeight = std::ceil(y - breakY);
    return result;
}

// Moves the item so its top sits at top within the continuation, shifts its barcode modules by the
// same amount, and grows restHeight to the item's new bottom.
void addContinued(TBandSplit& split, TPageItem item, double top, double height)
{
    const double dy = top - item.rect.top();
    item.rect.translate(0, dy);
    if (item.graphic)
        for (QRectF& bar : item.graphic->bars)
            bar.translate(0, dy);
    item.rect.setHeight(height);
    split.restHeight = std::max(split.restHeight, item.rect.bottom());
    split.rest.push_back(std::move(item));
}

void clipItem(TBandSplit& split, TPageItem item, double cut)
{
    // Set even when the item is dropped for starting at or below the cut.
    split.clipped = true;
    if (item.rect.top() >= cut)
        return;
    item.rect.setBottom(cut);
    split.first.push_back(std::move(item));
}

void splitText(TBandSplit& split, TPageItem item, double cut, bool mustPlace)
{
    const TextBreak br = breakText(item, cut - item.rect.top(), mustPlace);
    // No line fits above the cut, so the whole text continues at the top of the continuation with
    // its full height.
    if (br.position == 0) {
        const double height = item.rect.height();
        addContinued(split, std::move(item), 0, height);
        return;
    }
    TPageItem rest = item;
    item.text.truncate(br.position);
    // Removes the whitespace the break leaves at the end of the printed part.
    while (!item.text.isEmpty() && item.text.back().isSpace())
        item.text.chop(1);
    item.rect.setBottom(cut);
    split.first.push_back(std::move(item));
    // When every line fitted, the printed part keeps all the text and nothing continues.
    if (br.position < rest.text.size()) {
        rest.text = rest.text.mid(br.position);
        addContinued(split, std::move(rest), 0, br.restHeight);
    }
}

}  // namespace

TBandSplit splitBand(std::vector<TPageItem> items, double cut, bool canContinue, bool mustPlace)
{
    TBandSplit split;
    // Case order matters: an item ending at or above the cut is kept even without canContinue, and
    // an item starting below the cut keeps its offset from the cut in the continuation.
    for (TPageItem& item : items) {
        if (item.rect.bottom() <= cut)
            split.first.push_back(std::move(item));
        else if (!canContinue)
            clipItem(split, std::move(item), cut);
        else if (item.rect.top() >= cut)
            addContinued(split, std::move(item), item.rect.top() - cut, item.rect.height());
        else if (item.stretches)
            splitText(split, std::move(item), cut, mustPlace);
        else
            clipItem(split, std::move(item), cut);
    }
    return split;
}
