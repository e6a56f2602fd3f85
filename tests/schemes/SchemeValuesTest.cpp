/*
 * Checks the text form of a saved option scheme. SchemeValueText writes one CR LF-ended line for
 * each "component.property;" entry of a spec list, and LoadSchemeValues puts such text back into
 * another form. While loading, it calls optional hooks around each value and moves relative date
 * rules to the day it is given. Most tests fill one OptionForm, save it, load into a fresh one and
 * compare control by control. Others cover spec entries that name nothing, text shorter than the
 * spec list, lines that do not parse, and the item encoding of ListText and ListItems.
 */
#include "schemes/SchemeValues.h"

#include "OptionForm.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vyk;
using namespace vyk::test;

TEST(SchemeValues, EveryControlKindWritesItsLine)
{
    OptionForm a;
    a.fill();
    // Every line, the last included, ends with CR LF, so splitting gives one entry per spec plus a
    // trailing empty entry.
    const QStringList lines = SchemeValueText(a.fields, kSpecs).split("\r\n");
    // Dates are saved as yyyyMMdd and months as yyyyMM. Panel lines join the style name and its
    // fields with \x03, and list items use the ListText form checked below.
    const QString expected[] = {
        "O'Brien's; DELETE",
        "20261213",
        "202611",
        "2",
        "True",
        "True",
        "3",
        "sp_Range\x03" "20261201\x03" "20261231",
        "sp_Range\x03S0001\x03S0009",
        QString::fromUtf8("sp_Discrete\x03" "A\x01\x04" "B\x01甲乙\x04"),
        "sp_UserChoice\x03True\x03M1\x03M9",
        QString::fromUtf8("sp_UserChoice\x03" "False\x03P01\x01广州\x04"),
        "1",
        "1",  // no Position property: a combo box stores its item index
        "",   // the print date has no rule and is saved empty
        "",   // the text ends with CR LF and no moving rule follows
    };
    // A count mismatch would make the indexed comparison below read past one list, so it stops the
    // test here.
    ASSERT_EQ(lines.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Tags each failure with its index, so a mismatch points at the spec that produced it.
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i], expected[i]);
    }
}

TEST(SchemeValues, EveryControlKindOpensBackWithItsValue)
{
    OptionForm a;
    a.fill();
    const QString text = SchemeValueText(a.fields, kSpecs);

    OptionForm b;
    QStringList seen;
    SchemeHooks hooks;
    // The hook gets the line by reference before the value is applied, so rewriting it changes
    // what the control receives: seCopies gets 7 instead of the saved 3.
    hooks.beforeValue = [&](QObject* c, QString& line) {
        seen << "before " + c->objectName();
        if (c == b.seCopies)
            line = "7";  // the form may change what is put back
    };
    hooks.afterValue = [&](QObject* c, QString&) { seen << "after " + c->objectName(); };
    // The date is the day the scheme is opened, which relative rules measure from; no rules are
    // set on these fields.
    ASSERT_TRUE(LoadSchemeValues(b.fields, kSpecs, text, hooks, QDate(2026, 12, 13)));

    EXPECT_EQ(b.edtName->Text(), a.edtName->Text());
    // The saved 20261213 comes back shown with slashes.
    EXPECT_EQ(b.edDate->Text(), "2026/12/13");
    EXPECT_EQ(b.edMonth->Text(), "2026/11");
    EXPECT_EQ(b.rgKind->ItemIndex(), 2);
    EXPECT_TRUE(b.chkSent->Checked());
    EXPECT_TRUE(b.rbAll->Checked());
    EXPECT_EQ(b.seCopies->value(), 7);
    EXPECT_EQ(b.splDate->edBegin()->Text(), "2026/12/01");
    EXPECT_EQ(b.splDate->edFinal()->Text(), "2026/12/31");
    EXPECT_EQ(b.splCode->edBegin()->Text(), "S0001");
    EXPECT_EQ(b.splCode->edFinal()->Text(), "S0009");
    EXPECT_EQ(listOf(b.splList), listOf(a.splList));
    EXPECT_TRUE(b.splChoiceRange->UserChoice());
    EXPECT_EQ(b.splChoiceRange->edBegin()->Text(), "M1");
    EXPECT_EQ(b.splChoiceRange->edFinal()->Text(), "M9");
    EXPECT_FALSE(b.splChoiceList->UserChoice());
    EXPECT_EQ(listOf(b.splChoiceList), listOf(a.splChoiceList));
    EXPECT_EQ(b.cboSort->ItemIndex(), 1);
    EXPECT_EQ(b.cboOrder->ItemIndex(), 1);
    // The empty saved line leaves only the date separators in the edit.
    EXPECT_EQ(b.edPrintDate->Text().trimmed(), "/  /");
    // Panels take their value without the after-hook.
    EXPECT_TRUE(seen.contains("before splList"));
    EXPECT_FALSE(seen.contains("after splList"));
    EXPECT_TRUE(seen.contains("after cboOrder"));
}

TEST(SchemeValues, RelativeRangeIsTakenFromTheDayTheSchemeIsOpened)
{
    OptionForm a;
    a.fill();
    // One moving rule on splDate; only splDate.Style is saved, so the text has a single line.
    a.fields.rules = {rule({"0", "splDate", "Y", "-1", "1", "1", "0", "N", "0", "0", "0", "0", "D"})};
    const QString text = SchemeValueText(a.fields, "splDate.Style;");
    // Saved on 13 December 2026 from the dates typed: the begin moves to 1 November.
    EXPECT_TRUE(text.startsWith("sp_Range\x03" "20261101\x03" "20261231\r\n"));

    OptionForm b;
    // Opened on 13 January 2027, the begin comes out as 1 December 2026: it is recomputed from the
    // opening day, just as saving on 13 December gave 1 November.
    ASSERT_TRUE(LoadSchemeValues(b.fields, "splDate.Style;", text, {}, QDate(2027, 1, 13)));
    EXPECT_EQ(b.splDate->edBegin()->Text(), "2026/12/01");
    EXPECT_EQ(b.splDate->edFinal()->Text(), "2026/12/31");  // not relative: as saved
}

TEST(SchemeValues, RelativeSingleDateIsTakenFromTheDayTheSchemeIsOpened)
{
    OptionForm a;
    a.fill();
    // The rule turns the typed 13 December into the month's last day when saving, which gives
    // 20261231.
    a.fields.rules = {rule({"1", "edDate", "Y", "0", "1", "2", "0", "D"})};
    const QString text = SchemeValueText(a.fields, "edDate.Text;");
    EXPECT_TRUE(text.startsWith("20261231\r\n"));

    OptionForm b;
    // Opened on 3 February 2027, the same rule gives the last day of that month, 2027/02/28, not
    // the saved date.
    ASSERT_TRUE(LoadSchemeValues(b.fields, "edDate.Text;", text, {}, QDate(2027, 2, 3)));
    EXPECT_EQ(b.edDate->Text(), "2027/02/28");
}

TEST(SchemeValues, MissingComponentsAndInvalidItemsKeepTheLinePositions)
{
    OptionForm a;
    a.fill();
    // An unknown component, a missing dot, an empty component, an empty property and an unknown
    // property each still yield an empty line, so rgKind's "2" stays on the sixth line.
    const QString specs = "edtName.Text;nosuch.Text;noDot;.Text;edtName.;rgKind.ItemIndex;edtName.NoProp;";
    EXPECT_EQ(SchemeValueText(a.fields, specs), "O'Brien's; DELETE\r\n\r\n\r\n\r\n\r\n2\r\n\r\n");
}

TEST(SchemeValues, AShortValueTextGivesTheRemainingControlsEmptyValues)
{
    OptionForm b;
    b.fill();
    // One line for three specs: edtName and splCode receive empty lines.
    ASSERT_TRUE(LoadSchemeValues(b.fields, "rgKind.ItemIndex;edtName.Text;splCode.Style;", "1\r\n", {},
                                 QDate(2026, 12, 13)));
    EXPECT_EQ(b.rgKind->ItemIndex(), 1);
    EXPECT_EQ(b.edtName->Text(), "");
    // An empty line names no style, so the panel keeps its values.
    EXPECT_EQ(b.splCode->edBegin()->Text(), "S0001");
}

TEST(SchemeValues, ALineThatDoesNotFitItsPropertyFailsTheLoad)
{
    OptionForm b;
    // Each text is a value its property cannot take: a non-number index, a non-boolean check
    // state, and a discrete style line with no list fields.
    const struct {
        const char* specs;
        const char* text;
    } cases[] = {
        {"rgKind.ItemIndex;", "two\r\n"},
        {"chkSent.Checked;", "maybe\r\n"},
        {"splList.Style;", "sp_Discrete\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.specs);
        // The same form serves every case, since each load names only its own control.
        EXPECT_FALSE(LoadSchemeValues(b.fields, c.specs, c.text, {}, QDate(2026, 12, 13)));
    }
}

TEST(SchemeValues, ListTextOfItemsWithAndWithoutSubTexts)
{
    const QList<QStringList> items = {{"A"}, {"B", "x", "y"}};
    // Each item ends with \x04, and its sub-texts follow the text, each after \x01.
    EXPECT_EQ(ListText(items), "A\x04" "B\x01x\x01y\x04");
    EXPECT_EQ(ListItems(ListText(items)), items);
    // Empty text gives no items rather than one empty item.
    EXPECT_TRUE(ListItems("").isEmpty());
}

TEST(SchemeValues, APropertyOfAnotherKindEndsTheLoadWithoutFailing)
{
    OptionForm b;
    b.rgKind->SetItemIndex(0);
    // edtName.Font is not a property the loader handles, so it stops there and returns true;
    // rgKind keeps 0 instead of taking the following 2.
    EXPECT_TRUE(LoadSchemeValues(b.fields, "edtName.Font;rgKind.ItemIndex;", "x\r\n2\r\n", {}, QDate(2026, 12, 13)));
    EXPECT_EQ(b.rgKind->ItemIndex(), 0);
}
