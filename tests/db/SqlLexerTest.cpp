#include "db/Database.h"
#include "db/SqlLexer.h"

#include <gtest/gtest.h>

using vyk::db::DbError;

TEST(SqlLexerTest, CountsStatementsByTheSemicolonsOfTheirCode)
{
    const struct {
        const char* sql;
        int statements;  // -1: refused
    } cases[] = {
        {"SELECT 1", 1},
        {"SELECT 1; -- done", 1},
        {"SELECT 'a;b', \"c;d\" FROM T /* ; */", 1},
        {"SELECT 'it''s' -- ;\n FROM T", 1},
        {" ; ;", 0},
        {"SELECT 1; SELECT 2", 2},
        {"SELECT 1 -- '\n; DELETE FROM T; --'", 2},
        {"SELECT 1 -- x\r; DELETE FROM T", 2},  // PostgreSQL ends a comment at CR too
        {"SELECT 1 AS \"a'\"; DROP TABLE T; --'", 2},
        {"SELECT e'x'; DELETE FROM T", 2},
        {"SELECT * FROM $$T; DELETE FROM $$T", 2},
        {"SELECT 'open", -1},
        {"SELECT \"open", -1},
        {"SELECT 1 /* open", -1},
        {"SELECT 1 /* /* */ ; DELETE FROM T; /* */", -1},
        {"SELECT E'\\''; DELETE FROM T; --'", -1},
        {"SELECT $a$'$a$; DELETE FROM T; --'", -1},
        {"SELECT [a'] FROM T; DELETE FROM T; --']", -1},
        {"SELECT `a` FROM T", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        if (c.statements < 0)
            EXPECT_THROW(vyk::db::statementCount(c.sql), DbError);
        else
            EXPECT_EQ(vyk::db::statementCount(c.sql), c.statements);
    }
}

TEST(SqlLexerTest, RewritesAndReadsCodeOnly)
{
    EXPECT_EQ(vyk::db::numberedPlaceholders("SELECT ? FROM T WHERE A = '?' -- ?\n AND \"?\" = ?"),
              "SELECT $1 FROM T WHERE A = '?' -- ?\n AND \"?\" = $2");
    EXPECT_EQ(vyk::db::firstWord(" /* with */ select\tX"), "SELECT");
    EXPECT_EQ(vyk::db::firstWord("-- c\nWITH A AS (SELECT 1) SELECT * FROM A"), "WITH");
    EXPECT_EQ(vyk::db::firstWord("'SELECT'"), "");
}
