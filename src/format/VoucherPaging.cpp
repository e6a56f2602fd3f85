/*
 * Implements the voucher paging arithmetic: two static formulas that turn band heights into line
 * counts, a per-run count of records for each voucher key, and the header, detail and footer steps
 * that move the page and line counters.
 */
#include "format/VoucherPaging.h"

#include <algorithm>
#include <cmath>

namespace vyk {

int TVoucherPaging::LinesPerPage(int footerHeight, int detailHeight)
{
    if (footerHeight == 0 || detailHeight == 0)
        return 1;
    // Example: footer 60 and detail 20 give 60 / 20 + 1 = 4 lines per page.
    return footerHeight / detailHeight + 1;
}

// n lines take n × detail and leave max(0, footer - n × detail) of the block: together
// max(n × detail, footer).
int TVoucherPaging::LinesThatFit(double room, int footerHeight, int detailHeight)
{
    if (detailHeight <= 0 || footerHeight > room)
        return 1;
    // Example: room 100 with detail 30 gives floor(3.33) = 3 lines.
    return std::max(1, static_cast<int>(std::floor(room / detailHeight)));
}

void TVoucherPaging::StartRun(int linesPerPage)
{
    counts_.clear();
    lastCounted_.clear();
    linesPerPage_ = linesPerPage;
    key_.clear();
    page_ = pages_ = records_ = line_ = 0;
}

void TVoucherPaging::CountRecord(const std::string& groupValue)
{
    // Only a change from the record just counted opens an entry, so a key that comes back later
    // gets a second entry: A, A, B, A counts as (A,2), (B,1), (A,1).
    if (counts_.empty() || groupValue != lastCounted_)
        counts_.emplace_back(groupValue, 0);
    ++counts_.back().second;
    lastCounted_ = groupValue;
}

int TVoucherPaging::RecordsOf(const std::string& key) const
{
    auto it = std::find_if(counts_.begin(), counts_.end(), [&](const auto& c) { return c.first == key; });
    return it == counts_.end() ? 0 : it->second;
}

bool TVoucherPaging::EnterHeader(const std::string& groupValue)
{
    // page_ is 0 after StartRun, so the first header of a run always opens a voucher, even when
    // its group value equals the empty starting key.
    if (groupValue == key_ && page_ > 0) {
        ++page_;
        return false;
    }
    line_ = 0;
    page_ = 1;
    key_ = groupValue;
    records_ = RecordsOf(groupValue);
    const int per = std::max(1, linesPerPage_);
    // Ceiling division: 7 records at 3 per page give (7 + 2) / 3 = 3 pages.
    pages_ = (records_ + per - 1) / per;
    return true;
}

bool TVoucherPaging::AcceptDetail(int footerHeight)
{
    // A negative footer height means the footer block no longer fits; line_ is reset only by a new
    // voucher, so the voucher's first two lines still print.
    if (footerHeight >= 0 || line_ < 2) {
        ++line_;
        return true;
    }
    return false;
}

void TVoucherPaging::CloseFooter()
{
    // Example: 6 records reckoned as 2 pages, but stretched lines leave line_ at 5 on page 2, so
    // the voucher gets a third page.
    if (page_ == pages_ && records_ != line_)
        ++pages_;
}

}  // namespace vyk
