/*
 * Tests TrySetPropValueIncludeSub, which writes a text value to a dotted property path on a
 * component and reports success, and SetPropValueIncludeSub, its throwing form. A fixture builds a
 * form with a label, an edit, a combo box and a memo. SetUp gives the combo two items with the
 * second selected, and the memo two lines, so tests can check what a write changed or left alone.
 * Table rows pair a target, a path and a value; successes are checked by reading the properties
 * back, and failures by confirming nothing changed. Indexed paths such as Items_5 and Columns_1
 * are exercised on combo boxes, tree widgets and list views.
 */
#include "platform/vcl/Form.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LangCommon.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

using vyk::TrySetPropValueIncludeSub;

namespace {

// A component with a cursor, for the named integer constants that are no colours.
class TGauge : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Cursor MEMBER cursor)
    Q_PROPERTY(double Progress MEMBER progress)

public:
    // Receives the Cursor property; the test expects the named constant crHourGlass to arrive here
    // as -11.
    int cursor = 0;
    // Receives Progress, a double, to show that non-integer values are converted from text too.
    double progress = 0;
};

// A value written to a property path of a component.
struct PathCase {
    // The object whose path is written: a fixture control or a local object such as the gauge.
    QObject* target;
    const char* path;
    const char* value;
};

class PropertyPath : public testing::Test {
protected:
    // Declared before the controls so it already exists when their initialisers pass it in, since
    // members initialise in declaration order.
    TForm form;
    TLabel* label = new TLabel(&form, &form);
    TEdit* edit = new TEdit(&form, &form);
    TComboBox* combo = new TComboBox(&form, &form);
    TMemo* memo = new TMemo(&form, &form);

    // Runs before each test, so every test starts from two combo items with index 1 selected and
    // two memo lines; later tests compare against these starting values.
    void SetUp() override
    {
        combo->SetItems({"Receipt", "Arrival"});
        combo->SetItemIndex(1);
        memo->SetLines({"one", "two"});
    }
};

}  // namespace

TEST_F(PropertyPath, SetsValuesConvertedToThePropertyType)
{
    TGauge gauge;
    const PathCase cases[] = {
        {label, "Caption", "Supplier"},
        {label, "caption", "Lower-case path"},
        {label, "Font.Name", "Tahoma"},
        {edit, "font.Name", "SimSun"},  // the published Font, never the widget's own "font"
        {label, "Color", "clRed"},
        {label, "Visible", " False "},
        {combo, "Style", " csDropDownList "},
        {label, "Font.Style", "[fsBold, fsItalic ]"},
        {&gauge, "Cursor", "crHourGlass"},
        {&gauge, "Progress", "2.5"},
        {memo, "Lines", "a\r\nb\r\nc\r\n"},
    };
    for (const PathCase& c : cases) {
        // Names the failing path in the output, since all rows share one expectation.
        SCOPED_TRACE(c.path);
        EXPECT_TRUE(TrySetPropValueIncludeSub(c.target, c.path, QString::fromUtf8(c.value)));
    }
    EXPECT_EQ(label->Caption(), "Lower-case path");
    EXPECT_EQ(label->Font()->Name(), "Tahoma");
    EXPECT_EQ(edit->Font()->Name(), "SimSun");
    EXPECT_EQ(label->Color(), clRed);
    EXPECT_FALSE(label->Visible());
    EXPECT_EQ(combo->Style(), TComboBox::csDropDownList);
    EXPECT_EQ(label->Font()->Style(), TFont::fsBold | TFont::fsItalic);
    // crHourGlass must resolve to -11, a named integer constant that is not a colour.
    EXPECT_EQ(gauge.cursor, -11);
    EXPECT_DOUBLE_EQ(gauge.progress, 2.5);
    // The trailing CRLF does not add an empty fourth line.
    EXPECT_EQ(memo->Lines(), QStringList({"a", "b", "c"}));
}

// Writing past the end pads the list with empty strings: index 5 on a two-item list gives three
// blanks before Other, six items in all. The selection stays at 1 after an indexed write, after
// replacing item 0 with non-ASCII text, and after replacing the whole list.
TEST_F(PropertyPath, IndexedItemsExtendTheListAndKeepTheSelection)
{
    ASSERT_TRUE(TrySetPropValueIncludeSub(combo, "Items_5", "Other"));
    EXPECT_EQ(combo->Items(), QStringList({"Receipt", "Arrival", "", "", "", "Other"}));
    EXPECT_EQ(combo->ItemIndex(), 1);
    ASSERT_TRUE(TrySetPropValueIncludeSub(combo, "Items_0", "收货"));
    EXPECT_EQ(combo->Items().front(), "收货");
    EXPECT_EQ(combo->ItemIndex(), 1);
    ASSERT_TRUE(TrySetPropValueIncludeSub(combo, "Items", "A\nB"));
    EXPECT_EQ(combo->ItemIndex(), 1);
}

// Every row must fail and leave its target as it was. The checks after the loop confirm that the
// memo lines, the combo items and the label's visibility still hold their starting values, even
// though rows tried to write them.
TEST_F(PropertyPath, PathsThatCannotBeFollowedSetNothing)
{
    const PathCase cases[] = {
        {label, "NoSuchProperty", "x"},
        {label, "Font.NoSuchProperty", "x"},
        {label, "Caption.Length", "x"},      // a text has no sub-properties
        {memo, "Lines_1", "x"},              // only Items and Columns take an index
        {combo, "Items_-1", "x"},
        {combo, "Items_1.Caption", "x"},     // a line has no properties
        {label, "Visible", "Maybe"},         // values that do not fit the type
        {label, "Width", "wide"},
        {label, "Color", "clNoSuchColour"},
        {combo, "Style", "csNoSuchStyle"},
        {label, "Font.Style", "[fsBold, fsShadow]"},
        {label, "", "x"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(TrySetPropValueIncludeSub(c.target, c.path, c.value));
    }
    EXPECT_EQ(memo->Lines(), QStringList({"one", "two"}));
    EXPECT_EQ(combo->Items(), QStringList({"Receipt", "Arrival"}));
    EXPECT_TRUE(label->Visible());
    // The throwing form quotes the whole path in its message; FAIL is reached only if nothing is
    // thrown.
    try {
        vyk::SetPropValueIncludeSub(label, "Font.NoSuchProperty", "x");
        FAIL() << "no error for an unknown path";
    } catch (const vyk::PropertyPathError& e) {
        EXPECT_STREQ(e.what(), "Cannot set \"Font.NoSuchProperty\": no writable property of that name");
    }
}

// Items_N counts tree nodes with a node's children right after it. Here index 0 is the first
// top-level node, 1 its child and 2 the second top-level node, so 3 is out of range. Columns_N
// addresses header columns, so Columns_2 fails on two columns, and ImageIndex is not accepted on a
// node.
TEST(PropertyPathEntries, ListViewColumnsEntriesAndTreeNodes)
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    auto* first = new QTreeWidgetItem(&tree, QStringList{"供应商", "编号"});
    new QTreeWidgetItem(first, QStringList{"子项"});
    new QTreeWidgetItem(&tree, QStringList{"单据"});

    EXPECT_TRUE(TrySetPropValueIncludeSub(&tree, "Columns_1.Caption", "Code"));
    EXPECT_TRUE(TrySetPropValueIncludeSub(&tree, "Items_1.Text", "Child"));      // counted over all nodes
    EXPECT_TRUE(TrySetPropValueIncludeSub(&tree, "Items_2.Caption", "Document"));
    EXPECT_FALSE(TrySetPropValueIncludeSub(&tree, "Items_3.Caption", "x"));
    EXPECT_FALSE(TrySetPropValueIncludeSub(&tree, "Columns_2.Caption", "x"));
    EXPECT_FALSE(TrySetPropValueIncludeSub(&tree, "Items_0.ImageIndex", "3"));

    EXPECT_EQ(tree.headerItem()->text(1), "Code");
    EXPECT_EQ(first->child(0)->text(0), "Child");
    EXPECT_EQ(tree.topLevelItem(1)->text(0), "Document");
    // The first node's own text is untouched because index 1 went to its child.
    EXPECT_EQ(first->text(0), "供应商");
}

// On a list view, an entry's SubItems takes newline-separated text, one line per column after the
// first, so the first sub-text lands in the widget's column 1; column captions are set by index.
TEST(PropertyPathEntries, ListViewEntriesTakeTheirSubTexts)
{
    TForm form;
    auto* list = new TListView(&form, &form);
    list->SetColumnCaptions({"单号", "厂商", "备注"});
    list->AddEntry("单据", {"厂商甲", "备注"});
    EXPECT_TRUE(TrySetPropValueIncludeSub(list, "Items_0.SubItems", "Supplier A\nNote"));
    EXPECT_TRUE(TrySetPropValueIncludeSub(list, "Columns_2.Caption", "Note"));
    EXPECT_EQ(list->SubItems(0), QStringList({"Supplier A", "Note"}));
    EXPECT_EQ(list->ColumnCaptions(), QStringList({"单号", "厂商", "Note"}));
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Supplier A");
}

#include "PropertyPathTest.moc"
