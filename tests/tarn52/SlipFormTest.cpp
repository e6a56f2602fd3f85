// The slip report's option form against the demo company: the vyhost host object and the real
// server objects run in-process on a fresh SQLite demo database. Message dialogs are answered and
// recorded; the format stage is the slip's own layouts, and their output is recorded instead of
// shown or printed.
#include "Installation.h"
#include "TestDatabases.h"

#include "controls/SelectPnl.h"
#include "format/VRBaseFmt.h"
#include "host/WorkCenterManager.h"
#include "platform/DataPacket.h"
#include "platform/Dispatch.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "report/ReportQuery.h"
#include "server/object/ServerObjects.h"
#include "tarn52/Tarn52OptF.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vyk;

namespace {

// The demo company's message templates of the outcomes checked here.
const QString kNoRows = QStringLiteral("没有符合条件的资料！");
const QString kReadFailed = QStringLiteral("读取资料失败");
const QString kKindMissing = QStringLiteral("单据性质不存在或不属于本作业！");
const QString kMustBeFilled = QStringLiteral("不可空白");

// One record per output call from the format stage: the mode passed to it and the dataset's row
// count, with -1 meaning not set.
struct Output {
    int mode = -1;
    int rows = -1;
};

class SlipFormTest : public ::testing::Test {
protected:
    // Each test gets its own fresh SQLite demo database, in-process server objects and a host on
    // company DEMO. Any failed ASSERT here ends the test before its body runs.
    void SetUp() override
    {
        std::string reason;
        url = test::freshDatabaseUrl(test::Backend::Sqlite, &reason);
        ASSERT_FALSE(url.empty()) << reason;
        ASSERT_EQ(server::initDemo(url, 12, 4), 0);
        server::registerServerObjects({url, false, ""});
        host = std::make_shared<vyhost::TWorkCenterManager>(
            [] { return CreateOleObject("VykHost.Services"); }, [](const std::string&) {});
        host->SetCompany("DEMO");
        // Records each dialog's text and answers with `answer`, which defaults to mrOk.
        SetMessageResponder([this](const TMessageRequest& r) {
            dialogs << r.text;
            return answer;
        });
        // The first hook stands in for showing or printing. The second stands in for writing a
        // picture and records the file, kind and resolution as one string that the picture test
        // compares.
        SetFormatOutputs({[this](TfrmVRBaseFmt& format, int mode) {
                              outputs.push_back({mode, format.ClientDataSet1->RecordCount()});
                              return true;
                          },
                          [this](TfrmVRBaseFmt& format, const QString& file, int kind) {
                              pictures << file + QStringLiteral(" kind ") + QString::number(kind) + QStringLiteral(" dpi ")
                                              + QString::number(format.PictureResolution());
                              return true;
                          }});
    }
    // The form is destroyed first, and then the hooks that capture this fixture are cleared, so a
    // later test never calls into a dead fixture.
    void TearDown() override
    {
        form.reset();
        SetFormatOutputs({});
        SetMessageResponder({});
    }

    // Replaces any earlier form. The Init result is stored rather than asserted, so each test
    // decides how to check it.
    TfrmTarn52* open(const std::string& user = "DS")
    {
        form.reset(CreateForm<TfrmTarn52>());
        form->HostObject = Variant(DispatchPtr(host));
        form->SetModuleFileName(std::string("/opt/vyk/Tarn52C.so"));
        initResult = form->Init(VarArrayOf({user, "DEMO", "ctx1", 0, "options"}));
        return form.get();
    }
    // Returns in the demo company, counted directly.
    int returnsWhere(const std::string& condition)
    {
        DispatchPtr rdm = CreateOleObject("TARN52S.TARN52RDM");
        rdm->call("Connect", {VarArrayOf({"TARN52", "DS", "DEMO", "ctx1", "MOCTJ"})});
        const Variant packet =
            rdm->call("AS_GetRecords", {"pvdTemp", "SELECT COUNT(*) AS N FROM $$MOCTJ WHERE " + condition, Variant()});
        return DataPacket::fromVariant(packet).rows.at(0).at(0).toInt();
    }
    // Matches substrings because the dialogs fill the templates with more text.
    bool dialogShown(const QString& part) const
    {
        for (const QString& text : dialogs)
            if (text.contains(part))
                return true;
        return false;
    }
    // Enter, set text, then exit, in the order a user would, because the exit handler does the
    // check and the loading.
    void typeReceiptKind(const QString& type)
    {
        form->edtTJ002Enter(form->edtTJ002);
        form->edtTJ002->SetText(type);
        form->edtTJ002Exit(form->edtTJ002);
    }

    TestInstallation installation;
    std::string url;
    std::shared_ptr<vyhost::TWorkCenterManager> host;
    std::unique_ptr<TfrmTarn52> form;
    bool initResult = false;
    QStringList dialogs;
    int answer = mrOk;
    std::vector<Output> outputs;
    QStringList pictures;
};

}  // namespace

// DS may design, delete layouts and print, with no row condition. U003 may only print and gets an
// IN condition as the first PowerData element. For both users the table, option count, company
// data, version and receipt layout class are the same.
TEST_F(SlipFormTest, InitConnectsWithTheUsersPermissionsAndTheCompany)
{
    struct Case {
        const char* user;
        bool design, deleteLayouts, print;
        const char* rowCondition;
    };
    const Case cases[] = {
        {"DS", true, true, true, ""},
        {"U003", false, false, true, "MOCTJ.TJ001 IN ('S0001','S0002')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        open(c.user);
        ASSERT_TRUE(initResult) << dialogs.join('\n').toStdString();
        EXPECT_EQ(form->btnDesign->Enabled(), c.design);
        EXPECT_EQ(form->btnDelFormStype->Enabled(), c.deleteLayouts);
        EXPECT_EQ(form->btnOk->Enabled(), c.print);
        EXPECT_EQ(form->btnPreview->Enabled(), c.print);
        EXPECT_EQ(report::ElementText(form->Query().PowerData, 0), c.rowCondition);
        EXPECT_EQ(form->Query().MainTable, "MOCTJ");
        EXPECT_EQ(form->OptionCount, 6);
        ASSERT_GT(form->CompanyInfo.size(), 1);
        EXPECT_EQ(form->CompanyInfo[1], QStringLiteral("华东精密机械股份有限公司"));
        EXPECT_EQ(form->GetVersion(), "890901-1.4.1.0");
        EXPECT_EQ(form->FormatClass, QString::fromLatin1(TfrmTarn52::ReceiptFormatClass));
    }
}

// Switching the source with cbo1 empties the other source's kind and caption, swaps which fields
// are enabled and changes FormatClass. Index 1 is arrivals and index 0 is receipts.
TEST_F(SlipFormTest, SourceSwitchEmptiesTheOtherTypeAndChoosesTheLayoutClass)
{
    open();
    ASSERT_TRUE(initResult);
    typeReceiptKind(QStringLiteral("5901"));
    ASSERT_EQ(form->txtTJ002->Caption(), QStringLiteral("委外进货单"));

    form->cbo1->SetItemIndex(1);
    form->cbo1Change(form->cbo1);
    EXPECT_EQ(form->edtTJ002->Text(), QString());
    EXPECT_EQ(form->txtTJ002->Caption(), QString());
    EXPECT_FALSE(form->edtTJ002->Enabled());
    EXPECT_FALSE(form->splTJ003->Enabled());
    EXPECT_TRUE(form->edTJ002C->Enabled());
    EXPECT_TRUE(form->splTJ003C->Enabled());
    EXPECT_EQ(form->FormatClass, QString::fromLatin1(TfrmTarn52::ArrivalFormatClass));

    form->edTJ002CEnter(form->edTJ002C);
    form->edTJ002C->SetText(QStringLiteral("5D01"));
    form->edTJ002CExit(form->edTJ002C);
    EXPECT_EQ(form->lblTJ002C1->Caption(), QStringLiteral("委外到货单"));
    form->cbo1->SetItemIndex(0);
    form->cbo1Change(form->cbo1);
    EXPECT_EQ(form->edTJ002C->Text(), QString());
    EXPECT_EQ(form->lblTJ002C1->Caption(), QString());
    EXPECT_TRUE(form->edtTJ002->Enabled());
    EXPECT_FALSE(form->edTJ002C->Enabled());
    EXPECT_EQ(form->FormatClass, QString::fromLatin1(TfrmTarn52::ReceiptFormatClass));
}

// 5D01 is rejected in the receipt field, which sets ValidationFailed, shows the template and
// empties the text. A valid D201 shows no dialog and loads the caption, KindClass and the default
// footer and sign-off lines.
TEST_F(SlipFormTest, DocumentTypeCheckLoadsTheKindsFooterAndSignOff)
{
    open();
    ASSERT_TRUE(initResult);
    typeReceiptKind(QStringLiteral("5D01"));  // an arrival kind is no receipt kind
    EXPECT_TRUE(form->ValidationFailed);
    EXPECT_TRUE(dialogShown(kKindMissing)) << dialogs.join('\n').toStdString();
    EXPECT_EQ(form->edtTJ002->Text(), QString());

    dialogs.clear();
    typeReceiptKind(QStringLiteral("D201"));
    EXPECT_FALSE(form->ValidationFailed);
    EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join('\n').toStdString();
    EXPECT_EQ(form->txtTJ002->Caption(), QStringLiteral("委外进货单(直送)"));
    EXPECT_EQ(form->KindClass, QStringLiteral("D2"));
    EXPECT_EQ(form->edtNoteID->Text(), QStringLiteral("N01"));
    EXPECT_EQ(form->edtNote1->Text(), QStringLiteral("1. 验退物料请于三日内补货。"));
    EXPECT_EQ(form->edtSignInID->Text(), QStringLiteral("S01"));
    EXPECT_EQ(form->edtSignIn1->Text(), QStringLiteral("核准："));
    EXPECT_TRUE(form->grpNote->Enabled());
    EXPECT_TRUE(form->chkTotalPrint->Enabled());
}

TEST_F(SlipFormTest, SendWayDecidesWhetherTheTargetMustBeTyped)
{
    open();
    ASSERT_TRUE(initResult);
    // Send type 1 enables the status box and selects item 1. Type 0, further down, disables it and
    // selects item 2.
    form->rgSendType->SetItemIndex(1);
    form->rgSendTypeClick(form->rgSendType);
    EXPECT_TRUE(form->cboSendStatus->Enabled());
    EXPECT_EQ(form->cboSendStatus->ItemIndex(), 1);
    struct Case {
        int way, sendType;
        bool typed;
    };
    // Ways 0 and 1 need no typed target and ways 2 and 3 do. The query's SendType follows as 2, 1,
    // 2, 1.
    for (const Case& c : {Case{0, 2, false}, Case{1, 1, false}, Case{2, 2, true}, Case{3, 1, true}}) {
        SCOPED_TRACE(c.way);
        form->cboSendWay->SetItemIndex(c.way);
        form->cboSendWayChange(form->cboSendWay);
        EXPECT_EQ(form->Query().SendType, c.sendType);
        EXPECT_EQ(form->edtFaxEmailData->Enabled(), c.typed);
    }
    // A typed target left empty stops the run before any statement.
    typeReceiptKind(QStringLiteral("5901"));
    // The loop left way 3 selected with an empty target, so Run fails with the must-be-filled
    // message and nothing reaches the format stage.
    EXPECT_FALSE(form->Run(true));
    EXPECT_TRUE(dialogShown(kMustBeFilled)) << dialogs.join('\n').toStdString();
    EXPECT_TRUE(outputs.empty());

    form->rgSendType->SetItemIndex(0);
    form->rgSendTypeClick(form->rgSendType);
    EXPECT_EQ(form->Query().SendType, 0);
    EXPECT_FALSE(form->cboSendStatus->Enabled());
    EXPECT_EQ(form->cboSendStatus->ItemIndex(), 2);
}

TEST_F(SlipFormTest, RunsShowTheReturnsTheUserMaySee)
{
    struct Case {
        const char* user;
        const char* expected;
    };
    // The rows output for each user must equal a direct count with that user's row condition
    // added. U003 sees only S0001 and S0002.
    for (const Case& c : {Case{"DS", "TJ002='5902'"}, Case{"U003", "TJ002='5902' AND TJ001 IN ('S0001','S0002')"}}) {
        SCOPED_TRACE(c.user);
        // The fixture is not rebuilt between loop cases, so earlier outputs are cleared by hand.
        outputs.clear();
        open(c.user);
        ASSERT_TRUE(initResult);
        typeReceiptKind(QStringLiteral("5902"));
        ASSERT_TRUE(form->Run(true)) << dialogs.join('\n').toStdString();
        ASSERT_EQ(outputs.size(), 1u);
        EXPECT_EQ(outputs[0].mode, 0);
        EXPECT_EQ(outputs[0].rows, returnsWhere(c.expected));
    }
}

TEST_F(SlipFormTest, ATypedQuoteStaysInTheLiteral)
{
    open();
    ASSERT_TRUE(initResult);
    // The text is typed without the exit handler, so no check runs. The run then shows the no-rows
    // template instead of the read-failed one, which means the statement ran with the quote kept
    // inside its string literal.
    form->edtTJ002->SetText(QStringLiteral("O'Br"));  // not checked: typed, then run
    EXPECT_FALSE(form->Run(false));
    EXPECT_TRUE(outputs.empty());
    // No rows, and not a server failure: the statement ran.
    EXPECT_TRUE(dialogShown(kNoRows)) << dialogs.join('\n').toStdString();
    EXPECT_FALSE(dialogShown(kReadFailed));
}

TEST_F(SlipFormTest, HostKeysRunTheLinesOfOneDocument)
{
    open();
    ASSERT_TRUE(initResult);
    DispatchPtr rdm = CreateOleObject("TARN52S.TARN52RDM");
    rdm->call("Connect", {VarArrayOf({"TARN52", "DS", "DEMO", "ctx1", "MOCTJ"})});
    // Takes the first 5901 document in TJ003 order to supply real keys.
    const auto first = DataPacket::fromVariant(rdm->call(
        "AS_GetRecords", {"pvdTemp", "SELECT TJ002, TJ003, TJ005 FROM $$MOCTJ WHERE TJ002='5901' ORDER BY TJ003", Variant()}));
    ASSERT_FALSE(first.rows.empty());
    const std::string type = VarToStr(first.rows[0][0]), number = VarToStr(first.rows[0][1]),
                      date = VarToStr(first.rows[0][2]);
    // The keys are kind, number, an empty third element and date. A run by keys uses output mode 1
    // and sets FromKeys, and its rows must match that one document's lines.
    ASSERT_TRUE(form->RunForKeys(VarArrayOf({type, number, "", date}), false)) << dialogs.join('\n').toStdString();
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].mode, 1);
    EXPECT_EQ(outputs[0].rows, returnsWhere("TJ002='" + type + "' AND TJ003='" + number + "' AND TJ005='" + date + "'"));
    EXPECT_TRUE(form->FromKeys);

    // A document kind that does not exist: no run.
    outputs.clear();
    // A kind that does not exist makes RunForKeys return false without calling the format stage.
    EXPECT_FALSE(form->RunForKeys(VarArrayOf({"ZZ99", number, "", date}), true));
    EXPECT_TRUE(outputs.empty());
}

TEST_F(SlipFormTest, HostKeysWritePicturesAtTheGivenResolution)
{
    open();
    ASSERT_TRUE(initResult);
    // Only the picture hook is called, with this file, kind 3 and resolution 300. The last
    // argument does not appear in what is recorded, and ForOutput is set afterwards.
    EXPECT_TRUE(form->OutputForKeys(VarArrayOf({"5901", "", "", ""}), 3, 300, "/tmp/slip", "ignored"));
    EXPECT_EQ(pictures, QStringList{QStringLiteral("/tmp/slip kind 3 dpi 300")});
    EXPECT_TRUE(form->ForOutput);
}
