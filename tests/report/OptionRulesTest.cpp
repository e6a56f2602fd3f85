// Send routing, the sent/unsent condition and the option conditions of stored layouts.
#include "report/OptionRules.h"

#include <gtest/gtest.h>

#include <map>

using namespace vyk::report;

TEST(OptionRules, SendRouteOfTheSlipReport)
{
    // Entries are separated by ';', each made of a kind, a key field and an address field. The way
    // picks an entry by index, so way 0 is the first FAX entry and way 3 is the EMAIL entry with
    // empty fields.
    const std::string routing = "FAX,TJ001,PURMA010;EMAIL,TJ001,PURMA011;FAX,,;EMAIL,,;";
    struct Case {
        int way;
        bool sending;
        int sendType;
        const char* keyField;
        const char* addressField;
        bool typed;
    };
    // FAX gives send type 2 and EMAIL gives 1. Empty key and address fields mean the target is
    // typed by hand. Printing gives type 0 with nothing to type. A way past the last entry keeps
    // the given type 1 with empty fields, which counts as typed.
    const Case cases[] = {
        {0, true, 2, "TJ001", "PURMA010", false}, {1, true, 1, "TJ001", "PURMA011", false},
        {2, true, 2, "", "", true},               {3, true, 1, "", "", true},
        {2, false, 0, "", "", false},  // print chosen: nothing to type
        {4, true, 1, "", "", true},    // no entry: the send type stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.way) + (c.sending ? " sending" : " printing"));
        const TSendRoute r = SendRouteOf(routing, c.way, c.sending, 1);
        EXPECT_EQ(r.SendType, c.sendType);
        EXPECT_EQ(r.KeyField, c.keyField);
        EXPECT_EQ(r.AddressField, c.addressField);
        EXPECT_EQ(TargetIsTyped(r), c.typed);
    }
    EXPECT_EQ(SendRouteOf("fax,K,A;", 0, true, 0).SendType, 2);  // the kind is read upper-cased
}

TEST(OptionRules, SendStatusCondition)
{
    // 0 and 1 give opposite comparisons; any other value, -1 included, gives no condition.
    EXPECT_EQ(SendStatusCondition(0), "<>0");
    EXPECT_EQ(SendStatusCondition(1), "=0");
    EXPECT_EQ(SendStatusCondition(2), "");
    EXPECT_EQ(SendStatusCondition(-1), "");
}

TEST(OptionRules, FormatConditionMatchesOnlyWhenEveryLineNamesAControlInThatState)
{
    const std::map<std::string, std::string, std::less<>> controls = {{"cbo1", "1"}, {"rgSendType", "0"}};
    const TControlState stateOf = [&](std::string_view name) -> std::optional<std::string> {
        const auto it = controls.find(name);
        return it == controls.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    struct Case {
        const char* name;
        const char* text;
        bool matches;
    };
    // Lines take the form control:property=value and may end with CR LF or LF; blank text matches.
    // A single differing value fails the match, and so does a control that stateOf does not know.
    // stateOf is asked by control name only, and a control named twice is compared against its
    // first value.
    const Case cases[] = {
        {"empty", "", true},
        {"blank", "  \r\n", true},
        {"one line", "cbo1:ItemIndex=1", true},
        {"two lines, final break", "cbo1:ItemIndex=1\r\nrgSendType:ItemIndex=0\r\n", true},
        {"other value", "cbo1:ItemIndex=0", false},
        {"second line differs", "cbo1:ItemIndex=1\nrgSendType:ItemIndex=1", false},
        {"control the form lacks", "cbo1:ItemIndex=1\r\nchkMissing:Checked=1", false},
        {"the first value of a repeated key counts", "cbo1:ItemIndex=1\r\ncbo1:ItemIndex=0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchFormatCondition(c.text, stateOf), c.matches);
    }
}

TEST(OptionRules, FooterAndSignOffBlockOfADocumentKind)
{
    struct Case {
        const char* name;
        TBlockSource source;
        const char* code;
        bool enabled;
    };
    // The source fields are, in order: kind code, kind flag, whether a program exists, program
    // code and program flag. A kind code wins and its flag decides. Without a kind code, a program
    // code is used with the program's flag. With neither a code nor a program, the block is
    // enabled unless the kind flag is "N". A program without a code stays enabled.
    const Case cases[] = {
        {"kind code, enabled", {"N01", "Y", true, "N02", "N"}, "N01", true},
        {"kind code, kind says no", {"N01", "N", true, "N02", "Y"}, "N01", false},
        {"no kind code, no program: editable", {"", "", false, "", ""}, "", true},
        {"no kind code, no program, kind says N", {"", "N", false, "", ""}, "", false},
        {"program code", {"", "Y", true, "N02", "Y"}, "N02", true},
        {"program code, program says no", {"", "Y", true, "N02", "N"}, "N02", false},
        {"program without code", {"", "N", true, "", "N"}, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TBlockSetting s = BlockSettingOf(c.source);
        EXPECT_EQ(s.Code, c.code);
        EXPECT_EQ(s.Enabled, c.enabled);
    }
}
