#include <gtest/gtest.h>

#include "ReportFixture.h"

TEST(EventOrder, FollowsThePrintRunOnTheCallingThread)
{
    ReportFixture f;
    f.addRecords({"A", "A"});
    std::vector<std::string> log;
    auto hookBand = [&](TQRBand* band) {
        band->beforePrint = [&](TQRBand* b, bool&) { log.push_back("before " + b->hint().toStdString()); };
        band->afterPrint = [&](TQRBand* b, bool ok, int stretch) {
            log.push_back("after " + b->hint().toStdString() + (ok ? " printed " : " vetoed ")
                          + std::to_string(stretch));
        };
    };
    auto* title = new TQRBand(TQRBand::Title, &f.rep);
    title->setHint("title");
    auto* detail = new TQRBand(TQRBand::Detail, &f.rep);
    detail->setHint("detail");
    hookBand(title);
    hookBand(detail);
    auto* caption = new TQRLabel(title);
    caption->setCaption("Slip");
    caption->onPrint = [&](TQRPrintable*, QString& text) { log.push_back("print " + text.toStdString()); };
    auto* hidden = new TQRLabel(title);
    hidden->setEnabled(false);
    hidden->onPrint = [&](TQRPrintable*, QString&) { log.push_back("disabled control printed"); };
    auto* name = new TQRDBText(detail);
    name->setDataField("NAME");
    name->onPrint = [&](TQRPrintable*, QString& text) { log.push_back("print " + text.toStdString()); };

    f.rep.onBeforePrint = [&](TQuickRep*, bool&) { log.push_back("report before"); };
    f.rep.onStartPage = [&](TQuickRep* r) { log.push_back("start page " + std::to_string(r->pageNumber())); };
    f.rep.onPreview = [&](TQuickRep*, TQRPrinter* store) {
        log.push_back("preview " + std::to_string(store->pageCount()));
    };

    ASSERT_TRUE(f.rep.preview());
    const std::vector<std::string> expected = {
        "report before", "start page 1",
        "before title",  "print Slip",   "after title printed 0",
        "before detail", "print line 1", "after detail printed 0",
        "before detail", "print line 2", "after detail printed 0",
        "preview 1"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(f.rep.printer()->showingPreview());
}

TEST(EventOrder, BeforePrintCanCancelTheRun)
{
    ReportFixture f;
    f.addRecords({"A"});
    f.addBand(TQRBand::Detail, "detail", 20);
    bool previewed = false;
    f.rep.onBeforePrint = [](TQuickRep*, bool& go) { go = false; };
    f.rep.onPreview = [&](TQuickRep*, TQRPrinter*) { previewed = true; };
    EXPECT_FALSE(f.rep.preview());
    EXPECT_EQ(f.rep.lastError(), "Report cancelled");
    EXPECT_FALSE(previewed);
    EXPECT_TRUE(f.printed.empty());
}

TEST(EventOrder, UnknownFieldOrDataSetFailsTheRunWithItsName)
{
    struct Case {
        const char* dataSet;
        const char* field;
        const char* error;
    };
    const Case cases[] = {
        {"", "MISSING", "Field 'MISSING' not found in ClientDataSet1"},
        {"ClientDataSet9", "NAME", "txtName: no dataset 'ClientDataSet9'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        ReportFixture f;
        f.addRecords({"A"});
        auto* detail = f.addBand(TQRBand::Detail, "detail", 20);
        auto* text = new TQRDBText(detail);
        text->setObjectName("txtName");
        text->setDataSetName(c.dataSet);
        text->setDataField(c.field);
        EXPECT_FALSE(f.rep.generate());
        EXPECT_EQ(f.rep.lastError(), c.error);
        EXPECT_EQ(f.rep.printer()->pageCount(), 0);
    }
}
