#include "services/TranslatorU.h"

#include <gtest/gtest.h>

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
