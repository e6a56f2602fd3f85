#include "platform/LegacyText.h"
#include "services/CodeConverter.h"
#include "services/TranslatorU.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

using vyk::CodePageSettings;
using vyk::TCodeConverter;
using vyk::Variant;

namespace {

// Interface, database and system code pages with the change kinds the configuration derives.
CodePageSettings setUp(const char* sys, const char* ui, const char* db, int uiChange, int dbChange)
{
    return {sys, ui, db, std::uint8_t(uiChange), std::uint8_t(dbChange)};
}

const CodePageSettings kBig5Interface = setUp("950", "950", "936", 2, 2);
const CodePageSettings kGBInterfaceBig5Data = setUp("936", "936", "950", 0, 1);
const CodePageSettings kGBInterfaceBig5System = setUp("950", "936", "936", 4, 0);

}  // namespace

TEST(CodeConverter, Big5InterfaceOnGBDatabaseConvertsBothWays)
{
    TCodeConverter c(nullptr, kBig5Interface, VYLANGUAGE_PATH);
    ASSERT_NE(c.Translator(), nullptr);
    EXPECT_EQ(c.ConvertUIString("检验退货单"), Variant("檢驗退貨單"));   // a GB caption shown as BIG5
    EXPECT_EQ(c.RecoverDataString("廠商編號"), Variant("厂商编号"));     // a condition value sent as GB
    EXPECT_EQ(c.ConvertDataString("进货单号"), Variant("進貨單號"));     // database text shown as BIG5
    EXPECT_EQ(c.RecoverUIString("規格說明"), Variant("规格说明"));       // typed text back to GB
    EXPECT_EQ(c.GBToBig5("采购"), "採購");
    EXPECT_EQ(c.Big5ToGB("採購"), "采购");
    EXPECT_EQ(c.GBToBig5(""), "");
}

TEST(CodeConverter, SetUpsWithoutTextConversionLeaveTextsAlone)
{
    struct Case {
        const char* name;
        CodePageSettings settings;
        bool hasTranslator;
    };
    const Case cases[] = {
        {"GB interface and system, BIG5 database", kGBInterfaceBig5Data, false},
        {"GB interface on a BIG5 system", kGBInterfaceBig5System, true},
        {"all GB", setUp("936", "936", "936", 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TCodeConverter conv(nullptr, c.settings, VYLANGUAGE_PATH);
        EXPECT_EQ(conv.Translator() != nullptr, c.hasTranslator);
        for (const char* text : {"进货单号", "進貨單號"}) {
            EXPECT_EQ(conv.ConvertDataString(text), Variant(text));
            EXPECT_EQ(conv.RecoverDataString(text), Variant(text));
            EXPECT_EQ(conv.ConvertUIString(text), Variant(text));
            EXPECT_EQ(conv.RecoverUIString(text), Variant(text));
            EXPECT_EQ(conv.Big5ToGB(text), c.hasTranslator ? "进货单号" : text);
        }
    }
}

// A simplified interface over a traditional database: what the database gave keeps its text on
// the way back, even where no character conversion could restore it (one simplified character
// stands for several traditional ones); what the user typed converts character by character.
TEST(CodeConverter, DatabaseValuesShownAndSentBackKeepTheirText)
{
    TCodeConverter c(nullptr, setUp("950", "936", "950", 4, 1), VYLANGUAGE_PATH);
    const struct {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"周記五金行", "周记五金行"},
        {"范氏塑膠", "范氏塑胶"},  // 范 would go back as 範
        {"台中精密", "台中精密"},  // 台 would go back as 臺
        {"沖床", "冲床"},          // 冲 would go back as 衝
        {"范本  ", "范本  "},      // a padded value, also read back trimmed below
    };
    for (const auto& v : cases) {
        SCOPED_TRACE(v.stored);
        EXPECT_EQ(c.ConvertDataString(v.stored), Variant(v.shown));
        EXPECT_EQ(c.RecoverDataString(v.shown), Variant(v.stored));
    }
    EXPECT_EQ(c.RecoverDataString("范本"), Variant("范本"));

    // A pick-list row, shown and sent back as a whole, and legacy bytes in the database's page.
    const Variant row = vyk::VarArrayOf({"S01", "范氏塑膠", 3});
    EXPECT_EQ(c.RecoverDataString(c.ConvertDataString(row)), vyk::VarArrayOf({"S01", "范氏塑膠", "3"}));
    const vyk::ByteString big5{vyk::encodeLegacy("沖床", 950)};
    EXPECT_EQ(c.RecoverDataString(c.ConvertDataString(big5)), Variant(big5));

    // Typed, never shown: one character at a time, no phrase table.
    EXPECT_EQ(c.RecoverDataString("周记"), Variant("周記"));
    EXPECT_EQ(c.RecoverDataString("冲压"), Variant("衝壓"));
}

// A character the target code page lacks cannot travel as legacy bytes: it still becomes "?", but
// the alert log names it, one line per text.
TEST(CodeConverter, CharactersWithoutCounterpartAreWrittenToTheAlertLog)
{
    QTemporaryDir dir;
    QFile registry(dir.path() + "/registry.ini");
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
    registry.write(("[Software\\Vyk\\Tolvane]\nClientPath=" + dir.path() + "/client\n").toUtf8());
    registry.close();
    setenv("VYK_REGISTRY", registry.fileName().toUtf8().constData(), 1);

    TCodeConverter c(nullptr, kBig5Interface, VYLANGUAGE_PATH);
    const Variant shown = c.ConvertDataString(vyk::ByteString{vyk::encodeLegacy("蛋白酶钎焊", 936)});
    const std::string lost = vyk::encodeLegacy("蛋白", 950) + "??" + vyk::encodeLegacy("焊", 950);
    EXPECT_EQ(shown, Variant(vyk::ByteString{lost}));
    EXPECT_EQ(c.ConvertDataString(vyk::ByteString{vyk::encodeLegacy("检验", 936)}),
              Variant(vyk::ByteString{vyk::encodeLegacy("檢驗", 950)}));

    const QDir logs(dir.path() + "/client/Log");
    const QStringList files = logs.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile log(logs.filePath(files.front()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().contains(QStringLiteral("酶"))) << lines.front().toStdString();
    EXPECT_TRUE(lines.front().contains(QStringLiteral("釺"))) << lines.front().toStdString();
    EXPECT_TRUE(lines.front().contains(QStringLiteral("蛋白酶釺焊"))) << lines.front().toStdString();
    unsetenv("VYK_REGISTRY");
}

TEST(CodeConverter, StrTransCodeConvertsArraysElementByElement)
{
    TCodeConverter c(nullptr, kBig5Interface, VYLANGUAGE_PATH);

    Variant grid = vyk::VarArrayCreate({1, 2, 0, 2});
    grid.at(1, 0) = "供应商";
    grid.at(1, 1) = 12;
    grid.at(1, 2) = 2.5;
    grid.at(2, 0) = "单据";
    grid.at(2, 1) = true;
    grid.at(2, 2) = Variant::null();
    Variant expected = vyk::VarArrayCreate({1, 2, 0, 2});
    expected.at(1, 0) = "供應商";
    expected.at(1, 1) = "12";
    expected.at(1, 2) = "2.5";
    expected.at(2, 0) = "單據";
    expected.at(2, 1) = vyk::VarToStr(true);
    expected.at(2, 2) = Variant::null();  // no text to convert: kept
    EXPECT_EQ(c.StrTransCode(vyk::tdGBToBig5, grid), expected);

    // A condition row as the option form builds it: a range nested in the value list.
    const Variant row = vyk::VarArrayOf({"厂商", vyk::VarArrayOf({"\x04", "审核", 7})});
    const Variant back = c.StrTransCode(vyk::tdGBToBig5, row);
    EXPECT_EQ(back, vyk::VarArrayOf({"廠商", vyk::VarArrayOf({"\x04", "審核", "7"})}));
    EXPECT_EQ(c.StrTransCode(vyk::tdBig5ToGB, back), vyk::VarArrayOf({"厂商", vyk::VarArrayOf({"\x04", "审核", "7"})}));
}

TEST(CodeConverter, LegacyBytesLeaveInTheOtherCodePage)
{
    TCodeConverter c(nullptr, kBig5Interface, VYLANGUAGE_PATH);
    const vyk::ByteString gb{vyk::encodeLegacy("检验退货单", 936)};
    const vyk::ByteString big5{vyk::encodeLegacy("檢驗退貨單", 950)};
    EXPECT_EQ(c.StrTransCode(vyk::tdGBToBig5, gb), Variant(big5));
    EXPECT_EQ(c.StrTransCode(vyk::tdBig5ToGB, big5), Variant(gb));
}

TEST(CodeConverter, StrTransCodeReturnsCopiesWhenNothingApplies)
{
    TCodeConverter c(nullptr, kBig5Interface, VYLANGUAGE_PATH);
    EXPECT_EQ(c.StrTransCode(vyk::tdGBToBig5, 42), Variant("42"));  // a scalar becomes its text
    EXPECT_EQ(c.StrTransCode(3, "单据"), Variant("单据"));
    EXPECT_EQ(c.StrTransCode(0, 42), Variant(42));
    EXPECT_TRUE(c.StrTransCode(vyk::tdGBToBig5, Variant()).isEmpty());
    EXPECT_TRUE(c.StrTransCode(vyk::tdGBToBig5, Variant::null()).isNull());
}

TEST(CodeConverter, MissingLibraryFailsTheConverterWhenTheInterfaceNeedsIt)
{
    EXPECT_THROW(TCodeConverter(nullptr, kBig5Interface, "NoSuchLanguage.so"), vyk::TranslatorError);
    // No interface conversion: the library is never loaded.
    EXPECT_NO_THROW(TCodeConverter(nullptr, kGBInterfaceBig5Data, "NoSuchLanguage.so"));
}

TEST(CodeConverter, MessageDialogsAreWidenedOnSimplifiedChinese)
{
    struct Case {
        CodePageSettings settings;
        const char* shown;
    };
    const Case cases[] = {
        {setUp("936", "936", "936", 0, 0), "确定?      "},
        {kGBInterfaceBig5System, "确定?      "},
        {setUp("936", "950", "936", 2, 2), "确定?      "},
        {setUp("950", "950", "950", 2, 0), "确定?"},
        {setUp("437", "437", "936", 0, 0), "确定?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.SysCodePage + "/" + c.settings.UICodePage);
        TCodeConverter conv(nullptr, c.settings, VYLANGUAGE_PATH);
        EXPECT_EQ(conv.MessageDlgText(QStringLiteral("确定?")), QString::fromUtf8(c.shown));
    }
}

TEST(CodeConverter, ReadsTheConfigurationItsDesignTypeChooses)
{
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& text) {
        QDir().mkpath(QFileInfo(dir.path() + name).path());
        QFile file(dir.path() + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("/registry.ini", ("[Software\\Vyk\\Tolvane]\nClientPath=" + dir.path() + "/client\nServerPath="
                            + dir.path() + "/server\n").toUtf8());
    write("/client/TolvaneC.ini", "[CodePage]\nUICodePage=950\nDBCodePage=936\n");
    write("/server/TolvaneS.ini", "[CodePage]\nUICodePage=936\nDBCodePage=950\n");
    setenv("VYK_REGISTRY", (dir.path() + "/registry.ini").toUtf8().constData(), 1);
    setenv("VYK_SYSCODEPAGE", "936", 1);

    TCodeConverter client(nullptr, vyk::dtClient);  // the library is found by its bare name
    EXPECT_EQ(client.UICodePage(), "950");
    EXPECT_EQ(client.UIChangeType(), 2);
    EXPECT_EQ(client.DBChangeType(), 2);
    EXPECT_EQ(client.ConvertUIString("检验"), Variant("檢驗"));

    TCodeConverter server(nullptr, vyk::dtServer);
    EXPECT_EQ(server.DesignType(), vyk::dtServer);
    EXPECT_EQ(server.DBChangeType(), 1);
    EXPECT_EQ(server.Translator(), nullptr);
    EXPECT_EQ(server.ConvertDataString("檢驗"), Variant("檢驗"));
    unsetenv("VYK_REGISTRY");
    unsetenv("VYK_SYSCODEPAGE");
}
