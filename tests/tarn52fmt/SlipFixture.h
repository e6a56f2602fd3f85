#pragma once
// Helpers of the slip layout tests: rows for ClientDataSet1, and the texts each report page
// printed with where they stand.

#include <string>
#include <vector>

#include <QString>

#include "engine/PageContent.h"
#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"
#include "platform/DataPacket.h"
#include "platform/rpc/TClientDataSet.h"

inline void LoadRows(vyk::TClientDataSet& dataSet, const std::vector<std::string>& fields,
                     const std::vector<std::vector<std::string>>& rows)
{
    vyk::DataPacket packet;
    for (const std::string& f : fields)
        packet.fields.push_back({f, "string", 40, f});
    for (const auto& row : rows) {
        std::vector<vyk::Variant> values;
        for (const std::string& v : row)
            values.emplace_back(v);
        packet.rows.push_back(std::move(values));
    }
    dataSet.setData(packet.toVariant());
}

// A text as printed: report page (1-based), place relative to the report page's top-left.
struct PrintedText {
    int page;
    QRectF rect;
    QString text;
};

// Every text of the run; with the half-page style report page 2k-1 is the upper half of sheet
// k and 2k its lower half.
inline std::vector<PrintedText> PrintedTexts(TQuickRep& report)
{
    std::vector<PrintedText> out;
    TQRPrinter* store = report.printer();
    const bool half = report.pageStyle() == TQuickRep::HalfPage;
    for (int sheet = 1; sheet <= store->pageCount(); ++sheet) {
        const TPageContent* content = store->pageContent(sheet);
        const double middle = content->heightDots / 2;
        for (const TPageItem& item : content->items) {
            if (item.kind != TPageItem::Text)
                continue;
            const bool lower = half && item.rect.top() >= middle;
            const int page = half ? 2 * sheet - (lower ? 0 : 1) : sheet;
            out.push_back({page, item.rect.translated(0, lower ? -middle : 0), item.text});
        }
    }
    return out;
}

// Texts printed at a control's left edge (band-relative left + the 10 mm margin).
inline std::vector<PrintedText> TextsAtLeft(const std::vector<PrintedText>& texts, int controlLeft, int margin = 38)
{
    std::vector<PrintedText> out;
    for (const PrintedText& t : texts)
        if (qRound(t.rect.left()) == controlLeft + margin)
            out.push_back(t);
    return out;
}
