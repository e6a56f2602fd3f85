/*
 * Checks that the report model can be driven entirely through Qt's meta-object properties. A
 * report with a group band and four controls is built, and each published property is written with
 * setProperty and read back with property. Band links are exposed as QObject pointers, and
 * enumeration properties accept their key names through QMetaProperty. Along the way it checks two
 * side effects: setting TextType calls its hook, and choosing a paper size by code or by name
 * fills in the stored page length.
 */
#include <gtest/gtest.h>

#include <QMetaProperty>

#include "engine/Barcode.h"
#include "engine/Bands.h"
#include "engine/GraphicControls.h"
#include "engine/TextControls.h"
#include "engine/VyQRDBText.h"
#include "engine/QuickRep.h"

// A layout writer and the designer reach the model only through its properties: every
// published name must read back what was written through it.
TEST(ModelProperties, WrittenByNameReadsBack)
{
    TQuickRep rep;
    auto* group = new TQRGroup(&rep);
    auto* label = new TQRLabel(group);
    auto* text = new TVyQRDBText(group);
    auto* expr = new TQRExpr(group);
    auto* barcode = new TVyQRDBBarcode(group);
    int typeChanges = 0;
    // Counts calls of the text-type hook. Only the single TextType case in the table should fire
    // it, so the count at the end is 1.
    text->onTextTypeChanged = [&](TVyQRDBText*) { ++typeChanges; };

    struct Case {
        QObject* object;
        const char* property;
        QVariant value;
    };
    // Enum values are wrapped with QVariant::fromValue so that the variant carries the enum type,
    // which is what the equality check after reading compares against.
    const Case cases[] = {
        {&rep, "PaperSize", QVariant::fromValue(TPageDescription::A4)},
        {&rep, "Units", QVariant::fromValue(TPageDescription::Inches)},
        {&rep, "PageStyle", QVariant::fromValue(TQuickRep::HalfPage)},
        {&rep, "PrintIfEmpty", false},
        {&rep, "FirstPageHeader", false}, {&rep, "LastPageFooter", false},
        {&rep, "Tag", 3},                {&rep, "Zoom", 80},
        {&rep, "PrinterIndex", 2},       {&rep, "ReportTitle", QString("验退单")},
        {&rep, "Functions", QStringList{"PAGENUMBER", "QRSTRINGSBAND1"}},
        {group, "Expression", QString("ClientDataSet1.TJ002")},
        {group, "Height", 57},           {group, "Hint", QString("单头")},
        {group, "Tag", 1},               {group, "Enabled", false},
        {label, "Caption", QString("制表日期")}, {label, "Left", -4600},
        {label, "WordWrap", true},       {label, "Transparent", false},
        {text, "DataField", QString("TJ003")}, {text, "TextType", 4},
        {text, "DictionaryText", QString("1=是;2=否")}, {text, "AutoStretch", true},
        {expr, "Expression", QString("PAGENUMBER")},
        {barcode, "DataField", QString("TJ001")}, {barcode, "TextShow", 0},
        {barcode, "TextPosition", QVariant::fromValue(TVyQRDBBarcode::AboveRight)},
        {barcode, "AutoWidth", true},
        {barcode, "BarcodeType", QVariant::fromValue(TVyQRDBBarcode::Interleaved2of5)},
    };
    for (const Case& c : cases) {
        // Names the failing case as class.property, since the loop runs every object through the
        // same assertions.
        SCOPED_TRACE(std::string(c.object->metaObject()->className()) + "." + c.property);
        // Qt's setProperty stores an undeclared name as a dynamic property, and reading that back
        // would still match. Checking the index ensures the name is declared on the class.
        ASSERT_GE(c.object->metaObject()->indexOfProperty(c.property), 0);
        EXPECT_TRUE(c.object->setProperty(c.property, c.value));
        EXPECT_EQ(c.object->property(c.property), c.value);
    }
    EXPECT_EQ(typeChanges, 1);  // setting the text type tells the owner to bind its print rule
    EXPECT_EQ(rep.page().stored(TPageDescription::Length), 2970);  // A4 chosen by code
}

// Band links are published as object properties, so a layout writer can read them and compare them
// by identity with the bands they point to.
TEST(ModelProperties, BandLinksAreReadableObjects)
{
    TQuickRep rep;
    auto* group = new TQRGroup(&rep);
    auto* footer = new TQRBand(TQRBand::GroupFooter, &rep);
    auto* child = new TQRChildBand(&rep);
    group->setFooterBand(footer);
    child->setParentBand(footer);
    rep.setPageStartBand(group);
    rep.setPageEndBand(child);
    EXPECT_EQ(group->property("FooterBand").value<QObject*>(), footer);
    EXPECT_EQ(footer->property("ChildBand").value<QObject*>(), child);
    EXPECT_EQ(child->property("ParentBand").value<QObject*>(), footer);
    EXPECT_EQ(rep.property("PageStartBand").value<QObject*>(), group);
    EXPECT_EQ(rep.property("PageEndBand").value<QObject*>(), child);
    // The group, footer and child are the three bands created so far. The Summary band added below
    // is not counted here.
    EXPECT_EQ(rep.bands().size(), 3u);

    // Re-parenting the child band unlinks it from its former parent.
    auto* other = new TQRBand(TQRBand::Summary, &rep);
    child->setParentBand(other);
    EXPECT_EQ(footer->childBand(), nullptr);
    EXPECT_EQ(other->childBand(), child);
}

// A layout writes an enumeration property by its value's name and reads it back from it.
TEST(ModelProperties, EnumerationsAreWrittenByTheirValuesNames)
{
    TQuickRep rep;
    auto* band = new TQRBand(TQRBand::Detail, &rep);
    auto* shape = new TQRShape(band);
    auto* barcode = new TVyQRDBBarcode(band);
    struct Case {
        QObject* object;
        const char* property;
        const char* name;
        int value;
    };
    // The integer column pins each enumerator's numeric value: PaperSize A4 is 9 and Quarto 15,
    // BarcodeType EAN is 12, and TextPosition AboveRight is 2. Reordering an enumeration would
    // fail here.
    const Case cases[] = {
        {&rep, "PageStyle", "HalfPage", TQuickRep::HalfPage},
        {&rep, "PageStyle", "NoPageStyle", TQuickRep::NoPageStyle},
        {&rep, "Orientation", "Landscape", TQuickRep::Landscape},
        {&rep, "Units", "Inches", TPageDescription::Inches},
        {&rep, "PaperSize", "A4", 9},
        {&rep, "PaperSize", "Quarto", 15},
        {band, "BandType", "GroupFooter", TQRBand::GroupFooter},
        {shape, "Shape", "Circle", TQRShape::Circle},
        {barcode, "BarcodeType", "EAN", 12},
        {barcode, "TextPosition", "AboveRight", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " = " + c.name);
        // For an unknown name, indexOfProperty returns -1 and property(-1) gives an invalid
        // QMetaProperty, whose isEnumType is false. A misspelt name therefore stops at the next
        // assertion.
        const QMetaProperty prop = c.object->metaObject()->property(c.object->metaObject()->indexOfProperty(c.property));
        ASSERT_TRUE(prop.isEnumType());
        // For an enum property, QMetaProperty::write converts a string to the enumerator value
        // with that key.
        ASSERT_TRUE(prop.write(c.object, QString::fromLatin1(c.name)));
        const QVariant read = prop.read(c.object);
        EXPECT_EQ(read.toInt(), c.value);
        // Mapping the integer read back to a key through the same enumerator must give the written
        // name, so name and value agree both ways.
        EXPECT_STREQ(prop.enumerator().valueToKey(read.toInt()), c.name);
    }
    EXPECT_EQ(rep.page().stored(TPageDescription::Length), 2750);  // Quarto chosen by name
}
