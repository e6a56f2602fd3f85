/*
 * Defines the two server-side classes that the RPC tests create by ProgID, and registers a factory
 * for each. EchoObject exposes lambdas over the argument vector; Swap and Fill write back through
 * by-reference arguments. It counts live instances in liveEchoObjects, so tests can see releases
 * reach the server. ProviderObject holds one in-memory table: AS_GetRecords filters it by creator,
 * and AS_ApplyUpdates changes it from a delta, matching rows on the first three columns. Each
 * factory call makes a new object, so table changes last only as long as that object.
 */
#include "TestObjects.h"

#include "platform/DataPacket.h"
#include "platform/rpc/UpdateDelta.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace vyk::rpc::test {

std::atomic<int> liveEchoObjects{0};

namespace {

class EchoObject : public DispatchObject {
public:
    EchoObject() : DispatchObject("TEchoObject")
    {
        ++liveEchoObjects;
        addMethod("Echo", [](Args& a) { return arg(a, 0, "Echo"); });
        addMethod("Swap", [](Args& a) {
            arg(a, 1, "Swap");
            // The swap is made in the argument vector itself, which is what lets the caller see
            // both by-reference arguments exchanged.
            std::swap(a[0], a[1]);
            return Variant();
        });
        addMethod("Fill", [](Args& a) {
            arg(a, 0, "Fill");
            // Bounds 1..2 by 0..1 give a 2×2 grid. Only two cells are set; the others keep their
            // default value.
            Variant grid = VarArrayCreate({1, 2, 0, 1});
            grid.at(1, 0) = "r1c0";
            grid.at(2, 1) = 21;
            a[0] = grid;
            return Variant(true);
        });
        addMethod("Fail", [](Args& a) -> Variant {
            const std::string kind = arg(a, 0, "Fail").toString();
            if (kind == "dispatch")
                throw DispatchError("dispatch failure");
            if (kind == "variant")
                throw VariantError("variant failure");
            throw std::runtime_error("plain failure");
        });
        // Each call makes a new object, which raises liveEchoObjects until the client releases it.
        addMethod("Child", [](Args&) { return Variant(DispatchPtr(std::make_shared<EchoObject>())); });
        addMethod("NameOf", [](Args& a) { return arg(a, 0, "NameOf").toDispatch()->get("Name"); });
        addProperty(
            "Name", [this](Args&) { return Variant(name_); },
            [this](Args& a) { name_ = a.back().toString(); });
        addMethod("Sleep", [](Args& a) {
            const int ms = arg(a, 0, "Sleep").toInt();
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return Variant(ms);
        });
    }
    ~EchoObject() override { --liveEchoObjects; }

private:
    std::string name_ = "echo";
};

class ProviderObject : public DispatchObject {
public:
    ProviderObject() : DispatchObject("TTestDataModule")
    {
        table_.fields = {{"NCONDITION", "string", 20, "方案名称"}, {"CREATOR", "string", 10, "建立者"},
                         {"PROGRAMME", "string", 10, "程序"},     {"QTY", "integer", 4, "数量"},
                         {"CREATE_DATE", "string", 8, ""}};
        // Two rows have creator DS. The third row has a null QTY.
        table_.rows = {{"Monthly", "DS", "TARN52", 3, "20240105"},
                       {"monthly-b", "DS", "TARN52", 7, "20240106"},
                       {"Weekly", "JOE", "TARN52", Variant::null(), "20240107"}};
        addMethod("AS_GetRecords", [this](Args& a) { return records(a); });
        addMethod("AS_ApplyUpdates", [this](Args& a) { return apply(a); });
    }

private:
    void checkProvider(const Args& a, std::string_view member) const
    {
        // Only the provider name pvdConSave is known; any other name fails with a DispatchError
        // that names it.
        if (arg(a, 0, member).toString() != "pvdConSave")
            throw DispatchError("Provider '" + a[0].toString() + "' not found");
    }

    Variant records(Args& a) const
    {
        checkProvider(a, "AS_GetRecords");
        // Example: creator DS keeps the first two rows, and an empty creator keeps all three.
        const std::string creator = VarToStr(arg(a, 2, "AS_GetRecords"));
        DataPacket out{table_.fields, {}};
        for (const auto& row : table_.rows)
            if (creator.empty() || row[1] == Variant(creator))
                out.rows.push_back(row);
        return out.toVariant();
    }

    std::vector<std::vector<Variant>>::iterator findKey(const std::vector<Variant>& key)
    {
        return std::find_if(table_.rows.begin(), table_.rows.end(), [&](const std::vector<Variant>& row) {
            // A row is identified by NCONDITION, CREATOR and PROGRAMME, compared against the
            // change's original values.
            return row[0] == key[0] && row[1] == key[1] && row[2] == key[2];
        });
    }

    Variant apply(Args& a)
    {
        checkProvider(a, "AS_ApplyUpdates");
        const UpdateDelta delta = UpdateDelta::fromVariant(arg(a, 1, "AS_ApplyUpdates"));
        int errors = 0;
        for (const UpdateDelta::Change& c : delta.changes) {
            // Inserts are appended with no key check, so an insert may duplicate an existing key.
            if (c.kind == UpdateDelta::Kind::Inserted) {
                table_.rows.push_back(c.current);
                continue;
            }
            const auto row = findKey(c.original);
            // A modify or delete whose original key is no longer in the table is counted, not
            // thrown, so the remaining changes are still applied.
            if (row == table_.rows.end())
                ++errors;
            else if (c.kind == UpdateDelta::Kind::Modified)
                *row = c.current;
            else
                table_.rows.erase(row);
        }
        return errors;
    }

    DataPacket table_;
};

}  // namespace

// Both the server fixture and test setup call this, so it can run several times in one process.
void registerTestClasses()
{
    ClassRegistry::instance().registerClass(kEchoProgId, [] { return std::make_shared<EchoObject>(); });
    ClassRegistry::instance().registerClass(kProviderProgId, [] { return std::make_shared<ProviderObject>(); });
}

}  // namespace vyk::rpc::test
