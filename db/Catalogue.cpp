/*
 * Holds a fixed table of lookup statements, each keyed by a source code and a kind. The table is
 * built once on first use and read only afterwards. findLookup scans it in order and compares both
 * keys through foldName, returning the first match or nullptr. placeholderCount gives the number
 * of "?" marks, which callers can check against the number of values they bind.
 */
#include "db/Catalogue.h"

#include "platform/Dispatch.h"

#include <algorithm>

namespace vyk::db {

const std::vector<LookupEntry>& lookupCatalogue()
{
    // A function-local static, built once on first call. CMSMQ appears under four kinds, so a
    // lookup needs both keys. Source "C" reads table MOCCC, so a source is not always a table
    // name. Entries with an empty pick statement fall back to the check statement through
    // pickStatement. In each purpose text, [n] names the position of a returned column.
    static const std::vector<LookupEntry> entries = {
        {"CMSML", "01",
         "SELECT ML001, ML002, ML003, ML004, ML005, ML006, ML007 FROM $$CMSML WHERE ML001 = ?", "",
         "company record: [1] company name"},
        {"ADMMB", "01",
         "SELECT MB002, MB003, MB004, MB005, MB006, MB007, MB008, MB009, MB001 FROM $$ADMMB WHERE MB001 = ?",
         "SELECT MB001, MB002, MB003, MB009 FROM $$ADMMB ORDER BY MB001",
         "program: [0] name, [4] log flag, [7] English name"},
        {"CMSMT", "01",
         "SELECT MT002, MT003, MT004, MT005, MT006, MT007, MT008, MT009, MT010, MT011, MT012, MT013, MT014, "
         "MT001 FROM $$CMSMT WHERE MT001 = ?",
         "", "program print settings: [0]/[1] footer code/enabled, [6]/[7] sign-off code/enabled, [12] layout"},
        {"CMSMQ", "22", "SELECT MQ002, MQ003, MQ001 FROM $$CMSMQ WHERE MQ001 = ? AND MQ003 IN (?, ?, ?)", "",
         "document type of one of three kind classes: [0] name, [1] kind class"},
        {"CMSMQ", "38",
         "SELECT MQ002, MQ004, MQ005, MQ006, MQ007, MQ003, MQ001, MQ008, MQ009, MQ010, MQ011, MQ012, MQ013 "
         "FROM $$CMSMQ WHERE MQ001 = ? AND MQ003 = ?",
         "", "document kind print settings by type and class"},
        {"CMSMQ", "08",
         "SELECT MQ002, MQ004, MQ005, MQ006, MQ007, MQ003, MQ001, MQ008, MQ009, MQ010, MQ011, MQ012, MQ013 "
         "FROM $$CMSMQ WHERE MQ001 = ?",
         "", "document kind print settings by type"},
        {"CMSMQ", "20", "SELECT MQ001, MQ002, MQ003 FROM $$CMSMQ WHERE MQ003 IN (?, ?, ?) ORDER BY MQ001", "",
         "document types of three kind classes: [0] type, [1] name"},
        {"CMSMQ", "06", "SELECT MQ001, MQ002, MQ003 FROM $$CMSMQ WHERE MQ003 = ? ORDER BY MQ001", "",
         "document types of one kind class: [0] type, [1] name"},
        {"CMSMS", "01", "SELECT MS002, MS004, MS005, MS006, MS003 FROM $$CMSMS WHERE MS001 = ? AND MS002 = ?",
         "SELECT MS002, MS003, MS004, MS005, MS006 FROM $$CMSMS WHERE MS001 = ? ORDER BY MS002",
         "footers (\"1\") and sign-offs (\"2\"): check [1..3] texts; pick [0] code, [2..4] texts"},
        {"WARRANT", "01", "SELECT NT002, NT004, NT003 FROM $$WARRANT WHERE NT001 = ? ORDER BY NT002", "",
         "stored layouts of a class: [0] name, [1] option condition text"},
        {"WARRANT", "03", "SELECT NT002, NT003, NT006 FROM $$WARRANT WHERE NT001 = ? AND NT002 = ?", "",
         "one stored layout: [0] name, [1] sequence"},
        {"GENES", "01",
         "SELECT NCONDITION, CREATE_DATE FROM $$GENES WHERE NCONDITION = ? AND CREATOR = ? AND PROGRAMME = ?",
         "", "saved condition scheme by name, user and program"},
        {"PURMA", "01",
         "SELECT MA001, MA002, MA003, MA010, MA011, MA008, MA009 FROM $$PURMA WHERE MA001 = ?",
         "SELECT MA001, MA002, MA003, MA010, MA011 FROM $$PURMA ORDER BY MA001",
         "supplier: [0] code, [1] short name, [2] name, [3] fax, [4] e-mail"},
        {"MOCTH", "61", "SELECT TH002, TH003, TH005, TH029 FROM $$MOCTH WHERE TH001 = ? AND TH002 = ?",
         "SELECT TH002, TH003, TH005, TH029 FROM $$MOCTH WHERE TH001 = ? ORDER BY TH002",
         "outsourced receipts of a type: [0] number, [1] date, [2] supplier"},
        {"C", "59", "SELECT CC002, CC003, CC005, CC006 FROM $$MOCCC WHERE CC001 = ? AND CC002 = ?",
         "SELECT CC002, CC003, CC005, CC006 FROM $$MOCCC WHERE CC001 = ? ORDER BY CC002",
         "outsourced arrivals of a type: [0] number, [1] date, [2] supplier"},
    };
    return entries;
}

const LookupEntry* findLookup(std::string_view source, std::string_view kind)
{
    // The arguments are folded once, before the scan. Each entry's source and kind are folded
    // again at every comparison.
    const std::string s = foldName(source);
    const std::string k = foldName(kind);
    const auto& all = lookupCatalogue();
    const auto it = std::find_if(all.begin(), all.end(), [&](const LookupEntry& e) {
        return foldName(e.source) == s && foldName(e.kind) == k;
    });
    // The pointer refers into the static vector, so it stays valid for the rest of the program.
    return it == all.end() ? nullptr : &*it;
}

// Counts every '?' character, including any inside a quoted literal. For example, the CMSMQ "22"
// check statement gives 4: one for MQ001 and three for the IN list.
int placeholderCount(std::string_view sql)
{
    return static_cast<int>(std::count(sql.begin(), sql.end(), '?'));
}

}  // namespace vyk::db
