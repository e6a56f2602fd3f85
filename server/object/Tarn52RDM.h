#pragma once
// The report's remote data module ("TARN52S.TARN52RDM"): session registration and permissions,
// the providers of the client datasets, stored layouts, condition schemes, the send-out log, the
// print count and the workflow sign-off data. One instance serves one client session and is used
// by one thread at a time.

#include "platform/Dispatch.h"
#include "server/object/ServerObjects.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace vyk {
struct DataPacket;
namespace db {
class Database;
}
}  // namespace vyk

namespace vyk::server {

class TTarn52RDM : public DispatchObject {
public:
    explicit TTarn52RDM(DatabaseConfig config);
    ~TTarn52RDM() override;

private:
    void registerMembers();
    void add(std::string_view name, Method method);
    db::Database& database();

    Variant connect(const Variant& params);
    Variant powerData();
    Variant getRecords(const std::string& provider, const std::string& commandText, const Variant& params);
    Variant applyUpdates(const std::string& provider, const Variant& delta);
    Variant runDeleteSql(const Variant& key);
    Variant loadTable(const Variant& key);
    Variant insertConTable(const Variant& record);
    Variant deleteConTable(const Variant& key);
    Variant changeConName(const Variant& oldKey, const Variant& newKey);
    Variant runFreeSql(const std::string& sql);
    Variant getBlobField(const Variant& key, Variant& out);
    Variant runUpdFlagSql(const Variant& key);
    Variant runInsUpdSql(bool isUpdate, const Variant& lines, const Variant& header, const Variant& sizeKb);
    Variant simpleSql(const std::string& sql);
    Variant updatePrintCount(const Variant& keys);
    Variant getKqData(const std::string& request);
    Variant getWebserviceKqData(const std::string& request);

    // A client SELECT made runnable here: one statement, "(+)" joins rewritten, read-only.
    DataPacket readOnlySelect(const std::string& sql, const Variant& params);
    bool hasColumn(const std::string& table, const std::string& column);

    DatabaseConfig config_;
    std::unique_ptr<db::Database> db_;
    std::string programId_, userId_, contextId_, mainTable_;
    std::string schemeUser_, schemeProgram_;
    std::map<std::string, std::set<std::string>> columnCache_;
};

}  // namespace vyk::server
