#include "server/object/HostServices.h"

#include "db/Catalogue.h"
#include "db/Database.h"
#include "platform/DataPacket.h"
#include "server/object/ServerSupport.h"
#include "server/object/UserDefOptions.h"

#include <map>

namespace vyk::server {

struct HostState {
    DatabaseConfig config;
    std::string company = kDemoCompany;
    std::map<std::string, std::unique_ptr<db::Database>> databases;

    // The company named (the host's own for ""); only a company that exists is kept.
    db::Database& database(const std::string& id)
    {
        const std::string which = id.empty() ? company : id;
        auto it = databases.find(which);
        if (it != databases.end())
            return *it->second;
        auto db = std::make_unique<db::Database>(config.url, which);
        if (!db->hasSchema())
            throw DispatchError("Company database " + which + " does not exist");
        return *databases.emplace(which, std::move(db)).first->second;
    }
};

namespace {

// Runs a catalogue statement with the caller's values; the count must match the statement.
std::vector<db::Row> runLookup(db::Database& db, const std::string& sql, const std::vector<Variant>& values,
                               const std::string& source, const std::string& kind)
{
    const int expected = db::placeholderCount(sql);
    if (expected != static_cast<int>(values.size()))
        throw DispatchError("Lookup " + source + "/" + kind + " expects " + std::to_string(expected)
                            + " parameters, got " + std::to_string(values.size()));
    return db.query(sql, values, true).rows;
}

const db::LookupEntry& entryFor(const std::string& source, const std::string& kind)
{
    const db::LookupEntry* e = db::findLookup(source, kind);
    if (!e)
        throw DispatchError("No lookup for source " + source + " and kind " + kind);
    return *e;
}

}  // namespace

TVykHostServices::TVykHostServices(DatabaseConfig config)
    : DispatchObject("TVykHostServices"), state_(std::make_shared<HostState>())
{
    state_->config = std::move(config);
    counter_ = std::make_shared<TVykCounter>(state_);
    validator_ = std::make_shared<TVykValidator>(state_);
    f2Window_ = std::make_shared<TVykF2Window>(state_);
    addProperty("Com_Counter", [this](Args&) { return Variant(counter_); });
    addProperty("Com_Validator", [this](Args&) { return Variant(validator_); });
    addProperty("Com_F2Window", [this](Args&) { return Variant(f2Window_); });
    addProperty("VersionType", [](Args&) { return Variant(1); });
    addProperty("ProductID", [](Args&) { return Variant(1); });
    addProperty(
        "DatabaseId", [this](Args&) { return Variant(state_->company); },
        reportingErrors([this](Args& a) {
            const std::string id = companyId(a.back());
            state_->database(id);
            state_->company = id;
            return Variant();
        }));
    addMethod("GetMessage", reportingErrors([this](Args& a) {
                  return message(VarToStr(arg(a, 0, "GetMessage")), VarToStr(arg(a, 1, "GetMessage")),
                                 a.size() > 2 ? VarToStr(a[2]) : std::string());
              }));
    // The description the file updater reads: modification stamp and server folder of a file.
    addMethod("GetFileList", reportingErrors([this](Args& a) -> Variant {
                  const Variant name = elementAt(arg(a, 0, "GetFileList"), 0, "GetFileList");
                  const auto rows = state_->database({}).rows("SELECT FL002, FL003 FROM $$ADMFL WHERE FL001 = ?",
                                                              {VarToStr(name)});
                  if (rows.empty())
                      return "";
                  return "<Modify>" + VarToStr(rows[0][0]) + "</Modify><Path>" + VarToStr(rows[0][1]) + "</Path>";
              }));
    addMethod("CallHelp", [](Args&) { return Variant(); });
}

TVykHostServices::~TVykHostServices() = default;

// The template in the language of the client's user interface: English for code page 437 where
// the table has it, else Chinese; "" for a message the table does not know. Only the English
// question reads MG004, so a Chinese client keeps working on a company made before it existed.
Variant TVykHostServices::message(const std::string& type, const std::string& number, const std::string& uiCodePage)
{
    const bool english = uiCodePage == "437";
    const auto rows = state_->database({}).rows(english ? "SELECT MG003, MG004 FROM $$ADMMG WHERE MG001 = ? AND MG002 = ?"
                                                        : "SELECT MG003 FROM $$ADMMG WHERE MG001 = ? AND MG002 = ?",
                                                {type, number});
    if (rows.empty())
        return "";
    return english && !VarToStr(rows[0][1]).empty() ? rows[0][1] : rows[0][0];
}

TVykCounter::TVykCounter(std::shared_ptr<HostState> state) : DispatchObject("TVykCounter"), state_(std::move(state))
{
    addMethod("GetSysInfo",
              reportingErrors([this](Args& a) { return sysInfo(companyIdOrDefault(a.empty() ? Variant() : a[0])); }));
    addMethod("GetCounter", reportingErrors([this](Args& a) {
                  return counter(textOf(arg(a, 0, "GetCounter")), a.size() > 1 ? a[1] : Variant(),
                                 a.size() > 2 ? a[2] : Variant());
              }));
}

// R[0, i] the name and R[1, i] the value of entry i.
Variant TVykCounter::sysInfo(const std::string& company)
{
    const auto rows = state_->database(company).rows("SELECT SI001, SI002 FROM $$ADMSI ORDER BY SI001");
    if (rows.empty())
        return Variant();
    Variant grid = VarArrayCreate({0, 1, 0, static_cast<int>(rows.size()) - 1});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        grid.at(0, static_cast<int>(i)) = VarToStr(rows[i][0]);
        grid.at(1, static_cast<int>(i)) = VarToStr(rows[i][1]);
    }
    return grid;
}

// Named services: "GETSYSINFO" (one value by name), "GETSERVERDATE" (today, yyyymmdd) and the
// user-defined condition sets "GETUSERDEFOPTION", "INSERTUSERDEFOPTION", "DELUSERDEFOPTION".
Variant TVykCounter::counter(const std::string& name, const Variant& params, const Variant& env)
{
    const std::vector<Variant> e = elementsOf(env);
    const std::string company = companyIdOrDefault(e.empty() ? Variant() : e[0]);
    const std::string service = foldName(name);
    if (service == "getserverdate")
        return todayText();
    if (service == "getsysinfo") {
        const auto rows = state_->database(company).rows("SELECT SI002 FROM $$ADMSI WHERE SI001 = ?",
                                                         {VarToStr(elementAt(params, 0, "GETSYSINFO"))});
        return rows.empty() ? Variant("") : rows[0][0];
    }
    if (service == "getuserdefoption")
        return getUserDefOption(state_->database(company), params);
    if (service == "insertuserdefoption")
        return insertUserDefOption(state_->database(company), params);
    if (service == "deluserdefoption")
        return deleteUserDefOption(state_->database(company), params);
    throw DispatchError("Unknown counter service: " + name);
}

TVykValidator::TVykValidator(std::shared_ptr<HostState> state)
    : DispatchObject("TVykValidator"), state_(std::move(state))
{
    addProperty(
        "ProductID", [this](Args&) { return Variant(productId_); },
        [this](Args& a) { productId_ = a.back().toInt(); });
    addProperty(
        "BaseLimited", [this](Args&) { return Variant(baseLimited_); },
        [this](Args& a) { baseLimited_ = VarToStr(a.back()); });
    addMethod("QueryData", reportingErrors([this](Args& a) { return Variant(lookup(a, true)); }));
    addMethod("CheckValue", reportingErrors([this](Args& a) { return Variant(lookup(a, false)); }));
}

// Arguments: Table, Kind, ContextId, Params, Result (by reference). QueryData fills Result with
// every row (an array of row arrays), CheckValue with the first row.
bool TVykValidator::lookup(Args& a, bool all)
{
    const std::string source = textOf(arg(a, 0, "QueryData"));
    const std::string kind = textOf(arg(a, 1, "QueryData"));
    arg(a, 4, "QueryData");
    const db::LookupEntry& entry = entryFor(source, kind);
    const auto rows = runLookup(state_->database({}), entry.checkSql, elementsOf(a[3]), source, kind);
    if (rows.empty()) {
        a[4] = Variant();
        return false;
    }
    a[4] = all ? rowArray(rows) : VarArrayOf(rows.front());
    return true;
}

TVykF2Window::TVykF2Window(std::shared_ptr<HostState> state)
    : DispatchObject("TVykF2Window"), state_(std::move(state))
{
    addMethod("F2GetData", reportingErrors([this](Args& a) { return pick(arg(a, 0, "F2GetData")); }));
    // Without a window to ask in, the date entry answers the date it was given.
    addMethod("ShowInputDay", reportingErrors([](Args& a) { return Variant(VarToStr(elementAt(arg(a, 0, "ShowInputDay"), 1, "ShowInputDay"))); }));
    addMethod("GetPhrase", [](Args&) { return Variant(""); });
    addMethod("Phrases", reportingErrors([this](Args& a) { return phrases(textOf(arg(a, 0, "Phrases"))); }));
}

// The common phrases a user may pick: the shared ones and the user's own, in list order.
Variant TVykF2Window::phrases(const std::string& user)
{
    std::vector<Variant> texts;
    for (const auto& row : state_->database({}).rows(
             "SELECT PH003 FROM $$ADMPH WHERE PH001 = '' OR PH001 = ? ORDER BY PH002, PH001", {user}))
        texts.push_back(VarToStr(row[0]));
    return VarArrayOf(texts);
}

// The request is the 19-element array of the option form: [0] source, [1] key, [2] filter,
// [3] multi, [5] company. The answer holds every candidate row (an array of row arrays) for the
// host's pick window to offer; Empty when there is none.
Variant TVykF2Window::pick(const Variant& request)
{
    const std::vector<Variant> r = elementsOf(request);
    if (r.size() < 6)
        throw DispatchError("F2GetData expects the 19-element request array");
    const std::string source = textOf(r[0]);
    const std::string kind = textOf(r[1]);
    const db::LookupEntry& entry = entryFor(source, kind);
    return rowArray(
        runLookup(state_->database(companyIdOrDefault(r[5])), entry.pickStatement(), elementsOf(r[2]), source, kind));
}

}  // namespace vyk::server
