/*
 * Checks that a DataPacket's fields and rows convert to a Variant and back unchanged, null cells
 * and an empty row list included, and that malformed Variants, or rows that do not match the
 * fields, throw VariantError.
 */
#include "platform/DataPacket.h"

#include <gtest/gtest.h>

using namespace vyk;

TEST(DataPacket, RoundTripsFieldsAndRows)
{
    DataPacket p;
    p.fields = {{"TJ001", "string", 4, "单别"}, {"TJ005", "float", 0, ""}};
    p.rows = {{"5D01", 12.5}, {"5D02", Variant::null()}};
    const DataPacket back = DataPacket::fromVariant(p.toVariant());
    EXPECT_EQ(back.fields, p.fields);
    EXPECT_EQ(back.rows, p.rows);

    DataPacket empty;
    empty.fields = p.fields;
    EXPECT_TRUE(DataPacket::fromVariant(empty.toVariant()).rows.empty());
}

TEST(DataPacket, RejectsMalformedPackets)
{
    EXPECT_THROW(DataPacket::fromVariant(Variant("x")), VariantError);
    EXPECT_THROW(DataPacket::fromVariant(VarArrayOf({VarArrayOf({VarArrayOf({"A"})}), Variant()})),
                 VariantError);
    DataPacket bad;
    bad.fields = {{"A", "string", 1, ""}};
    // A two-value row against a single field is refused when converting to a Variant.
    bad.rows = {{1, 2}};
    EXPECT_THROW(bad.toVariant(), VariantError);
}
