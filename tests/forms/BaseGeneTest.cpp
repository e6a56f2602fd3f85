/*
 * Exercises the generic condition form TfrmBaseGene and a probe report form against FormFixture's
 * fake host, which supplies tables and messages, records calls and captures dialogs. Init is
 * checked for the values it takes from host parameters and the host object, and for the codes it
 * appends to MessageCodes when a step fails. BuildConditionArray is checked for the three-part
 * array it assembles, for its size and empty-element checks with their warning dialogs, and for
 * keeping the previous array on failure. PutRange and PutPanel are checked for how one option
 * value is stored.
 */
#include "FormFixture.h"

#include "controls/DBControls.h"
#include "controls/ExtPageControl.h"
#include "controls/F2Button.h"
#include "controls/RukListView.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TSocketConnection.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Mask.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LanguageController.h"

using vyk::Variant;
using vyk::VarArrayOf;

namespace {

// The shape PutRange and the range styles of PutPanel store: a fixed first element, then begin and
// end.
const Variant kRange(const char* begin, const char* end)
{
    return VarArrayOf({"\x04", begin, end});
}

}  // namespace

TEST_F(FormFixture, ResourceOfTheGenericForm)
{
    TestInstallation inst;
    std::unique_ptr<TfrmBaseGene> f(CreateForm<TfrmBaseGene>());
    EXPECT_EQ(f->Caption(), QStringLiteral("frmBaseGene"));
    EXPECT_EQ(f->width(), 509);
    EXPECT_EQ(f->height(), 355);
    EXPECT_TRUE(f->KeyPreview());
    EXPECT_EQ(f->lblCondition->Caption(), QStringLiteral(" 条件方案"));
    EXPECT_EQ(f->btnInsert->Caption(), QStringLiteral("保存(&S)"));
    EXPECT_EQ(f->btnOpen->Hint(), QStringLiteral("开启"));
    EXPECT_EQ(f->ToolButton1->DropdownMenu(), f->mnList);
    EXPECT_EQ(f->pgOption->PageCount(), 2);
    EXPECT_EQ(f->tsOption1->Caption(), QStringLiteral("基本选项"));
    EXPECT_EQ(f->tsOption2->Caption(), QStringLiteral("系统选项"));
    EXPECT_EQ(f->lblToday->Caption(), QStringLiteral("制表日期"));
    EXPECT_EQ(f->lblToday->FocusControl(), f->edPrintDate);
    EXPECT_EQ(f->edPrintDate->Hint(), QStringLiteral("[F2]日期快手"));
    EXPECT_EQ(f->btnPrintDate->Control(), f->edPrintDate);
    EXPECT_EQ(f->btnPrintDate->GlyphIndex(), 9);
    EXPECT_TRUE(f->btnPrintDate->Flat());
    EXPECT_EQ(f->btnOk->Caption(), QStringLiteral("确定"));
    EXPECT_EQ(f->btnCancel->Caption(), QStringLiteral("取消"));
    EXPECT_EQ(f->btnCancel->ModalResult(), mrCancel);
    EXPECT_EQ(f->ClientDataSet1->providerName(), QStringLiteral("pvdConSave"));
    EXPECT_EQ(f->ClientDataSet1->RemoteServer(), f->MainMidas);
    EXPECT_TRUE(f->N7->isChecked());
    f->N9->trigger();
    EXPECT_FALSE(f->N7->isChecked());  // the view items are radio items
    EXPECT_EQ(f->VersionText, QStringLiteral("870401-0.00.00"));
    // These components are checked only for presence by name.
    for (const char* name : {"pnlCondition", "ToolBar1", "lstCondition", "Splitter1", "Panel1", "ImageList1",
                             "ImageList2", "muOperation", "N2", "N3", "N8", "N10"})
        EXPECT_NE(f->FindComponent(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(FormFixture, InitTakesTheHostParametersAndConnects)
{
    // FormTitle comes out as this row's first element.
    host->tables["ADMMB"] = {VarArrayOf({"检验退货单", "x", "x", "x", "Y", "x", "x", "Inspection return", "x"})};
    TfrmProbeReport* f = initForm();
    ASSERT_TRUE(initResult) << f->MessageTexts.toStdString();
    EXPECT_EQ(f->UserId, QStringLiteral("DS"));
    EXPECT_EQ(f->DatabaseId, QStringLiteral("DEMO"));
    EXPECT_EQ(f->ContextId, QStringLiteral("ctx1"));
    EXPECT_EQ(f->HostOptions, Variant("options"));
    EXPECT_EQ(f->ProgramId, QStringLiteral("TARN52"));
    EXPECT_EQ(f->ServerClassName, QStringLiteral("TARN52S.Class1"));
    EXPECT_EQ(f->ReportKind, QStringLiteral("R"));
    EXPECT_EQ(f->EnvCount, 9);
    EXPECT_EQ(f->CompanyName, QStringLiteral("演示公司"));
    EXPECT_EQ(f->FormTitle, QStringLiteral("检验退货单"));
    EXPECT_TRUE(f->WantLog);
    EXPECT_EQ(f->ProductKind, 1);
    EXPECT_EQ(f->DateFieldNames, QStringLiteral("edPrintDate"));
    // Init must have called the host's validator.
    EXPECT_NE(host->lastCall("Validator.CheckValue"), "");
    EXPECT_TRUE(f->LocalServer);
    EXPECT_EQ(f->AppServer.kind(), vyk::VarKind::Dispatch);
    EXPECT_FALSE(f->MainMidas->connected());  // a local server opens no socket
    EXPECT_TRUE(f->F2WindowObject.isEmpty());  // only with service flag bit 2
    EXPECT_EQ(f->MessageCodes, QString());
    // A second Init on an initialised form returns false.
    EXPECT_FALSE(f->Init(VarArrayOf({"DS", "DEMO", "ctx1", 0, "options"})));  // only once
}

TEST_F(FormFixture, InitFailuresAreRecordedAsCodes)
{
    struct Case {
        const char* name;
        std::function<void(TfrmProbeReport&, FakeHost&)> arrange;
        Variant params;
        bool result;
        const char* codes;
    };
    const Variant full = VarArrayOf({"DS", "DEMO", "ctx1", 0, "options"});
    // Codes append in order, each ending in "; ". A failed step can add a general code after its
    // own, as in E;-1 followed by E;000006, and a form name outside the program records E;000036
    // while Init still succeeds.
    const Case cases[] = {
        {"host parameter 4 missing", {}, VarArrayOf({"DS", "DEMO", "ctx1"}), false,
         "E;000038; E;000006; "},
        {"form name not of the program", [](TfrmProbeReport& f, FakeHost&) { f.setObjectName("frmXyz99"); },
         full, true, "E;000036; "},
        {"no server class named", [](TfrmProbeReport& f, FakeHost&) { f.serverName.clear(); }, full, false,
         "E;000006; "},
        {"server class unknown", [](TfrmProbeReport& f, FakeHost&) { f.serverName = "Nobody.Here"; }, full,
         false, "E;-1; E;000006; "},
        {"no host object", [](TfrmProbeReport& f, FakeHost&) { f.HostObject = Variant(); }, full, false,
         "E;-1; "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh form and wires host and module path by hand, so arrange can
        // alter them before Init.
        form.reset(CreateForm<TfrmProbeReport>(false));
        form->HostObject = Variant(vyk::DispatchPtr(host));
        form->SetModuleFileName(QStringLiteral("/opt/vyk/Tarn52C.so"));
        if (c.arrange)
            c.arrange(*form, *host);
        EXPECT_EQ(form->Init(c.params), c.result);
        EXPECT_EQ(form->MessageCodes.toStdString(), c.codes);
    }
}

TEST_F(FormFixture, FailingProductIdGivesProductKindThreeAndMissingF2WindowStaysUnassigned)
{
    host->productIdFails = true;
    host->offerF2Window = false;
    form.reset(CreateForm<TfrmProbeReport>(false));
    form->HostObject = Variant(vyk::DispatchPtr(host));
    form->SetModuleFileName(QStringLiteral("/opt/vyk/Tarn52C.so"));
    // Flags 0x07 include bit 2, so the empty F2 window follows from the host offering none.
    form->ServiceFlags = 0x07;
    form->CreateF2Window();
    EXPECT_TRUE(form->F2WindowObject.isEmpty());
    ASSERT_TRUE(form->Init(VarArrayOf({"DS", "DEMO", "ctx1", 0, "options"})));
    // A failing product-id query yields ProductKind 3.
    EXPECT_EQ(form->ProductKind, 3);
}

TEST_F(FormFixture, ExeModeRunsInitWithTheTestParameters)
{
    // The stand-alone program creates the host object itself.
    vyk::ClassRegistry::instance().registerClass("PelionWorkCenter.Manager", [this] { return host; });
    form.reset(CreateForm<TfrmProbeReport>(false));
    form->SetModuleFileName(QStringLiteral("/opt/vyk/Tarn52C.exe"));
    vyk::ClassRegistry::instance().unregisterClass("PelionWorkCenter.Manager");
    EXPECT_TRUE(form->ExeMode());
    EXPECT_EQ(form->UserId, QStringLiteral("796"));
    EXPECT_EQ(form->DatabaseId, QStringLiteral("SDTest60"));
    EXPECT_EQ(form->ProgramId, QStringLiteral("TARN52"));  // two characters off a module that is no ".so"
    form->FormTitle = QStringLiteral("检验退货单");
    form->SetTitle(form->FormTitle);
    // Exe mode appends its own bracketed marker after the company.
    EXPECT_EQ(form->Caption(), QStringLiteral("检验退货单[演示公司][您现在运行的是Exe版本!]"));
}

TEST_F(FormFixture, CaptionNamesTheCompanyAndThePopularVersion)
{
    TfrmProbeReport* f = initForm();
    f->SetTitle(QStringLiteral("检验退货单"));
    EXPECT_EQ(f->Caption(), QStringLiteral("检验退货单[演示公司]"));
    // ProductKind 5 inserts the suffix before the company bracket.
    f->ProductKind = 5;
    f->SetTitle(QStringLiteral("检验退货单"));
    EXPECT_EQ(f->Caption(), QStringLiteral("检验退货单-普及版[演示公司]"));
}

TEST_F(FormFixture, ConditionArrayUnderBothBases)
{
    struct Case {
        const char* name;
        bool sendStatusBase;
        int optionCount;
        std::vector<Variant> fields;
        std::vector<Variant> values;
    };
    const Variant printDateField = VarArrayOf({"制表日期", "edPrintDate"});
    const Case cases[] = {
        {"generic form", false, 5, {"TJ001", "TJ002", "TJ003", "TJ004", printDateField},
         {"='V1'", "='V2'", "='V3'", "='V4'", "20240105"}},
        {"report option base", true, 6, {"TJ001", "TJ002", "TJ003", "TJ004", "SENDSTATUS", printDateField},
         {"='V1'", "='V2'", "='V3'", "='V4'", "=0", "20240105"}},
    };
    // The array runs 0 to 2: environment (1-based, nine entries), field names and option values
    // (both 1-based). The report option base adds SENDSTATUS with "=0" before the print date,
    // raising the count from 5 to 6.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmProbeReport* f = initForm(c.sendStatusBase);
        ASSERT_TRUE(initResult);
        EXPECT_EQ(f->OptionCount, c.optionCount);
        f->edPrintDate->SetText(QStringLiteral("2024/01/05"));
        ASSERT_TRUE(f->BuildConditionArray());
        const Variant& a = f->ConditionArray;
        ASSERT_EQ(a.array().lowBound(), 0);
        ASSERT_EQ(a.array().highBound(), 2);
        const Variant& env = a[0];
        EXPECT_EQ(env.array().lowBound(), 1);
        EXPECT_EQ(env[1], Variant("TARN52"));
        EXPECT_EQ(env[2], Variant(9));
        EXPECT_EQ(env[3], Variant(c.optionCount));
        EXPECT_EQ(env[4], Variant("DEMO"));
        EXPECT_EQ(env[5], Variant("DS"));
        EXPECT_EQ(env[6], Variant("ctx1"));
        EXPECT_EQ(env[7].kind(), vyk::VarKind::Date);
        EXPECT_EQ(env[8], Variant("TARN52S.Class1"));
        EXPECT_EQ(env[9], Variant("R"));
        // Expected field and value arrays are rebuilt 1-based so they compare equal as whole
        // variants.
        Variant fields = vyk::VarArrayCreate({1, c.optionCount});
        Variant values = vyk::VarArrayCreate({1, c.optionCount});
        for (int i = 1; i <= c.optionCount; ++i) {
            fields[i] = c.fields[std::size_t(i - 1)];
            values[i] = c.values[std::size_t(i - 1)];
        }
        EXPECT_EQ(a[1], fields);
        EXPECT_EQ(a[2], values);
    }
}

TEST_F(FormFixture, PrintDateValueIsEmptyForUnfinishedEntries)
{
    const struct {
        const char* text;
        const char* value;
    } cases[] = {
        {"", ""}, {"    /  /  ", ""}, {"2024/01/", ""}, {"/01/05", ""}, {"2024/01/05", "20240105"}, {" 2024/1/5 ", "20240105"},
    };
    TfrmProbeReport* f = initForm();
    ASSERT_TRUE(initResult);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Clearing the mask makes the raw text reach the parser. Partial dates give "", while "
        // 2024/1/5 " is trimmed and padded to 20240105.
        f->edPrintDate->SetEditMask({});
        f->edPrintDate->SetText(QString::fromUtf8(c.text));
        ASSERT_TRUE(f->BuildConditionArray());
        EXPECT_EQ(f->ConditionArray[2][f->OptionCount], Variant(c.value));
    }
}

TEST_F(FormFixture, FillChecksNameTheBadElementAndKeepTheLastArray)
{
    struct Case {
        const char* name;
        std::function<void(Variant&)> spoil;
        const char* code;
        std::vector<Variant> args;
    };
    const Case cases[] = {
        {"element 3 left unassigned", [](Variant& v) { v[3] = Variant(); }, "W;000003", {"选择条件信息", 5, 3}},
        {"element 2 null", [](Variant& v) { v[2] = Variant::null(); }, "W;000003", {"选择条件信息", 5, 2}},
        {"array of the wrong size", [](Variant& v) { v.array().redim(4); }, "W;000002", {"选择条件信息", 5, 4}},
    };
    host->messages["W;000003"] = "%s: %d elements, element %d is empty";
    host->messages["W;000002"] = "%s: %d elements expected, high bound %d";
    TfrmProbeReport* f = initForm();
    ASSERT_TRUE(initResult);
    ASSERT_TRUE(f->BuildConditionArray());
    // Copy of the last good array; every failed build must leave it unchanged.
    const Variant before = f->ConditionArray;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // spoilValues damages the values before the checks. Each case expects exactly one warning,
        // formatted with the label, the count 5 and the bad index or high bound.
        f->spoilValues = c.spoil;
        EXPECT_FALSE(f->BuildConditionArray());
        ASSERT_EQ(dialogs.size(), 1u);
        const std::string pattern = host->messages[c.code];
        EXPECT_EQ(dialogs[0].text, vyk::FormatMessage(QString::fromStdString(pattern), c.args));
        EXPECT_EQ(dialogs[0].type, TMsgDlgType::mtWarning);
        EXPECT_EQ(f->ConditionArray, before);
    }
}

TEST_F(FormFixture, NothingToBuildAsksI000003)
{
    TfrmProbeReport* f = initForm();
    f->EnvCount = 0;
    // With EnvCount 0, building fails.
    EXPECT_FALSE(f->BuildConditionArray());
    f->EnvCount = 9;
    f->OptionCount = 0;
    // OptionCount 0 also fails. The second captured dialog is the information message I 000003.
    EXPECT_FALSE(f->BuildConditionArray());
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].text, QStringLiteral("msg I 000003"));
    EXPECT_EQ(dialogs[1].type, TMsgDlgType::mtInformation);
}

TEST_F(FormFixture, OwnOptionCountFollowsTheBaseCount)
{
    TfrmProbeReport* f = initForm();
    f->BaseOptionCount = 2;
    f->OptionCount = 0;
    // OptionCount 0 is not above base 2, so the result is 2 + 4 = 6.
    f->SetOwnOptionCount(4);
    EXPECT_EQ(f->OptionCount, 6);
    f->SetOwnOptionCount(3);  // already above the base count: the number alone
    EXPECT_EQ(f->OptionCount, 3);
}

TEST_F(FormFixture, PutRangeConvertsAndOrdersDates)
{
    const struct {
        const char* begin;
        const char* end;
        Variant stored;
    } cases[] = {
        {"2024/02/01", "2024/01/01", kRange("20240101", "20240201")},
        {"2024/01/01", "2024/02/01", kRange("20240101", "20240201")},
        {"2024/02/01", "", kRange("20240201", "")},
        {"", "2024/01/01", kRange("", "20240101")},
        {"    /  /  ", "    /  /  ", kRange("", "")},
    };
    TfrmProbeReport* f = initForm();
    Variant values = vyk::VarArrayCreate({1, 2});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.begin) + " .. " + c.end);
        // Slash dates become yyyyMMdd. When both ends are given and begin is later, they swap, so
        // 2024/02/01 .. 2024/01/01 stores 20240101, 20240201. Empty or all-blank mask text stores
        // "".
        f->PutRange(QString::fromUtf8(c.begin), QString::fromUtf8(c.end), 2, values);
        EXPECT_EQ(values[2], c.stored);
    }
}

TEST_F(FormFixture, PutPanelStoresRangeOrList)
{
    TfrmProbeReport* f = initForm();
    auto* panel = new TSelectPanel(f, f->tsOption1);
    panel->edBegin()->SetText(QStringLiteral("B01"));
    panel->edFinal()->SetText(QStringLiteral("A01"));
    Variant values = vyk::VarArrayCreate({1, 1});
    // Unlike PutRange, the range style stores begin and end as typed, with no swapping.
    f->PutPanel(panel, values, 1);
    EXPECT_EQ(values[1], kRange("B01", "A01"));  // unchanged, not ordered

    panel->SetStyle(TSelectPanel::sp_Discrete);
    panel->ListBox()->AddItem({"S001", "华新五金"});
    panel->ListBox()->AddItem({"S002", "周记"});
    // The discrete style stores a different first element followed by one pair per list item, in
    // list order.
    f->PutPanel(panel, values, 1);
    EXPECT_EQ(values[1], VarArrayOf({"\x05", VarArrayOf({"S001", "华新五金"}), VarArrayOf({"S002", "周记"})}));

    panel->SetStyle(TSelectPanel::sp_UserChoice);
    panel->SetUserChoice(true);
    // The user-choice style with the choice set stores the range again.
    f->PutPanel(panel, values, 1);
    EXPECT_EQ(values[1], kRange("B01", "A01"));
}
