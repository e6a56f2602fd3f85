/*
 * Tests SetHostConditions, which takes presets from the host: a mode, a flag saying the items are
 * component names, and the items. The tests check which preset runs the form at once, which calls
 * RunPresetAction, and which ones record W;000014. Other tests cover the caption change when
 * presets first arrive, exit checks that run during a page change, SysInfo defaults, the one-time
 * layout of the system page and data set localisation under a traditional interface. The helpers
 * presets and named build the nested Variant arrays.
 */
#include "FormFixture.h"

#include "controls/ExtPageControl.h"
#include "platform/DataPacket.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TField.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/StdCtrls.h"

using vyk::Variant;
using vyk::VarArrayOf;

namespace {

Variant presets(Variant mode, bool names, Variant items)
{
    // Example: presets(1, true, named({"edA"})) gives [empty, [1, [true, [[["label", "edA"]]]]]].
    // The first element is left empty.
    return VarArrayOf({Variant(), VarArrayOf({mode, VarArrayOf({names, items})})});
}

Variant named(std::initializer_list<const char*> names)
{
    std::vector<Variant> rows;
    for (const char* n : names)
        rows.push_back(VarArrayOf({"label", n}));
    return VarArrayOf({VarArrayOf(rows)});
}

}  // namespace

TEST_F(FormFixture, HostPresetsCheckNamesAndRunAtOnce)
{
    struct Case {
        const char* name;
        Variant params;
        bool runAtOnce;
        bool allowNoOptions;
        int okClicks;
        int action;
        const char* codes;
    };
    // Mode 1 with known names clicks OK once. Mode 0 only sets RunAtOnce. Mode 3 goes to
    // RunPresetAction. An unknown name, or a panel that holds no value, gives W;000014 and no run.
    const Case cases[] = {
        {"known names, run", presets(1, true, named({"edA", "chkB"})), true, true, 1, 0, ""},
        {"known names, mode 0", presets(0, true, named({"edA"})), true, false, 0, 0, ""},
        {"unknown name", presets(1, true, named({"edA", "edNone"})), true, false, 0, 0, "W;000014; "},
        {"component without a value", presets(1, true, named({"pnlBox"})), true, false, 0, 0, "W;000014; "},
        {"preset action", presets(3, true, named({"edA"})), false, true, 0, 3, ""},
        {"values: the generic form applies none", presets(2, false, VarArrayOf({"x"})), false, false, 0, 0, ""},
        {"no presets", VarArrayOf({Variant(), Variant()}), false, false, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a new form, so state from SetHostConditions does not carry over to the
        // next case.
        TfrmProbeReport* f = initForm();
        ASSERT_TRUE(initResult);
        (new TEdit(f, f->tsOption1))->setObjectName("edA");
        (new TCheckBox(f, f->tsOption1))->setObjectName("chkB");
        (new TPanel(f, f->tsOption1))->setObjectName("pnlBox");
        int clicks = 0;
        // OnClick is replaced by a counter, so the OK click is counted instead of running the
        // form's own handler.
        f->btnOk->OnClick = [&](QObject*) { ++clicks; };
        f->SetHostConditions(c.params);
        EXPECT_EQ(f->RunAtOnce(), c.runAtOnce);
        EXPECT_EQ(f->AllowNoOptions, c.allowNoOptions);
        EXPECT_EQ(clicks, c.okClicks);
        EXPECT_EQ(f->presetAction, c.action);
        EXPECT_EQ(f->MessageCodes.toStdString(), c.codes);
    }
}

TEST_F(FormFixture, PresetsConvertTheFormOnce)
{
    TfrmProbeReport* f = initForm();
    f->FormTitle = "检验退货单";
    f->SetHostConditions(presets(0, true, named({"edPrintDate"})));
    EXPECT_TRUE(f->Converted);
    // The caption becomes FormTitle followed by the company name in brackets.
    EXPECT_EQ(f->Caption(), QStringLiteral("检验退货单[演示公司]"));
}

TEST_F(FormFixture, LeavingAFieldWhileThePageChangesShowsErrorsOnly)
{
    TfrmProbeReport* f = initForm();
    auto* edA = new TEdit(f, f->tsOption1);
    edA->setObjectName("edA");
    edA->SetTabOrder(0);
    showActive();
    f->pgOption->SetActivePageIndex(0);
    edA->setFocus();
    std::vector<int> results;  // what the warning asked in OnExit answered
    // This exit handler runs during the page change. Its warning is answered 0 without a dialog,
    // and afterwards SuppressMessages is off again.
    edA->OnExit = [&](QObject*) { results.push_back(f->AskMessage("W", "000010")); };
    f->pgOption->SetActivePageIndex(1);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results.front(), 0);  // the exit check run by the page change shows no warning
    EXPECT_FALSE(f->SuppressMessages);
    EXPECT_EQ(f->pgOption->ActivePageIndex(), 1);

    f->pgOption->SetActivePageIndex(0);
    edA->setFocus();
    // The handler is removed, so only the registered date check runs on exit.
    edA->OnExit = TNotifyEvent::Handler();
    f->RegisterDateFields("edA");
    // Month 13 fails the date check, so the page change is refused and one error dialog opens.
    edA->SetText("2024/13/01");
    dialogs.clear();
    f->pgOption->SetActivePageIndex(1);
    EXPECT_EQ(f->pgOption->ActivePageIndex(), 0);  // the failed check keeps the page
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].type, TMsgDlgType::mtError);
}

TEST_F(FormFixture, SystemInformationDefaultsTheCategoryLabels)
{
    host->sysInfo = {{"Sys001", "1"}, {"sys007", ""}, {"SYS008", "品牌"}, {"SYS010", ""}, {"VYK002", "演示公司"}};
    TfrmProbeReport* f = initForm();
    // Keys match regardless of case, and an empty category value falls back to a default label:
    // SYS007 gives 商品分类方式一, SYS010 gives 商品分类方式四.
    EXPECT_EQ(f->SysInfo("SYS007"), QStringLiteral("商品分类方式一"));
    EXPECT_EQ(f->SysInfo("sys008"), QStringLiteral("品牌"));
    EXPECT_EQ(f->SysInfo("SYS010"), QStringLiteral("商品分类方式四"));
    // A key the host does not have gives an empty string.
    EXPECT_EQ(f->SysInfo("SYS099"), QString());
}

TEST_F(FormFixture, SystemPageIsLaidOutTheFirstTimeItShows)
{
    TfrmProbeReport* f = initForm();
    showActive();
    EXPECT_FALSE(f->SystemPageReady);
    f->pgOption->SetActivePageIndex(1);
    EXPECT_TRUE(f->SystemPageReady);
    // The first visit to page 1 lays out edPrintDate at left 60 with width 85.
    EXPECT_EQ(f->edPrintDate->Left(), 60);
    EXPECT_EQ(f->edPrintDate->Width(), 85);
    f->edPrintDate->SetLeft(70);
    f->pgOption->SetActivePageIndex(0);
    f->pgOption->SetActivePageIndex(1);
    // Later visits keep the manual left of 70, so the layout runs only once.
    EXPECT_EQ(f->edPrintDate->Left(), 70);
}

TEST(FormDataSets, LabelsAndTextsFollowTheInterfaceScript)
{
    // Code page 950 selects a traditional interface over simplified data.
    TestInstallation inst(QStringLiteral("950"));
    std::unique_ptr<TfrmBaseGene> f(CreateForm<TfrmBaseGene>());
    vyk::DataPacket packet;
    packet.fields = {{"MA002", "string", 20, "厂商简称"}, {"MA050", "integer", 4, "数量"}};
    packet.rows = {{Variant("华新五金"), Variant(3)}};
    // The packet is loaded first, so both fields exist before LocalizeDataSets converts them.
    f->ClientDataSet1->setData(packet.toVariant());
    f->LocalizeDataSets();
    vyk::TField& name = f->ClientDataSet1->FieldByName("MA002");
    EXPECT_EQ(name.DisplayLabel(), "廠商簡稱");
    EXPECT_EQ(name.DisplayText(), "華新五金");
    EXPECT_EQ(f->ClientDataSet1->FieldByName("MA050").DisplayLabel(), "數量");
    // The integer field's label is converted, but no text handler is attached to it; only the
    // string field's display text is converted.
    EXPECT_FALSE(f->ClientDataSet1->FieldByName("MA050").OnGetText);
}
