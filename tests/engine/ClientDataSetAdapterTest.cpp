// Reports printed from client datasets through the engine's dataset interface.

#include "engine/Bands.h"
#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"
#include "engine/TextControls.h"
#include "engine/clientdata/ClientDataSetAdapter.h"
#include "platform/DataPacket.h"
#include "platform/Dispatch.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TField.h"
#include "platform/rpc/TSocketConnection.h"
#include "server/object/ServerObjects.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using vyk::Variant;

namespace {

// The texts of every sheet of the report, in drawing order.
std::vector<std::string> printedTexts(TQuickRep& rep)
{
    std::vector<std::string> texts;
    for (int sheet = 1; sheet <= rep.printer()->pageCount(); ++sheet)
        for (const TPageItem& item : rep.printer()->pageContent(sheet)->items)
            texts.push_back(item.text.toStdString());
    return texts;
}

void addDataText(TQRBand* band, const char* field, int left)
{
    auto* text = new TQRDBText(band);
    text->setGeometry(left, 0, 150, 18);
    text->setDataField(field);
}

}  // namespace

TEST(ClientDataSetAdapter, PrintsTheRowsAServerObjectFetchedThroughTheFieldHooks)
{
    QTemporaryDir folder;
    const std::string url = "sqlite:" + folder.path().toStdString();
    ASSERT_EQ(vyk::server::initDemo(url, 3, 3), 0);
    vyk::server::registerServerObjects({url, false, ""});
    vyk::DispatchPtr module = vyk::CreateOleObject("TARN52S.TARN52RDM");
    module->call("Connect", {vyk::VarArrayOf({"TARN52", "DS", vyk::server::kDemoCompany, "c", "MOCTJ"})});
    vyk::TSocketConnection connection;
    connection.setLocalServer(module);

    vyk::TClientDataSet ds;
    ds.setObjectName("ClientDataSet1");
    ds.setRemoteServer(&connection);
    ds.setProviderName("Provider1");
    ds.setCommandText("SELECT TJ002, TJ003, TJ004, TJ006 FROM $$MOCTJ ORDER BY TJ002, TJ003, TJ004");
    ds.Open();
    ds.FieldByName("TJ006").OnGetText = [](const vyk::TField& field, std::string& text, bool) {
        text = "qty " + field.AsString();
    };
    ASSERT_GT(ds.RecordCount(), 3);

    // One heading per voucher, then its lines, read from the dataset itself.
    std::vector<std::string> expected;
    std::string voucher;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const std::string key = ds.FieldByName("TJ002").AsString() + "-" + ds.FieldByName("TJ003").AsString();
        if (key != voucher) {
            voucher = key;
            expected.push_back(ds.FieldByName("TJ002").AsString());
            expected.push_back(ds.FieldByName("TJ003").AsString());
        }
        expected.push_back(ds.FieldByName("TJ004").AsString());
        expected.push_back(ds.FieldByName("TJ006").DisplayText());
    }
    ASSERT_LT(expected.size(), 3u * ds.RecordCount());  // some voucher has several lines

    TClientDataSetAdapter data(ds);
    TQuickRep rep;
    rep.setDataSet(&data);
    auto* heading = new TQRGroup(&rep);
    heading->setHeight(20);
    heading->setExpression("ClientDataSet1.TJ002 + '-' + ClientDataSet1.TJ003");
    addDataText(heading, "TJ002", 0);
    addDataText(heading, "TJ003", 200);
    auto* detail = new TQRBand(TQRBand::Detail, &rep);
    detail->setHeight(20);
    addDataText(detail, "TJ004", 0);
    addDataText(detail, "tj006", 200);
    ASSERT_TRUE(rep.generate()) << rep.lastError().toStdString();
    EXPECT_EQ(printedTexts(rep), expected);
}

TEST(ClientDataSetAdapter, KeepsTheCursorRulesAndReadsAClosedDatasetAsEmpty)
{
    vyk::DataPacket packet;
    packet.fields = {{"TJ003"}, {"TJ006", "float"}};
    packet.rows = {{"a", 1.5}, {"b", 2.0}, {"c", 3.25}};
    vyk::TClientDataSet ds;
    ds.setObjectName("ClientDataSet1");
    ds.setData(packet.toVariant());
    TClientDataSetAdapter data(ds);
    EXPECT_EQ(data.name(), "ClientDataSet1");
    EXPECT_EQ(data.fieldNames(), (std::vector<std::string>{"TJ003", "TJ006"}));
    EXPECT_TRUE(data.hasField("tj006"));
    EXPECT_THROW(data.fieldValue("TJ999"), std::out_of_range);

    // The engine prints a group footer on the last record and notices a step back by recNo.
    struct Step {
        void (TDataSetLike::*move)();
        int recNo;
        bool eof, bof;
        const char* text;
    };
    const Step steps[] = {
        {&TDataSetLike::first, 1, false, true, "a"},  {&TDataSetLike::next, 2, false, false, "b"},
        {&TDataSetLike::next, 3, false, false, "c"},  {&TDataSetLike::next, 3, true, false, "c"},
        {&TDataSetLike::prior, 2, false, false, "b"}, {&TDataSetLike::prior, 1, false, false, "a"},
        {&TDataSetLike::prior, 1, false, true, "a"},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++i);
        (data.*s.move)();
        EXPECT_EQ(data.recNo(), s.recNo);
        EXPECT_EQ(data.eof(), s.eof);
        EXPECT_EQ(data.bof(), s.bof);
        EXPECT_EQ(data.fieldText("TJ003"), s.text);
    }
    EXPECT_EQ(data.fieldValue("TJ006"), Variant(1.5));

    ds.Close();
    EXPECT_FALSE(data.isActive());
    data.first();
    data.next();
    EXPECT_TRUE(data.eof());
    EXPECT_TRUE(data.fieldValue("TJ003").isNull());
    EXPECT_EQ(data.fieldText("TJ003"), "");
    TQuickRep rep;
    rep.setDataSet(&data);
    rep.setPrintIfEmpty(false);
    addDataText(new TQRBand(TQRBand::Detail, &rep), "TJ003", 0);
    ASSERT_TRUE(rep.generate()) << rep.lastError().toStdString();
    EXPECT_EQ(rep.printer()->pageCount(), 0);
}
