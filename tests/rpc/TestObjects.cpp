#include "TestObjects.h"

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
            std::swap(a[0], a[1]);
            return Variant();
        });
        addMethod("Fill", [](Args& a) {
            arg(a, 0, "Fill");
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

}  // namespace

void registerTestClasses()
{
    ClassRegistry::instance().registerClass(kEchoProgId, [] { return std::make_shared<EchoObject>(); });
}

}  // namespace vyk::rpc::test
