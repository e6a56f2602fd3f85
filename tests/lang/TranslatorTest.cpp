#include "services/TranslatorU.h"

#include "platform/LegacyText.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

using vyk::TTranslator;
using vyk::TranslatorError;

TEST(Translator, FindsTheLibraryByNameAndConvertsBothWays)
{
    TTranslator t;  // found through the program's ../lib folder
    EXPECT_EQ(t.GBtoBIG5("采购单据里的线材为什么没有发货"), "採購單據裡的線材為什麼沒有發貨");
    EXPECT_EQ(t.BIG5toGB("採購單據裡的線材為什麼沒有發貨"), "采购单据里的线材为什么没有发货");
    // Character by character: a mainland word keeps its characters, only their forms change.
    EXPECT_EQ(t.GBtoBIG5("软件"), "軟件");
    EXPECT_EQ(t.GBtoBIG5("ABC-123 "), "ABC-123 ");
    EXPECT_EQ(t.GBtoBIG5(""), "");
}

// Values convert one character at a time: no phrase table rewrites a word (周记 is not 週記, 头发
// not 頭髮), so a value converts the same wherever it stands in a text.
TEST(Translator, ValuesConvertCharacterByCharacter)
{
    TTranslator t(VYLANGUAGE_PATH);
    const struct {
        const char* gb;
        const char* big5;
    } cases[] = {
        {"周记五金行", "周記五金行"},
        {"头发", "頭發"},
        {"干燥", "幹燥"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gb);
        EXPECT_EQ(t.GBtoBIG5(c.gb), c.big5);
        for (std::size_t at = 0; at < std::string(c.gb).size(); at += 3)  // each character alone
            EXPECT_EQ(t.GBtoBIG5(std::string(c.gb).substr(at, 3)), std::string(c.big5).substr(at, 3));
    }
    EXPECT_EQ(t.BIG5toGB("著作"), "着作");  // the phrase table would keep 著作
    EXPECT_EQ(t.BIG5toGB("周記五金行"), "周记五金行");
    // Program texts are converted by phrase where the phrase decides the character.
    EXPECT_EQ(t.GBtoBIG5Phrases("头发"), "頭髮");
    EXPECT_EQ(t.GBtoBIG5Phrases("备注"), "備註");
    EXPECT_EQ(t.BIG5toGBPhrases("著作"), "著作");
}

TEST(Translator, LongTextsConvertCompletely)
{
    TTranslator t(VYLANGUAGE_PATH);
    std::string gb;
    std::string big5;
    for (int i = 0; i < 2000; ++i) {
        gb += "检验退货单";
        big5 += "檢驗退貨單";
    }
    EXPECT_EQ(t.GBtoBIG5(gb), big5);
    EXPECT_EQ(t.BIG5toGB(big5), gb);
}

TEST(Translator, LoadFailuresRaiseTheirMessages)
{
    try {
        TTranslator t("NoSuchLanguage.so");
        FAIL() << "loaded a missing library";
    } catch (const TranslatorError& e) {
        EXPECT_STREQ(e.what(), "Load Library NoSuchLanguage.so Error!");
    }
    try {
        TTranslator t("libm.so.6");  // loads, but has no conversion entry points
        FAIL() << "bound a library without GBtoBIG5";
    } catch (const TranslatorError& e) {
        EXPECT_STREQ(e.what(), "Get Library Procedure Address Error!");
    }
}

// A copy of the library without the configurations beside it cannot convert: the translator
// refuses it instead of passing texts through unconverted.
TEST(Translator, LibraryWithoutItsConversionTablesIsRefused)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("Vylanguage.so");
    ASSERT_TRUE(QFile::copy(VYLANGUAGE_PATH, copy));
    try {
        TTranslator t(copy.toStdString());
        FAIL() << "bound a library that cannot convert";
    } catch (const TranslatorError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Library " + copy.toStdString() + " cannot open its conversion tables!");
    }
}

TEST(Translator, LibraryDeliversLegacyBytesAndRefusesSaveOrder)
{
    void* lib = dlopen(VYLANGUAGE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr);
    using Entry = int (*)(const char*, char*, int);
    const auto getBig5 = reinterpret_cast<Entry>(dlsym(lib, "GetBIG5Data"));
    const auto getGb = reinterpret_cast<Entry>(dlsym(lib, "GetGBData"));
    const auto saveOrder = reinterpret_cast<Entry>(dlsym(lib, "SaveOrder"));
    ASSERT_TRUE(getBig5 && getGb && saveOrder);

    char buffer[64];
    const std::string big5 = vyk::encodeLegacy("檢驗單", 950);
    ASSERT_EQ(getBig5("检验单", buffer, sizeof buffer), int(big5.size()));
    EXPECT_EQ(std::string(buffer), big5);
    const std::string gb = vyk::encodeLegacy("检验单", 936);
    ASSERT_EQ(getGb("檢驗單", buffer, sizeof buffer), int(gb.size()));
    EXPECT_EQ(std::string(buffer), gb);
    // Too small a buffer: the result is cut and NUL-terminated, the full length still answered.
    EXPECT_EQ(getBig5("检验单", buffer, 3), int(big5.size()));
    EXPECT_EQ(std::string(buffer), big5.substr(0, 2));
    EXPECT_EQ(saveOrder("x", buffer, sizeof buffer), -1);
    dlclose(lib);
}
