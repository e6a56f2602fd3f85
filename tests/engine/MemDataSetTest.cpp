#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/MemDataSet.h"

// The cursor rules the engine's group footers and record step-back depend on.
TEST(MemDataSet, CursorStaysOnTheEdgeRecords)
{
    TMemDataSet ds("ClientDataSet1", {"TJ001"});
    for (const char* v : {"a", "b", "c"})
        ds.appendRow({v});
    struct Step {
        void (TMemDataSet::*move)();
        int recNo;
        bool eof, bof;
        const char* value;
    };
    const Step steps[] = {
        {&TMemDataSet::first, 1, false, true, "a"}, {&TMemDataSet::next, 2, false, false, "b"},
        {&TMemDataSet::next, 3, false, false, "c"}, {&TMemDataSet::next, 3, true, false, "c"},
        {&TMemDataSet::prior, 2, false, false, "b"}, {&TMemDataSet::prior, 1, false, false, "a"},
        {&TMemDataSet::prior, 1, false, true, "a"},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(++i);
        (ds.*s.move)();
        EXPECT_EQ(ds.recNo(), s.recNo);
        EXPECT_EQ(ds.eof(), s.eof);
        EXPECT_EQ(ds.bof(), s.bof);
        EXPECT_EQ(ds.fieldText("tj001"), s.value);
    }
}

TEST(MemDataSet, EmptyAndBadInput)
{
    TMemDataSet ds("ClientDataSet1", {"TJ001", "TJ002"});
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 0);
    EXPECT_TRUE(ds.fieldValue("TJ001").isNull());
    EXPECT_THROW(ds.fieldValue("TJ999"), std::out_of_range);
    EXPECT_THROW(ds.appendRow({"only one"}), std::invalid_argument);
}
