/*
 * Tests edit masks. It checks how SplitEditMask splits a mask into the mask proper, the
 * save-literals flag and the blank character, and what EmptyMaskText produces. It also checks how
 * a TMaskEdit takes typed keys and refits its text when the mask changes at run time.
 */
#include "platform/vcl/Form.h"
#include "platform/vcl/Mask.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(EditMask, SplitsTheTrailingFields)
{
    struct Case {
        const char* mask;
        const char* proper;
        bool save;
        char blank;
        const char* empty;
    };
    // With no trailing fields, literals are saved and the blank is '_'. A save flag of 0 drops the
    // separators from the empty text, so ten mask characters give eight blanks. A leading '!'
    // takes no place in the empty text.
    const Case cases[] = {
        {"9999/99/99;1; ", "9999/99/99", true, ' ', "    /  /  "},
        {"9999/99/99;0;_", "9999/99/99", false, '_', "________"},
        {"999/99;1;_", "999/99", true, '_', "___/__"},
        {"!99:99;1;_", "!99:99", true, '_', "__:__"},
        {"LL-000", "LL-000", true, '_', "__-___"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        const TEditMaskParts p = SplitEditMask(c.mask);
        EXPECT_EQ(p.mask, c.proper);
        EXPECT_EQ(p.saveLiterals, c.save);
        EXPECT_EQ(p.blank, QLatin1Char(c.blank));
        EXPECT_EQ(EmptyMaskText(c.mask), c.empty);
    }
}

TEST(MaskEdit, DateEntryTakesDigitsOnlyAndKeepsSeparators)
{
    TForm form;
    auto* edit = new TMaskEdit(&form, &form);
    edit->SetEditMask("9999/99/99;1; ");
    EXPECT_EQ(edit->Text(), "    /  /  ");
    EXPECT_EQ(edit->Text(), edit->EmptyText());
    edit->setFocus();
    edit->setCursorPosition(0);
    // The x and the a are refused, and the slashes are stepped over without being typed.
    QTest::keyClicks(edit, "2024x05a10");
    EXPECT_EQ(edit->Text(), "2024/05/10");

    edit->SetText("");
    edit->setCursorPosition(0);
    QTest::keyClicks(edit, "202405");
    // Unfilled positions keep the blank character, a space here.
    EXPECT_EQ(edit->Text(), "2024/05/  ");
}

TEST(MaskEdit, MaskChangesAtRunTimeAndTextRoundTrips)
{
    TForm form;
    auto* edit = new TMaskEdit(&form, &form);
    edit->SetText("free text");
    EXPECT_EQ(edit->Text(), "free text");
    edit->SetEditMask("9999/99/99;1; ");
    edit->SetText("2023/12/31");
    EXPECT_EQ(edit->Text(), "2023/12/31");
    edit->SetEditMask("9999/99;1; ");
    // A shorter mask keeps only the leading characters that still fit, so 2023/12/31 becomes
    // 2023/12.
    EXPECT_EQ(edit->Text(), "2023/12");
    edit->SetEditMask("9999/99/99;0; ");
    edit->SetText("20240229");
    // With the save flag at 0 the text is read and written without separators.
    EXPECT_EQ(edit->Text(), "20240229");
    edit->SetEditMask("");
    edit->SetText("abc");
    EXPECT_EQ(edit->Text(), "abc");
}
