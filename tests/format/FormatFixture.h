#pragma once
// Helpers of the format-form tests: rows for ClientDataSet1 and the texts printed on each
// report page.

#include <map>
#include <string>
#include <vector>

#include <QStringList>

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

// Texts printed on each report page, in page order; with the half-page style report page
// 2k-1 is the upper half of sheet k and 2k the lower half.
inline std::vector<QStringList> PageTexts(TQuickRep& report)
{
    std::vector<QStringList> pages;
    TQRPrinter* store = report.printer();
    const bool half = report.pageStyle() == TQuickRep::HalfPage;
    for (int sheet = 1; sheet <= store->pageCount(); ++sheet) {
        const TPageContent* content = store->pageContent(sheet);
        const double middle = content->heightDots / 2;
        for (const TPageItem& item : content->items) {
            const bool lower = half && item.rect.top() >= middle;
            const std::size_t page = static_cast<std::size_t>(half ? 2 * sheet - (lower ? 1 : 2) : sheet - 1);
            if (pages.size() <= page)
                pages.resize(page + 1);
            if (item.kind == TPageItem::Text)
                pages[page] << item.text;
        }
    }
    return pages;
}
