#pragma once

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Bands.h"
#include "engine/MemDataSet.h"
#include "engine/TextControls.h"
#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"

// A Letter report without margins (1056 dots of page) over a dataset with a group column G
// and a text column NAME. Records of printed bands are logged per report page.
struct ReportFixture {
    TMemDataSet ds{"ClientDataSet1", {"G", "NAME"}};
    TQuickRep rep;
    // band hint -> for each print: (report page, record number)
    std::map<std::string, std::vector<std::pair<int, int>>> printed;

    ReportFixture()
    {
        rep.setDataSet(&ds);
        rep.page().setStored(TPageDescription::TopMargin, 0);
        rep.page().setStored(TPageDescription::BottomMargin, 0);
    }

    void addRecords(const std::vector<std::string>& groups)
    {
        for (std::size_t i = 0; i < groups.size(); ++i)
            ds.appendRow({groups[i], "line " + std::to_string(i + 1)});
    }

    void addRecord(const std::string& group, const QString& name)
    {
        ds.appendRow({group, name.toStdString()});
    }

    template <class Band = TQRBand>
    Band* addBand(int type, const char* hint, int height)
    {
        Band* b = nullptr;
        if constexpr (std::is_same_v<Band, TQRBand>)
            b = new TQRBand(type, &rep);
        else
            b = new Band(&rep);
        b->setBandType(type);
        b->setHint(hint);
        b->setHeight(height);
        b->afterPrint = [this](TQRBand* band, bool ok, int) {
            if (ok)
                printed[band->hint().toStdString()].push_back({rep.pageNumber(), ds.recNo()});
        };
        return b;
    }

    // Lines of the band on each report page, in page order.
    std::vector<int> perPage(const std::string& hint) const
    {
        std::vector<int> counts;
        auto it = printed.find(hint);
        if (it == printed.end())
            return counts;
        for (const auto& [page, rec] : it->second) {
            if (counts.size() < static_cast<std::size_t>(page))
                counts.resize(static_cast<std::size_t>(page), 0);
            ++counts[static_cast<std::size_t>(page - 1)];
        }
        return counts;
    }

    // A one-line label at the top of the band, to find where the band landed on a sheet.
    static void addMark(TQRBand* band, const QString& text)
    {
        auto* label = new TQRLabel(band);
        label->setGeometry(0, 0, 200, 10);
        label->setCaption(text);
    }

    // Top of the first item with this text on the sheet, -1 when there is none.
    double topOf(int sheet, const QString& text) const
    {
        if (const TPageContent* content = rep.printer()->pageContent(sheet))
            for (const TPageItem& item : content->items)
                if (item.text == text)
                    return item.rect.top();
        return -1;
    }

    std::vector<int> records(const std::string& hint) const
    {
        std::vector<int> recs;
        auto it = printed.find(hint);
        if (it != printed.end())
            for (const auto& pr : it->second)
                recs.push_back(pr.second);
        return recs;
    }

    std::vector<int> pages(const std::string& hint) const
    {
        std::vector<int> result;
        auto it = printed.find(hint);
        if (it != printed.end())
            for (const auto& pr : it->second)
                result.push_back(pr.first);
        return result;
    }
};
