/*
 * Tests the run-time layer that reads and writes published properties by name. It covers the kind
 * and type name each property reports, the string and ordinal accessors, colour and font
 * conversions, and the text form that every kind round-trips through, including dotted paths such
 * as Font.Style. Throughout, names match without regard to case. Unknown names or a null object
 * give empty results and ignore writes, and a text that does not fit its property is refused and
 * leaves the value as it was.
 */
#include "platform/vcl/Form.h"
#include "platform/vcl/ListView.h"
#include "platform/vcl/PropInfo.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LibVCLs.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace vyk;

namespace {

// A property name with the kind and type name it is expected to report.
struct KindCase {
    const char* property;
    TTypeKind kind;
    const char* typeName;
};

// A text written to a property path and the text the property reads back.
struct TextCase {
    QObject* target;
    const char* path;
    const char* written;
    const char* read;
};

} // namespace

TEST(Properties, KindsAndTypeNamesOfPublishedProperties)
{
    TForm form;
    auto* combo = new TComboBox(&form, &form);
    // Booleans report an enumeration kind and colours an integer kind under the TColor name, while
    // an unknown name gives tkUnknown and an empty type name. The lowercase itemindex shows that
    // the lookup ignores case.
    const KindCase cases[] = {
        {"Text", TTypeKind::tkString, "string"},
        {"itemindex", TTypeKind::tkInteger, "Integer"},
        {"Style", TTypeKind::tkEnumeration, "TComboBoxStyle"},
        {"Enabled", TTypeKind::tkEnumeration, "Boolean"},
        {"Items", TTypeKind::tkClass, "TStrings"},
        {"Font", TTypeKind::tkClass, "TFont"},
        {"Color", TTypeKind::tkInteger, "TColor"},
        {"OnChange", TTypeKind::tkMethod, "TNotifyEvent"},
        {"NoSuchThing", TTypeKind::tkUnknown, ""},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(PropertyKind(combo, c.property), c.kind);
        EXPECT_EQ(PropertyTypeName(combo, c.property), QString(c.typeName));
    }
    // Both the property name and the type name are compared without regard to case.
    EXPECT_TRUE(CheckPropertyType(combo, "font", "tfont"));
    EXPECT_FALSE(CheckPropertyType(combo, "Caption", "string"));
    // Font is reached as an object of its own, and its Style is a set kind.
    EXPECT_EQ(PropertyKind(combo->Font(), "Style"), TTypeKind::tkSet);
}

TEST(LibVCLs, ReadsAndWritesByNameIgnoringCase)
{
    TForm form;
    auto* edit = new TEdit(&form, &form);
    auto* check = new TCheckBox(&form, &form);
    auto* combo = new TComboBox(&form, &form);

    SetStringProperty(edit, "TEXT", "A01");
    EXPECT_EQ(edit->text(), "A01");
    EXPECT_EQ(GetStringProperty(edit, "text"), "A01");
    // Spaces around the name are ignored as well as case.
    SetStringProperty(check, " caption ", "区间选择");
    EXPECT_EQ(check->text(), "区间选择");

    SetOrdinalProperty(check, "Checked", 1);
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(GetOrdinalProperty(check, "checked"), 1);
    SetOrdinalProperty(edit, "MaxLength", 8);
    EXPECT_EQ(GetOrdinalProperty(edit, "maxlength"), 8);

    // Items takes one string with a newline between entries, so index 2 selects the third entry.
    SetStringProperty(combo, "Items", "甲\n乙\n丙");
    SetOrdinalProperty(combo, "ItemIndex", 2);
    EXPECT_EQ(combo->currentText(), "丙");
    SetOrdinalProperty(combo, "Style", TComboBox::csDropDownList);
    EXPECT_EQ(combo->Style(), TComboBox::csDropDownList);
    EXPECT_EQ(GetOrdinalProperty(combo, "Style"), TComboBox::csDropDownList);
    EXPECT_EQ(GetOrdinalProperty(edit->Font(), "Style"), 0);
    // A set is written as an ordinal by or-ing its flag values; the empty style reads back as 0.
    SetOrdinalProperty(edit->Font(), "Style", TFont::fsBold | TFont::fsItalic);
    EXPECT_TRUE(edit->font().bold());
    EXPECT_TRUE(edit->font().italic());
}

TEST(LibVCLs, MissingComponentOrPropertyIsNotAnError)
{
    TForm form;
    auto* edit = new TEdit(&form, &form);
    edit->setText("kept");
    // The empty name and an unknown name both behave as absent: checks fail, reads give empty
    // values, and every write is ignored, including assigning a handler, which the final check of
    // the text confirms.
    for (const char* name : {"", "NoSuchProperty"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(CheckPropertyExist(edit, name));
        EXPECT_EQ(GetStringProperty(edit, name), "");
        EXPECT_EQ(GetOrdinalProperty(edit, name), 0);
        SetStringProperty(edit, name, "changed");
        SetOrdinalProperty(edit, name, 5);
        EXPECT_FALSE(GetObjectMethod(edit, name).assigned());
        SetObjectMethod(edit, name, TNotifyEvent::method([](QObject*) {}));
    }
    EXPECT_EQ(edit->text(), "kept");
    EXPECT_FALSE(CheckPropertyExist(nullptr, "Text"));
    EXPECT_EQ(GetStringProperty(nullptr, "Text"), "");
    EXPECT_EQ(GetOrdinalProperty(nullptr, "Tag"), 0);
    SetStringProperty(nullptr, "Text", "x");
    // Reading a string as an ordinal (or the reverse) answers the empty value of the asked kind.
    EXPECT_EQ(GetOrdinalProperty(edit, "Text"), 0);
    EXPECT_EQ(GetStringProperty(edit, "MaxLength"), "");
}

TEST(Properties, ColourIsABgrNumberAndSystemColoursFollowThePalette)
{
    EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
    // TColor keeps red in the low byte and blue in the high byte, so 0x00A0B0C0 gives red C0,
    // green B0 and blue A0. The reverse conversion packs 12 34 56 as 0x563412.
    EXPECT_EQ(ColorToQColor(0x00A0B0C0), QColor(0xC0, 0xB0, 0xA0));
    EXPECT_EQ(QColorToColor(QColor(0x12, 0x34, 0x56)), 0x563412);
    // System colours are not fixed numbers; they resolve to roles of the current application
    // palette.
    EXPECT_EQ(ColorToQColor(clWindow), QGuiApplication::palette().color(QPalette::Base));
    EXPECT_EQ(ColorToQColor(clBtnFace), QGuiApplication::palette().color(QPalette::Button));

    TForm form;
    auto* edit = new TEdit(&form, &form);
    // An edit's default colour reads back as the system colour itself rather than its palette
    // value. Writing a colour changes the widget's background role.
    EXPECT_EQ(GetOrdinalProperty(edit, "Color"), clWindow);
    SetOrdinalProperty(edit, "Color", clYellow);
    EXPECT_EQ(edit->palette().color(edit->backgroundRole()), QColor(255, 255, 0));
}

TEST(Properties, FontSizeAndHeightAreTwoViewsOfOneValue)
{
    TFont font;
    // Size is in points and Height is in pixels with a negative sign. The expected numbers match a
    // 96/72 scale: 12 points give 16 pixels, and 12 pixels give 9 points.
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
    font.SetHeight(-12);
    EXPECT_EQ(font.Size(), 9);
    TForm form;
    auto* label = new TLabel(&form, &form);
    label->Font()->SetName("Noto Serif CJK SC");
    label->Font()->SetSize(14);
    label->Font()->SetCharset(TFont::GB2312_CHARSET);
    EXPECT_EQ(label->font().pointSize(), 14);
    EXPECT_EQ(label->font().families().value(0), "Noto Serif CJK SC");
    // The charset reads back as its number, 134 for GB2312_CHARSET.
    EXPECT_EQ(GetOrdinalProperty(label->Font(), "Charset"), 134);
}

TEST(PropertyText, EveryKindWritesAndReadsBackAsText)
{
    TForm form;
    auto* edit = new TEdit(&form, &form);
    auto* combo = new TComboBox(&form, &form);
    auto* memo = new TMemo(&form, &form);
    auto* panel = new TPanel(&form, &form);
    auto* list = new TListView(&form, &form);
    // Writes accept loose forms and reads give one fixed form. A $ prefix means hexadecimal, so
    // $10 reads 16 and $00123456 reads 1193046. Booleans and enumerations ignore case and spaces,
    // and sets come back reordered without spaces. Named colours and charsets keep their names
    // while plain numbers stay numeric, and string list text gains a CRLF after each line.
    const TextCase cases[] = {
        {edit, "Text", " A01 ", " A01 "},
        {edit, "MaxLength", "$10", "16"},
        {edit, "ReadOnly", " true ", "True"},
        {edit, "PasswordChar", "*", "*"},
        {edit, "Color", "clRed", "clRed"},
        {edit, "Color", "$00123456", "1193046"},
        {edit, "font.Style", "[ fsItalic, fsBold ]", "[fsBold,fsItalic]"},
        {edit, "Font.Style", "[]", "[]"},
        {edit, "Font.Color", "clWindowText", "clWindowText"},
        {edit, "Font.Charset", "GB2312_CHARSET", "GB2312_CHARSET"},
        {edit, "Font.Charset", "3", "3"},
        {combo, "Style", " csdropdownlist ", "csDropDownList"},
        {combo, "Style", "1", "csSimple"},
        {panel, "BevelOuter", "bvLowered", "bvLowered"},
        {list, "ViewStyle", "vsReport", "vsReport"},
        {memo, "Lines", "a\nb", "a\r\nb\r\n"},
        {memo, "Lines", "", ""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " = " + c.written);
        // The path is resolved first, so that a dotted path such as Font.Style yields the font
        // object and the property name for the text calls.
        const TPropertyRef ref = FindPropertyPath(c.target, c.path);
        ASSERT_TRUE(ref.isValid());
        EXPECT_TRUE(SetPropertyText(ref.object, ref.property, QString::fromUtf8(c.written)));
        EXPECT_EQ(GetPropertyText(ref.object, ref.property).toStdString(), c.read);
    }
}

TEST(PropertyText, TextsThatDoNotFitChangeNothing)
{
    TForm form;
    auto* combo = new TComboBox(&form, &form);
    combo->SetStyle(TComboBox::csSimple);
    // Each text is invalid for its property: an unknown name, an ordinal with no matching style, a
    // non-boolean, a non-number, an unknown colour, or a set with an unknown member. The read-back
    // shows that nothing was written, not even the valid fsBold.
    const TextCase cases[] = {
        {combo, "Style", "csNoSuchStyle", "csSimple"},
        {combo, "Style", "17", "csSimple"},
        {combo, "Enabled", "Maybe", "True"},
        {combo, "Width", "wide", "100"},
        {combo, "Color", "clNoSuchColour", "clWindow"},
        {combo, "Font.Style", "[fsBold, fsShadow]", "[]"},
    };
    // Sizing the combo here is what makes the untouched Width read back as 100.
    combo->resize(100, 20);
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.written);
        const TPropertyRef ref = FindPropertyPath(c.target, c.path);
        ASSERT_TRUE(ref.isValid());
        EXPECT_FALSE(SetPropertyText(ref.object, ref.property, c.written));
        EXPECT_EQ(GetPropertyText(ref.object, ref.property).toStdString(), c.read);
    }
    // Resolution also fails when the last segment of the path names no property.
    EXPECT_FALSE(FindPropertyPath(combo, "Font.NoSuchProperty").isValid());
    EXPECT_FALSE(FindPropertyPath(combo, "Text.Length").isValid());  // a text has no sub-properties
}

TEST(PropertyText, QtsOwnPropertiesNeverShadowThePublishedOnes)
{
    TForm form;
    auto* edit = new TEdit(&form, &form);
    // Each spelling resolves to the TFont object rather than to the QFont that Qt's own font
    // property holds.
    for (const char* path : {"font.Name", "FONT.NAME", "Font.Name"}) {
        SCOPED_TRACE(path);
        const TPropertyRef ref = FindPropertyPath(edit, path);
        ASSERT_TRUE(ref.isValid());
        EXPECT_EQ(ref.object, edit->Font());
    }
    // The lookup answers with the property under its published spelling.
    EXPECT_EQ(QString(FindPublishedProperty(edit, "text").name()), "Text");
    EXPECT_FALSE(FindPublishedProperty(edit, "windowTitle").isValid());  // Qt's own, unpublished
}

TEST(PropertyText, StringListTextEndsEveryLineWithCrLf)
{
    struct LinesCase {
        const char* text;
        QStringList lines;
    };
    // CRLF, LF and CR each end a line, and a final terminator adds no empty line. So a lone CRLF
    // is one empty line, and a CRLF doubled after a gives a followed by an empty line.
    const LinesCase cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"\r\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
    };
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToStrings(c.text), c.lines);
    }
    // Every line, the last included, gets a CRLF, and an empty list gives an empty text.
    EXPECT_EQ(StringsToText({"a", "b"}), "a\r\nb\r\n");
    EXPECT_EQ(StringsToText({}), "");
}

TEST(LibVCLs, StringListsTakeCrLfTextAndReadItBack)
{
    TForm form;
    auto* memo = new TMemo(&form, &form);
    SetStringProperty(memo, "Lines", "甲\r\n乙\r\n");
    EXPECT_EQ(memo->Lines(), QStringList({"甲", "乙"}));
    // Reading back gives the CRLF form, with a terminator after the last line as well.
    EXPECT_EQ(GetStringProperty(memo, "lines"), "甲\r\n乙\r\n");
}
