// Statements that run too long are stopped inside the database, a stopping server stops the
// ones running, and answers past the row or byte limit are refused, on SQLite and PostgreSQL.

#include "ServerFixture.h"

#include "db/StatementLimits.h"
#include "platform/DataPacket.h"

#include <chrono>
#include <future>

using namespace vyk;
using vyk::test::ServerObjectsTest;

namespace {

using namespace std::chrono_literals;

// Counts for ever; only an interruption ends it.
const char kEndless[] = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT MAX(x) FROM c";

class StatementLimitsTest : public ServerObjectsTest {
protected:
    void TearDown() override { db::setStatementLimits({}); }

    static void limit(int timeoutMs, std::size_t maxRows = 1000000, std::size_t maxBytes = 1 << 30)
    {
        db::setStatementLimits({timeoutMs, maxRows, maxBytes});
    }
    // The error of a provider call, "(no error)" when it succeeds.
    static std::string errorOf(const DispatchPtr& rdm, const std::string& sql)
    {
        try {
            rdm->call("AS_GetRecords", {"pvdTemp", sql, Variant()});
        } catch (const DispatchError& e) {
            return e.what();
        }
        return "(no error)";
    }
};

TEST_P(StatementLimitsTest, StatementPastItsTimeIsStoppedAndTheModuleGoesOn)
{
    limit(300);
    const DispatchPtr rdm = connectedModule();
    EXPECT_EQ(errorOf(rdm, kEndless), "The statement was stopped after running longer than the server's limit of 300 ms");
    EXPECT_FALSE(select(rdm, "SELECT TJ001 FROM $$MOCTJ").empty());
}

TEST_P(StatementLimitsTest, CancellingStopsTheStatementsRunningNow)
{
    limit(0);  // no time limit: only the cancel can end it
    const DispatchPtr rdm = connectedModule();
    auto running = std::async(std::launch::async, [&] { return errorOf(rdm, kEndless); });
    // Cancel until it lands: a cancel before the statement starts does not stop it.
    for (int i = 0; i < 100 && running.wait_for(100ms) != std::future_status::ready; ++i)
        db::cancelRunningStatements();
    ASSERT_EQ(running.wait_for(5s), std::future_status::ready);
    EXPECT_EQ(running.get(), "The statement was stopped: the application server is shutting down");
    EXPECT_FALSE(select(rdm, "SELECT TJ001 FROM $$MOCTJ").empty());
}

TEST_P(StatementLimitsTest, AnswersPastTheRowOrByteLimitAreRefused)
{
    const DispatchPtr rdm = connectedModule();
    const std::size_t rows = select(rdm, "SELECT TJ001, TJ002, TJ003 FROM $$MOCTJ").size();
    ASSERT_GT(rows, 4u);
    const struct {
        const char* name;
        std::size_t maxRows, maxBytes;
        const char* error;
    } cases[] = {
        {"rows at the limit", rows, 1 << 30, "(no error)"},
        {"one row too many", rows - 1, 1 << 30, "The answer has more than "},
        {"bytes past the limit", rows, 1, "The answer is larger than 0 MB, the server's limit"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        limit(60000, c.maxRows, c.maxBytes);
        EXPECT_EQ(errorOf(rdm, "SELECT TJ001, TJ002, TJ003 FROM $$MOCTJ").rfind(c.error, 0), 0u)
            << errorOf(rdm, "SELECT TJ001, TJ002, TJ003 FROM $$MOCTJ");
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementLimitsTest,
                         ::testing::Values(vyk::test::Backend::Sqlite, vyk::test::Backend::Postgres),
                         vyk::test::backendParamName);

}  // namespace
