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
