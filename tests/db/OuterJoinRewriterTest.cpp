#include "db/Database.h"
#include "db/OuterJoinRewriter.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using vyk::db::rewriteOuterJoins;

namespace {

// Tables of the slip statements own the columns named after them (MOCTI: TI..., PURMA: MA...).
bool slipColumns(const std::string& table, const std::string& column)
{
    static const std::map<std::string, std::string> prefix = {
        {"MOCTJ", "TJ"}, {"MOCTI", "TI"}, {"PURMA", "MA"}, {"MOCTH", "TH"}, {"ADMMF", "MF"}};
    const auto it = prefix.find(table);
    return it != prefix.end() && column.starts_with(it->second);
}

std::string squeeze(const std::string& s)
{
    std::istringstream in(s);
    std::string word, out;
    while (in >> word)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

}  // namespace

TEST(OuterJoinRewriterTest, RewritesMarkedPredicatesToLeftJoins)
{
    struct Case {
        const char* name;
        const char* sql;
        const char* expected;
    };
    const Case cases[] = {
        {"slip statement with a condition and ORDER BY",
         "SELECT TJ001,TI004 FROM $$MOCTJ MOCTJ,$$MOCTI MOCTI,$$PURMA PURMA,$$MOCTH MOCTH  WHERE  TJ002=TI001(+) "
         "AND TJ003=TI002(+) AND TJ004=TI003(+)  AND TJ001=MA001(+) AND  TJ002=TH001(+) AND TJ003=TH002(+)  and "
         "(TJ002='5901') ORDER BY TJ001,TJ005",
         "SELECT TJ001,TI004 FROM $$MOCTJ MOCTJ LEFT JOIN $$MOCTI MOCTI ON TJ002=TI001 AND TJ003=TI002 AND "
         "TJ004=TI003 LEFT JOIN $$PURMA PURMA ON TJ001=MA001 LEFT JOIN $$MOCTH MOCTH ON TJ002=TH001 AND "
         "TJ003=TH002 WHERE (TJ002='5901') ORDER BY TJ001,TJ005"},
        {"only join predicates: WHERE disappears",
         "SELECT * FROM $$MOCTJ MOCTJ, $$PURMA PURMA WHERE TJ001 = MA001 (+)",
         "SELECT * FROM $$MOCTJ MOCTJ LEFT JOIN $$PURMA PURMA ON TJ001 = MA001"},
        {"marker on the left, qualified by alias, inner table kept",
         "SELECT * FROM $$MOCTJ AS J, $$ADMMF A, $$PURMA P WHERE P.MA001(+) = J.TJ001 AND A.MF001 = J.CREATOR",
         "SELECT * FROM $$MOCTJ AS J CROSS JOIN $$ADMMF A LEFT JOIN $$PURMA P ON P.MA001 = J.TJ001 WHERE "
         "A.MF001 = J.CREATOR"},
        {"parenthesised OR stays a condition",
         "SELECT * FROM $$MOCTJ MOCTJ, $$PURMA PURMA WHERE TJ001=MA001(+) AND (TJ005='20260101' OR TJ005='(+)')",
         "SELECT * FROM $$MOCTJ MOCTJ LEFT JOIN $$PURMA PURMA ON TJ001=MA001 WHERE (TJ005='20260101' OR "
         "TJ005='(+)')"},
        {"join predicates inside a bracketed conjunction, as the data permission wraps them",
         "SELECT TJ001 FROM  $$MOCTJ MOCTJ,$$MOCTI MOCTI,$$PURMA PURMA  WHERE ((PURMA.MA001 IN ('S0001')) or "
         "(PURMA.MA001 is null)) AND   ( TJ002=TI001(+) AND (TJ001=MA001(+)  and (TJ002='5901'))) and "
         "(MOCTJ.TJ001 IN ('S0001')) ORDER BY TJ001",
         "SELECT TJ001 FROM $$MOCTJ MOCTJ LEFT JOIN $$MOCTI MOCTI ON TJ002=TI001 LEFT JOIN $$PURMA PURMA ON "
         "TJ001=MA001 WHERE ((PURMA.MA001 IN ('S0001')) or (PURMA.MA001 is null)) AND (TJ002='5901') AND "
         "(MOCTJ.TJ001 IN ('S0001')) ORDER BY TJ001"},
        {"no marker: unchanged", "SELECT * FROM $$MOCTJ WHERE TJ008 = '(+)'", "SELECT * FROM $$MOCTJ WHERE TJ008 = '(+)'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(squeeze(rewriteOuterJoins(c.sql, slipColumns)), squeeze(c.expected));
    }
}

TEST(OuterJoinRewriterTest, RefusesMarkersWithoutLeftJoinMeaning)
{
    const char* cases[] = {
        "SELECT * FROM $$MOCTJ MOCTJ, $$PURMA PURMA WHERE TJ001=MA001(+) OR TJ002='1'",
        "SELECT * FROM $$MOCTJ MOCTJ, $$PURMA PURMA WHERE TJ001(+)=MA001(+)",
        "SELECT * FROM $$MOCTJ MOCTJ, $$PURMA PURMA WHERE (TJ001=MA001(+) OR TJ002='1') AND TJ003='2'",
        "SELECT * FROM $$MOCTJ MOCTJ, $$PURMA PURMA WHERE TJ001=XX001(+)",
        "SELECT * FROM $$MOCTJ MOCTJ, $$PURMA PURMA WHERE MA001=TJ001(+)",
        "SELECT * FROM $$MOCTJ MOCTJ, $$PURMA PURMA WHERE MA001 > TI001(+)",
        "SELECT * FROM $$MOCTJ MOCTJ LEFT JOIN $$PURMA PURMA ON 1=1 WHERE TJ001=MA001(+)",
    };
    for (const char* sql : cases) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(rewriteOuterJoins(sql, slipColumns), vyk::db::DbError);
    }
}
