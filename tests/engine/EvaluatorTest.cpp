#include <gtest/gtest.h>

#include "engine/Evaluator.h"
#include "engine/MemDataSet.h"

namespace {

struct EvaluatorFixture : ::testing::Test {
    TMemDataSet ds{"ClientDataSet1", {"TJ001", "TJ002", "QTY", "PRICE"}};
    TMemDataSet other{"ClientDataSet2", {"NAME"}};
    TQREvaluator ev;

    void SetUp() override
    {
        ds.appendRow({"S001", "5901", 3, 2.5});
        ds.appendRow({"S002", "5902", 10, 0.1});
        other.appendRow({"甲方"});
        ev.setDataSets({&ds, &other});
        ev.setFunctions({[] { return 7; }, [] { return 1; }, [] { return std::string("验退单"); }});
    }
};

}  // namespace

TEST_F(EvaluatorFixture, ResultsOnTheCurrentRecord)
{
    struct Case {
        const char* expression;
        const char* expected;
    };
    const Case cases[] = {
        {"ClientDataSet1.TJ001", "S001"},
        {"clientdataset1.tj002", "5901"},
        {"TJ001 + '-' + TJ002", "S001-5901"},
        {"ClientDataSet2.NAME + \"/\" + REPORTTITLE", "甲方/验退单"},
        {"QTY * PRICE", "7.5"},
        {"(QTY + 1) * 2 - 10 / 4", "5.5"},
        {"-QTY + 1", "-2"},
        {"QTY > 2", "True"},
        {"QTY >= 4", "False"},
        {"TJ001 = 'S001' AND QTY <> 3", "False"},
        {"TJ001 = 'S001' OR NOT QTY = 3", "True"},
        {"TJ001 < 'S002'", "True"},
        {"PAGENUMBER", "7"},
        {"'Page ' + PAGENUMBER()", "Page 7"},
        {"COLUMNNUMBER + 1", "2"},
        {"'it''s'", "it's"},
        {"1.25", "1.25"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        ev.prepare(c.expression);
        EXPECT_EQ(ev.resultText(), c.expected);
    }
}

TEST_F(EvaluatorFixture, PreparedExpressionFollowsTheCursorUntilUnprepared)
{
    ev.prepare("TJ001 + ':' + QTY");
    EXPECT_EQ(ev.resultText(), "S001:3");
    ds.next();
    EXPECT_EQ(ev.resultText(), "S002:10");
    ev.unprepare();
    EXPECT_FALSE(ev.isPrepared());
    EXPECT_THROW(ev.resultText(), std::logic_error);
}

TEST_F(EvaluatorFixture, ErrorsNameThePosition)
{
    struct Case {
        const char* expression;
        int position;
        const char* message;
    };
    const Case cases[] = {
        {"TJ001 +", 8, "Syntax error: unexpected end of expression at position 8"},
        {"(QTY + 1", 9, "Syntax error: ')' expected at position 9"},
        {"QTY # 2", 5, "Syntax error: unexpected character '#' at position 5"},
        {"'open", 1, "Syntax error: unterminated string at position 1"},
        {"QTY 2", 5, "Syntax error: unexpected '2' at position 5"},
        {"ClientDataSet1.TJ999", 16, "Unknown field 'TJ999' in ClientDataSet1 at position 16"},
        {"Nowhere.TJ001", 1, "Unknown dataset 'Nowhere' at position 1"},
        {"1 + Bogus", 5, "Unknown identifier 'Bogus' at position 5"},
        {"1.2.3", 1, "Syntax error: bad number '1.2.3' at position 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        try {
            ev.prepare(c.expression);
            ADD_FAILURE() << "no error";
        } catch (const TExprError& e) {
            EXPECT_EQ(e.position(), c.position);
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(ev.isPrepared());
    }
}

TEST_F(EvaluatorFixture, RuntimeErrorsAreReportedNotCrashed)
{
    ev.prepare("QTY / (QTY - 3)");
    EXPECT_THROW(ev.resultText(), std::runtime_error);
    ev.prepare("TJ001 * 2");
    EXPECT_THROW(ev.resultText(), std::runtime_error);
}
