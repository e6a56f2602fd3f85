#include <gtest/gtest.h>

#include <QRegularExpression>

#include <string>
#include <vector>

#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"
#include "engine/demo/SampleSlips.h"

// The demo numbers the pages of the whole report, not those of each slip, and its pages must
// say so: a slip starting on report page 3 would otherwise read as the slip's third page.
TEST(SampleSlips, PageNumbersSayTheyCountTheWholeReport)
{
    TMemDataSet data = SampleSlipData(3);
    TQuickRep rep;
    BuildSlipReport(rep, data);
    ASSERT_TRUE(rep.generate()) << rep.lastError().toStdString();

    static const QRegularExpression pageNumber(QStringLiteral("第 \\d+ 页"));
    std::vector<std::string> numbers;
    for (int sheet = 1; sheet <= rep.printer()->pageCount(); ++sheet)
        for (const TPageItem& item : rep.printer()->pageContent(sheet)->items)
            if (pageNumber.match(item.text).hasMatch())
                numbers.push_back(item.text.toStdString());
    ASSERT_GT(numbers.size(), 3u);  // some slip runs over one page
    for (std::size_t page = 1; page <= numbers.size(); ++page)
        EXPECT_EQ(numbers[page - 1], "报表第 " + std::to_string(page) + " 页");
}
