/*
 * Tests TfrmVRBaseFmt. BindReportData gives each data text a print rule chosen by its text type:
 * plain, capital Chinese amount, percent, date or dictionary lookup. Other tests cover rebinding
 * when the type changes, keeping a layout's own handler, start values, providers, system
 * parameters, disabling user-added controls, the SQL builder, layout class registration, page
 * counting and barcode replacement characters. OneTextForm sets up one data text on field V. Its
 * printed() generates the report over a single row and returns the first text printed. Tests set
 * the text type or dictionary, then bind, then print.
 */
#include <gtest/gtest.h>

#include "FormatFixture.h"
#include "../forms/Installation.h"

#include "engine/Bands.h"
#include "engine/Barcode.h"
#include "engine/VyQRDBText.h"
#include "format/LayoutClasses.h"
#include "format/VRBaseFmt.h"
#include "format/VRSQLBuilder.h"
#include "platform/vcl/StdCtrls.h"

namespace {

// A base format form whose report prints one data text of field V per record.
struct OneTextForm {
    // Members are built in declaration order, so the form and its QuickRep1 exist before the band
    // is created on it, and the band exists before the text.
    TfrmVRBaseFmt form;
    TQRBand* detail = new TQRBand(TQRBand::Detail, form.QuickRep1);
    TVyQRDBText* text = new TVyQRDBText(detail);

    OneTextForm()
    {
        detail->setHeight(20);
        text->setObjectName(QStringLiteral("txtV"));
        text->setDataField(QStringLiteral("V"));
        text->setGeometry(0, 0, 400, 15);
        // These owner settings give the day-month-year style joined by "-" that the date case
        // expects.
        TFormatOwnerSettings settings;
        settings.DateType = 3;
        settings.DateFormat = QStringLiteral("-");
        form.SetOwnerSettings(settings);
    }

    QString printed(const std::string& value)
    {
        // Each call loads a one-row packet with a single string field V holding the value.
        LoadRows(*form.ClientDataSet1, {"V"}, {{value}});
        if (!form.QuickRep1->generate())
            return QStringLiteral("generation failed: ") + form.QuickRep1->lastError();
        const std::vector<QStringList> pages = PageTexts(*form.QuickRep1);
        // An empty result means nothing was printed on the first page.
        return pages.empty() || pages[0].isEmpty() ? QString() : pages[0].first();
    }
};

}  // namespace

TEST(VRBaseFmt, PrintsDataTextsByTheirTextType)
{
    // Entries are split by "||" and each key is split from its text by \x03; the "B " case shows
    // the value is trimmed before the lookup.
    const std::string dictionary = "A\x03" "Alpha||B\x03" "Beta";
    struct Case {
        const char* name;
        int textType;
        std::string value;
        // The amount cases show zeros being folded: 12.05 says zero once for the missing jiao,
        // 10001 says zero once across the skipped places, and 100000000 drops two empty groups
        // entirely.
        const char* expected;
    } cases[] = {
        {"plain", 0, "1,234.50", "1,234.50"},
        {"amount zero", 3, "0", "零元整"},
        {"amount half", 3, "0.5", "伍角"},
        {"amount five fen", 3, "0.05", "伍分"},
        {"amount with zero jiao", 3, "12.05", "壹拾贰元零伍分"},
        {"amount hundred", 3, "100", "壹佰元整"},
        {"amount zero inside groups", 3, "10001", "壹万零壹元整"},
        {"amount with commas", 3, "1,234.50", "壹仟贰佰叁拾肆元伍角"},
        {"amount of two empty groups", 3, "100000000", "壹亿元整"},
        {"negative amount", 3, "-3", "负叁元整"},
        {"negative fraction", 3, "-0.5", "负伍角"},
        {"no amount prints as it came", 3, "abc", "abc"},
        {"percent", 2, "0.125", "12.5%"},
        {"date in the company's style", 1, "20261213", "13-12-2026"},
        {"dictionary hit, value trimmed", 5, "B ", "Beta"},
        {"dictionary miss", 5, "C", "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a fresh form so that no binding from an earlier case carries over.
        OneTextForm f;
        f.text->setDictionaryText(QString::fromStdString(dictionary));
        f.text->setTextType(c.textType);
        // Dictionary and text type are set before binding, because binding picks each text's rule
        // from them.
        f.form.BindReportData();
        EXPECT_EQ(f.printed(c.value).toStdString(), c.expected);
    }
}

// A text type changed after binding rebinds the print rule; set back to 0 it prints plainly.
TEST(VRBaseFmt, TextTypeChangeRebindsThePrintRule)
{
    OneTextForm f;
    f.form.BindReportData();
    // The change comes after binding and must still take effect at the next generation.
    f.text->setTextType(2);
    EXPECT_EQ(f.printed("0.5").toStdString(), "50%");
    f.text->setTextType(0);
    EXPECT_EQ(f.printed("0.5").toStdString(), "0.5");
}

// A layout's own print handler on a data text without a rule survives the binding.
TEST(VRBaseFmt, BindingKeepsALayoutsOwnHandler)
{
    OneTextForm f;
    // The text stays at type 0, so it gets no rule, and binding must leave this wrapping handler
    // in place.
    f.text->onPrint = [](TQRPrintable*, QString& t) { t = QStringLiteral("<") + t + QStringLiteral(">"); };
    f.form.BindReportData();
    EXPECT_EQ(f.printed("x").toStdString(), "<x>");
}

TEST(VRBaseFmt, CreatedWithItsComponentsAndStartValues)
{
    TfrmVRBaseFmt form;
    // The hidden list must be findable by its name and must be the same object as the member.
    EXPECT_EQ(form.FindComponent(QStringLiteral("memoChCapital")), static_cast<QObject*>(form.memoChCapital));
    EXPECT_FALSE(form.memoChCapital->Visible());
    EXPECT_EQ(form.ChineseDigits()[15], "");
    EXPECT_EQ(form.ChineseDigits()[19], "整");
    EXPECT_EQ(form.SQLReBuilder->OwnerFmtClass(), "TfrmVRBaseFmt");
    EXPECT_EQ(form.SQLReBuilder->MaxComponentNum(), 0);
    EXPECT_EQ(form.ClientDataSet1->providerName(), "pvdMain");
    EXPECT_FALSE(form.ClientDataSet1->Active());
    EXPECT_EQ(form.CurrentFormatName(), "<New>");
    EXPECT_EQ(form.PictureResolution(), 96);
    EXPECT_TRUE(form.KeepLeftMargin());
    EXPECT_TRUE(form.KeepTopMargin());
    EXPECT_EQ(form.QuickRep1->zoom(), 80);
    EXPECT_EQ(form.QuickRep1->paperSize(), TPageDescription::Letter);
    EXPECT_EQ(form.QuickRep1->page().stored(TPageDescription::Length), 2794);
    EXPECT_FALSE(form.qrLostFocus->isEnabled());
    // A resolution of 0 is refused and leaves the old value.
    form.SetPictureResolution(0);
    EXPECT_EQ(form.PictureResolution(), 96);
}

TEST(VRBaseFmt, BindingGivesTheDatasetsTheirProviders)
{
    TfrmVRBaseFmt form;
    form.BindReportData();
    // Binding replaces the provider name pvdMain that was set at creation.
    EXPECT_EQ(form.ClientDataSet1->providerName(), "Provider1");
    EXPECT_EQ(form.ClientDataSet2->providerName(), "Provider2");
    EXPECT_EQ(form.dsBarCode->DataSet(), "ClientDataSet1");
}

TEST(VRBaseFmt, SystemParameterReadsTheOwnersSystemInformation)
{
    TfrmVRBaseFmt form;
    TFormatOwnerSettings settings;
    // Entries take the form name=value; the lookups show that names match regardless of case, and
    // that an empty value and a missing name both give an empty string.
    settings.SysInfo = {QStringLiteral("Sys060=Y"), QStringLiteral("Sys174="), QStringLiteral("Sys002=/")};
    form.SetOwnerSettings(settings);
    EXPECT_EQ(form.SystemParameter(QStringLiteral("Sys060")), "Y");
    EXPECT_EQ(form.SystemParameter(QStringLiteral("sys002")), "/");
    EXPECT_EQ(form.SystemParameter(QStringLiteral("Sys174")), "");
    EXPECT_EQ(form.SystemParameter(QStringLiteral("Sys999")), "");
}

TEST(VRBaseFmt, RunFreeSqlWithoutAConnectionRaises)
{
    TfrmVRBaseFmt form;
    EXPECT_THROW(form.RunFreeSQL(QStringLiteral("SELECT 1")), std::runtime_error);
}

TEST(VRBaseFmt, DisableAddedControlsDisablesThemAndUnbindsBarcodes)
{
    TfrmVRBaseFmt form;
    auto* band = new TQRBand(TQRBand::Detail, form.QuickRep1);
    auto* added = new TVyQRDBText(band);
    added->setObjectName(QStringLiteral("ExTxt0"));
    auto* barcode = new TVyQRDBBarcode(band);
    barcode->setObjectName(QStringLiteral("ExBc1"));
    barcode->setDataSource(QStringLiteral("ClientDataSet1"));
    auto* standard = new TVyQRDBText(band);
    standard->setObjectName(QStringLiteral("txtTJ001"));
    // "Gone" names no component and must not stop the others; txtTJ001 is left out of the list and
    // must stay enabled.
    form.UserAddedControls() << QStringLiteral("ExTxt0") << QStringLiteral("ExBc1") << QStringLiteral("Gone");

    form.DisableAddedControls();
    EXPECT_FALSE(added->isEnabled());
    EXPECT_FALSE(barcode->isEnabled());
    EXPECT_EQ(barcode->dataSource(), "");
    EXPECT_TRUE(standard->isEnabled());
}

TEST(VRBaseFmt, DataFieldListGoesToTheBuilder)
{
    OneTextForm f;
    f.text->setHint(QStringLiteral("值"));
    // Only the first of the five SQL parts is given, so the relation SQL is empty and ExtendSQL
    // returns its input unchanged.
    f.form.InitRelationInfo({QStringLiteral("SELECT A"), QString(), QString(), QString(), QString()});
    // Each data text adds its field, \x03, its hint and \x03.
    EXPECT_EQ(f.form.SQLReBuilder->DataFieldList(), QStringLiteral("V\x03值\x03"));
    EXPECT_EQ(f.form.SQLReBuilder->BaseSelect(), "SELECT A");
    EXPECT_TRUE(f.form.IsRelationSQLEmpty());
    EXPECT_EQ(f.form.ExtendSQL(QStringLiteral("SELECT A FROM B")), "SELECT A FROM B");
}

TEST(VRBaseFmt, RegistersTheDataBoundControlsForStoredLayouts)
{
    TfrmVRBaseFmt form;
    auto* band = new TQRBand(TQRBand::Detail, form.QuickRep1);
    // Lookup ignores case, and a class that is not registered gives nullptr.
    EXPECT_TRUE(qobject_cast<TVyQRDBText*>(CreateLayoutControl(QStringLiteral("tvyqrdbtext"), band)));
    EXPECT_TRUE(qobject_cast<TVyQRDBBarcode*>(CreateLayoutControl(QStringLiteral("TVyQRDBBarcode"), band)));
    EXPECT_EQ(CreateLayoutControl(QStringLiteral("TQRShape"), band), nullptr);

    {
        // This is a second registration whose object is destroyed at once; the class must still be
        // registered afterwards.
        TLayoutClassRegistration again(QStringLiteral("TVyQRDBText"), [](QObject* p) { return new TVyQRDBText(p); });
    }
    EXPECT_TRUE(IsLayoutClassRegistered(QStringLiteral("TVyQRDBText")));
}

TEST(VRBaseFmt, PrintRunCountsPagesAndClearsTheRoutingList)
{
    OneTextForm f;
    // A stale routing entry that the print run must clear.
    f.form.RoutingList() << QStringLiteral("old=a|b|1,k;k;k;");
    f.form.QuickRep1->setPageStyle(TQuickRep::HalfPage);
    // At 300 dots, each half page holds one detail band, so three records are counted as three
    // report pages.
    f.detail->setHeight(300);
    LoadRows(*f.form.ClientDataSet1, {"V"}, {{"1"}, {"2"}, {"3"}});
    ASSERT_TRUE(f.form.QuickRep1->generate());
    EXPECT_TRUE(f.form.RoutingList().isEmpty());
    EXPECT_EQ(f.form.PageCounter(), 3);
}

TEST(VRBaseFmt, BarcodeInvalidCharactersByType)
{
    TfrmVRBaseFmt form;
    TVyQRDBBarcode barcode;
    struct Case {
        int type;
        const char* expected;
    } cases[] = {{7, "00"}, {22, "00"}, {12, "0"}, {0, " "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        barcode.setBarcodeType(c.type);
        QString replacement;
        // The replacement depends only on the barcode type the cases set.
        form.OnBarCodeInvalidChar(&barcode, replacement);
        EXPECT_EQ(replacement.toStdString(), c.expected);
    }
}

// On a traditional-Chinese display over simplified data the printed data texts are converted;
// a text with a rule of its own prints what its rule writes.
TEST(VRBaseFmt, PrintedTextsFollowTheDisplayLanguage)
{
    TestInstallation inst(QStringLiteral("950"));
    OneTextForm f;
    // AfterConstruction reads the installation to set the display language and the conversion
    // setting, so it runs before binding.
    f.form.AfterConstruction();
    EXPECT_EQ(f.form.DisplayLanguage(), 2);
    EXPECT_NE(f.form.ConvertPrintedTextSetting(), 0);
    EXPECT_EQ(f.form.ClientRoot(), inst.clientPath());
    f.form.BindReportData();
    EXPECT_EQ(f.printed("检验退货").toStdString(), "檢驗退貨");
}

TEST(VRBaseFmt, SimplifiedDisplayPrintsTextsAsStored)
{
    TestInstallation inst;
    OneTextForm f;
    f.form.AfterConstruction();
    EXPECT_EQ(f.form.DisplayLanguage(), 1);
    EXPECT_EQ(f.form.ConvertPrintedTextSetting(), 0);
    f.form.BindReportData();
    EXPECT_EQ(f.printed("检验退货").toStdString(), "检验退货");
}

// The capital digits are the hidden list's lines as the creation step finds them, so a language
// file that translates the list writes translated amounts.
TEST(VRBaseFmt, CapitalDigitsComeFromTheHiddenListAtCreation)
{
    TestInstallation inst;
    OneTextForm f;
    QStringList lines = f.form.memoChCapital->Lines();
    lines[2] = QStringLiteral("貳");
    f.form.memoChCapital->SetLines(lines);
    f.form.AfterConstruction();
    f.text->setTextType(3);
    f.form.BindReportData();
    // 2.2 uses the edited digit both for the yuan and for the jiao.
    EXPECT_EQ(f.printed("2.2").toStdString(), "貳元貳角");
}
