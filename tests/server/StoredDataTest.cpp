/*
 * Checks, on each backend, how the connected module keeps per-user filter schemes and named print
 * layouts. Schemes go through InsertConTable, ChangeConName and DeleteConTable. They are read back
 * by LoadTable followed by the pvdConSave provider, which must also apply an UpdateDelta. Layouts
 * are written, read, locked, overwritten and deleted through RunInsUpdSQL, GetBlobField,
 * RunUpdFlagSQL and RunDeleteSQL. Their names are limited by legacy byte length.
 */
#include "ServerFixture.h"

#include "platform/DataPacket.h"
#include "platform/LegacyText.h"
#include "platform/rpc/UpdateDelta.h"

using namespace vyk;
using vyk::test::ServerObjectsTest;

namespace {

// Builds the array InsertConTable takes: scheme name, owner, a fixed stamp, program TARN52, a
// fixed control list, the condition text and whether an existing name may be overwritten.
Variant scheme(const std::string& name, const std::string& user, const char* values, bool overwrite)
{
    return VarArrayOf({name, user, "20260105", "TARN52", "cbo1.itemindex;splTJ001.style;", values, overwrite});
}

// Key of one scheme for ChangeConName and DeleteConTable: name, owner (U001 unless given) and
// program.
Variant key(const std::string& name, const std::string& user = "U001")
{
    return VarArrayOf({name, user, "TARN52"});
}

// LoadTable must run first. It picks the user whose TARN52 schemes the pvdConSave provider then
// returns, which is why U001 and U002 get different rows below.
DataPacket schemes(const DispatchPtr& rdm, const std::string& user)
{
    rdm->call("LoadTable", {VarArrayOf({user, "TARN52"})});
    return DataPacket::fromVariant(rdm->call("AS_GetRecords", {"pvdConSave", "", Variant()}));
}

// Header for a new layout record, with options empty unless given.
Variant newHeader(const std::string& name, const char* options = "")
{
    return VarArrayOf({"DEMO", "DS", "ADMIN", "TfrmTarn52Fmt", name, "", options});
}

// Header for overwriting a layout. Unlike newHeader, it carries a sequence string in the fourth
// slot and the form class in the fifth.
Variant overwriteHeader(const std::string& name, const std::string& sequence)
{
    return VarArrayOf({"DEMO", "U001", "", sequence, "TfrmTarn52Fmt", name, ""});
}

}  // namespace

TEST_P(ServerObjectsTest, SchemesAreSavedRenamedAndDeletedPerUserAndProgram)
{
    DispatchPtr rdm = connectedModule("U001");
    EXPECT_EQ(rdm->call("InsertConTable", {scheme("本月供应商", "U001", "0\r\nsp_Range\x03S0001\x03S0003\r\n", false)}),
              Variant(""));
    EXPECT_EQ(rdm->call("InsertConTable", {scheme("全部", "U001", "1\r\n", false)}), Variant(""));
    EXPECT_EQ(rdm->call("InsertConTable", {scheme("别人的", "U002", "1\r\n", false)}), Variant(""));
    // An existing name is refused unless the caller asks to overwrite.
    EXPECT_FALSE(rdm->call("InsertConTable", {scheme("全部", "U001", "0\r\n", false)}).toString().empty());
    // With the overwrite flag the same name succeeds, and its values become "0\r\n", as the read
    // below shows.
    EXPECT_EQ(rdm->call("InsertConTable", {scheme("全部", "U001", "0\r\n", true)}), Variant(""));

    DataPacket mine = schemes(rdm, "U001");
    // Two rows, not three: the scheme saved for U002 is not returned for U001.
    ASSERT_EQ(mine.rows.size(), 2u);
    EXPECT_EQ(mine.fields[0].name, "NCONDITION");
    EXPECT_EQ(mine.fields[5].name, "VCONDITION");
    // The overwritten 全部 is the first row and 本月供应商 the second, and the values keep their CR LF
    // and \x03 separators.
    EXPECT_EQ(mine.rows[0][0], Variant("全部"));
    EXPECT_EQ(mine.rows[0][5], Variant("0\r\n"));
    EXPECT_EQ(mine.rows[1][5], Variant("0\r\nsp_Range\x03S0001\x03S0003\r\n"));

    // Renaming onto a name that already exists is refused with a non-empty message.
    EXPECT_FALSE(rdm->call("ChangeConName", {key("全部"), key("本月供应商")}).toString().empty());
    EXPECT_EQ(rdm->call("ChangeConName", {key("全部"), key("所有单据")}), Variant(""));
    // After the rename the name 全部 no longer exists, so renaming it again fails.
    EXPECT_FALSE(rdm->call("ChangeConName", {key("全部"), key("再改")}).toString().empty());
    EXPECT_EQ(rdm->call("DeleteConTable", {key("本月供应商")}), Variant(""));
    // The second delete finds nothing and returns a message instead of an empty string.
    EXPECT_FALSE(rdm->call("DeleteConTable", {key("本月供应商")}).toString().empty());

    mine = schemes(rdm, "U001");
    ASSERT_EQ(mine.rows.size(), 1u);
    EXPECT_EQ(mine.rows[0][0], Variant("所有单据"));
    // U002's scheme is untouched by U001's renames and deletions.
    EXPECT_EQ(schemes(rdm, "U002").rows.size(), 1u);
}

TEST_P(ServerObjectsTest, SchemeDatasetAppliesItsDelta)
{
    DispatchPtr rdm = connectedModule("U001");
    for (const char* name : {"甲", "乙", "丙"})
        ASSERT_EQ(rdm->call("InsertConTable", {scheme(name, "U001", "1\r\n", false)}), Variant(""));
    const DataPacket read = schemes(rdm, "U001");  // 丙, 乙, 甲 by name order of the database

    // Looks up a row of the first read by name. The delta needs rows as they were read, not as
    // they are now.
    auto row = [&](const char* name) {
        for (const auto& r : read.rows)
            if (r[0] == Variant(name))
                return r;
        throw std::runtime_error("missing row");
    };
    // Three changes of different kinds: modify 甲 (new name and values), delete 乙, and insert 丁 as
    // a copy of 丙's row under a new name.
    UpdateDelta delta;
    delta.fields = read.fields;
    auto renamed = row("甲");
    renamed[0] = "甲二";
    renamed[5] = "2\r\n";
    delta.changes.push_back({UpdateDelta::Kind::Modified, row("甲"), renamed});
    delta.changes.push_back({UpdateDelta::Kind::Deleted, row("乙"), {}});
    auto added = row("丙");
    added[0] = "丁";
    delta.changes.push_back({UpdateDelta::Kind::Inserted, {}, added});
    // Already renamed by ChangeConName: applying the same rename again is not an error.
    ASSERT_EQ(rdm->call("ChangeConName", {key("丙"), key("丙二")}), Variant(""));
    auto again = row("丙");
    again[0] = "丙二";
    // The old row still names 丙 while the database already holds 丙二. This change counts as applied
    // because it matches under its new key.
    delta.changes.push_back({UpdateDelta::Kind::Modified, row("丙"), again});
    // The result counts changes that could not be applied: 0 here for all four, and 1 for the
    // single stale delete below.
    EXPECT_EQ(rdm->call("AS_ApplyUpdates", {"pvdConSave", delta.toVariant()}), Variant(0));

    const DataPacket after = schemes(rdm, "U001");
    std::vector<std::string> names;
    for (const auto& r : after.rows)
        names.push_back(r[0].toString() + "=" + r[5].toString());
    // Three rows remain: 甲二, 丁 and 丙二, with 乙 gone.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_NE(std::find(names.begin(), names.end(), "甲二=2\r\n"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "丁=1\r\n"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "丙二=1\r\n"), names.end());

    // A row that no longer exists under either key counts as not applied.
    UpdateDelta stale;
    stale.fields = read.fields;
    // 乙 was deleted by the first delta, so this delete finds no row under either key.
    stale.changes.push_back({UpdateDelta::Kind::Deleted, row("乙"), {}});
    EXPECT_EQ(rdm->call("AS_ApplyUpdates", {"pvdConSave", stale.toVariant()}), Variant(1));
    // The same delta sent to Provider1 throws instead of returning a count.
    EXPECT_THROW(rdm->call("AS_ApplyUpdates", {"Provider1", stale.toVariant()}), DispatchError);
}

TEST_P(ServerObjectsTest, StoredLayoutsAreWrittenLockedOverwrittenAndDeleted)
{
    DispatchPtr rdm = connectedModule();
    // Layout text is given as separate lines; GetBlobField returns it joined with CR LF.
    Variant lines = VarArrayOf({"inherited frmTarn52Fmt: TfrmTarn52Fmt", "  Caption = '委外验退件退回单'", "end"});
    Variant size = 1;
    // Positional arguments: overwrite flag, layout lines, header and a size value. callRef lets
    // the module write back into the vector.
    std::vector<Variant> args{false, lines, newHeader("标准格式", "cbo1:itemindex=0"), size};
    EXPECT_EQ(rdm->callRef("RunInsUpdSQL", args), Variant(1));
    args[2] = newHeader("标准格式");
    EXPECT_EQ(rdm->callRef("RunInsUpdSQL", args), Variant(-1)) << "a second new record under the same name";

    // The second slot is filled by GetBlobField: element 0 is the sequence string, element 1 the
    // joined text.
    std::vector<Variant> fetch{VarArrayOf({"TfrmTarn52Fmt", "标准格式"}), Variant()};
    EXPECT_EQ(rdm->callRef("GetBlobField", fetch), Variant(1));
    // A newly inserted layout reads back with sequence "0".
    EXPECT_EQ(fetch[1][0], Variant("0"));
    EXPECT_EQ(fetch[1][1], Variant("inherited frmTarn52Fmt: TfrmTarn52Fmt\r\n  Caption = '委外验退件退回单'\r\nend"));

    // The lock only holds for the sequence that was read.
    EXPECT_EQ(rdm->call("RunUpdFlagSQL", {VarArrayOf({7, "7", "TfrmTarn52Fmt", "标准格式"})}), Variant(-1));
    // Sequence 0 matches the stored layout, so this lock succeeds where 7 above returned -1.
    EXPECT_EQ(rdm->call("RunUpdFlagSQL", {VarArrayOf({0, "0", "TfrmTarn52Fmt", "标准格式"})}), Variant(1));
    std::vector<Variant> overwrite{true, VarArrayOf({"object x: TQRLabel", "end"}), overwriteHeader("标准格式", "1"),
                                   size};
    // Overwrite carrying sequence "1"; the stored sequence reads "1" afterwards.
    EXPECT_EQ(rdm->callRef("RunInsUpdSQL", overwrite), Variant(1));
    EXPECT_EQ(rdm->callRef("GetBlobField", fetch), Variant(1));
    EXPECT_EQ(fetch[1][0], Variant("1"));
    EXPECT_EQ(fetch[1][1], Variant("object x: TQRLabel\r\nend"));
    // Overwriting a name that was never stored returns -1 instead of creating it.
    overwrite[2] = overwriteHeader("不存在", "1");
    EXPECT_EQ(rdm->callRef("RunInsUpdSQL", overwrite), Variant(-1));

    // Names are limited by the declared column length, counted in legacy bytes.
    args[2] = newHeader("一二三四五六七八九十");  // 20 bytes
    // Exactly 20 legacy bytes is accepted; one more byte is refused with -1.
    EXPECT_EQ(rdm->callRef("RunInsUpdSQL", args), Variant(1));
    args[2] = newHeader("一二三四五六七八九十1");  // 21 bytes
    EXPECT_EQ(rdm->callRef("RunInsUpdSQL", args), Variant(-1));

    // After the delete, GetBlobField returns 0 and leaves its second slot empty.
    EXPECT_EQ(rdm->call("RunDeleteSQL", {VarArrayOf({"TfrmTarn52Fmt", "标准格式"})}), Variant(1));
    EXPECT_EQ(rdm->callRef("GetBlobField", fetch), Variant(0));
    EXPECT_TRUE(fetch[1].isEmpty());
    // A header with a single element throws instead of returning -1.
    EXPECT_THROW(rdm->call("RunInsUpdSQL", {false, lines, VarArrayOf({"DEMO"}), size}), DispatchError);
}

TEST_P(ServerObjectsTest, LayoutNamesAreMeasuredAsTheClientMeasuresThem)
{
    // The declared NT002 length is 20 legacy bytes; the client limits a name with
    // legacyByteLength, so the server must accept exactly the names the client lets through.
    struct NameCase {
        const char* name;
        int legacyBytes;
    };
    const NameCase cases[] = {
        {"一二三四五六七八九十", 20},
        {"一二三四五六七八九十1", 21},
        {"€€€€€€€€€€€€€€€€€€€€", 20},           // one byte in code page 936
        {"😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀", 20},  // not in the code page: stored as '?'
        {"𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀𠀀", 21},
    };
    DispatchPtr rdm = connectedModule();
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the table itself first: each expected count must agree with legacyByteLength
        // before the server is asked.
        ASSERT_EQ(legacyByteLength(c.name), c.legacyBytes);
        std::vector<Variant> args{false, VarArrayOf({"object x: TQRLabel", "end"}), newHeader(c.name), 1};
        // Accepted (1) exactly when the client-side length is at most 20. So 20 euro signs or 20
        // emoji pass, but 21 characters outside the code page fail.
        EXPECT_EQ(rdm->callRef("RunInsUpdSQL", args), Variant(c.legacyBytes <= 20 ? 1 : -1));
    }
}
