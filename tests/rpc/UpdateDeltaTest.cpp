/*
 * Checks that an UpdateDelta keeps its fields and its changes through toVariant and fromVariant,
 * and that fromVariant rejects malformed packets with VariantError.
 */
#include "platform/rpc/UpdateDelta.h"

#include <gtest/gtest.h>

namespace vyk {
namespace {

TEST(RpcUpdateDelta, ChangesSurviveTheVariantForm)
{
    UpdateDelta delta;
    delta.fields = {{"NCONDITION", "string", 20, "Name"}, {"QTY", "integer", 4, ""}};
    // One change of each kind: the Deleted change has only original values, the Inserted change
    // only current values, and the Modified change carries a null to show that nulls survive.
    delta.changes = {{UpdateDelta::Kind::Deleted, {"gone", 1}, {}},
                     {UpdateDelta::Kind::Modified, {"old", 2}, {"new", Variant::null()}},
                     {UpdateDelta::Kind::Inserted, {}, {"added", 3}}};
    const UpdateDelta back = UpdateDelta::fromVariant(delta.toVariant());
    EXPECT_EQ(back.fields, delta.fields);
    ASSERT_EQ(back.changes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back.changes[i].kind, delta.changes[i].kind);
        EXPECT_EQ(back.changes[i].original, delta.changes[i].original);
        EXPECT_EQ(back.changes[i].current, delta.changes[i].current);
    }
}

TEST(RpcUpdateDelta, MalformedDeltasAreRefused)
{
    // Builds raw packets directly rather than through UpdateDelta, so the rows can break the rules
    // the cases exercise: the packet needs a RowStatus field, each original row must be followed
    // by a modified row, and a modified row must follow an original.
    const auto packet = [](std::vector<FieldDef> fields, std::vector<std::vector<Variant>> rows) {
        return DataPacket{std::move(fields), std::move(rows)}.toVariant();
    };
    const FieldDef status{"RowStatus", "string", 10, ""};
    const FieldDef name{"NAME", "string", 10, ""};
    const struct {
        const char* name;
        Variant delta;
    } cases[] = {
        {"not a packet", Variant("delta")},
        {"no status field", packet({name}, {{"x"}})},
        {"original without modified", packet({status, name}, {{"original", "x"}})},
        {"original followed by another original", packet({status, name}, {{"original", "x"}, {"original", "y"}})},
        {"modified alone", packet({status, name}, {{"modified", "x"}})},
        {"unknown status", packet({status, name}, {{"changed", "x"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(UpdateDelta::fromVariant(c.delta), VariantError);
    }
}

}  // namespace
}  // namespace vyk
