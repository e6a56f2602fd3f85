#pragma once
// Page numbering within each voucher of a voucher format form, as plain arithmetic: the line
// count of each voucher, the detail lines that fit on one page, the page in voucher and the
// pages of the voucher, and the decisions the bands take from them. The form feeds it the
// group values and band heights it reads from its report and applies what it answers.

#include <string>
#include <utility>
#include <vector>

namespace vyk {

class TVoucherPaging {
public:
    // Detail lines per page: the footer block holds footer ÷ detail lines besides the one that
    // fills it, so footer ÷ detail + 1; 1 when either height is 0.
    static int LinesPerPage(int footerHeight, int detailHeight);
    // Detail lines the page has room for: room is the page area less the bands that open and
    // close it; the lines and what is left of the footer block must fit in it. At least 1.
    static int LinesThatFit(double room, int footerHeight, int detailHeight);

    // A new print run: no vouchers counted, no current voucher.
    void StartRun(int linesPerPage);
    // Counts the records of the run in order: each run of equal group values adds one entry.
    void CountRecord(const std::string& groupValue);
    // Records counted for a voucher key: the first entry of that key, 0 when there is none.
    int RecordsOf(const std::string& key) const;
    const std::vector<std::pair<std::string, int>>& LineCounts() const { return counts_; }

    // The header band prints for a record: a new group value starts a voucher on its page 1,
    // the same value goes on to the voucher's next page. True for a new voucher.
    bool EnterHeader(const std::string& groupValue);
    // The detail band is about to print with the footer block at footerHeight: the line prints
    // (and is counted) while the block has room or the voucher has printed fewer than two
    // lines; false asks the form to push the record to the next page.
    bool AcceptDetail(int footerHeight);
    // The footer closes a page: a voucher whose lines ran over its reckoned pages (stretched
    // lines) gets one more page.
    void CloseFooter();

    int LinesPerPage() const { return linesPerPage_; }
    int PageInVoucher() const { return page_; }
    int PagesInVoucher() const { return pages_; }
    int RecordsInVoucher() const { return records_; }
    int LineNumber() const { return line_; }
    bool IsLastPage() const { return page_ == pages_; }
    const std::string& CurrentKey() const { return key_; }

private:
    std::vector<std::pair<std::string, int>> counts_;
    std::string lastCounted_;
    int linesPerPage_ = 1;
    std::string key_;
    int page_ = 0;
    int pages_ = 0;
    int records_ = 0;
    int line_ = 0;
};

}  // namespace vyk
