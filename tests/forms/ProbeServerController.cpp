// A server-controller library for the tests ("PROBES.so"): its controller writes the parameter
// array it was given to the file named by PROBES_OUT, raises when the first parameter is
// "raise", and reports an error text when it is "error".
#include "forms/DLLBaseSvrCtrller.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

class TProbeSvrController : public TDLLBaseSvrController {
public:
    void GetErrorText(std::u16string& Text) override { Text = error_; }
    void Process(const vyk::Variant& Params) override
    {
        if (const char* out = std::getenv("PROBES_OUT"))
            std::ofstream(out) << Params.debugString();
        const std::string name = vyk::VarToStr(Params[0]);
        if (name == "raise")
            throw std::runtime_error("controller raised");
        if (name == "error")
            error_ = u"controller reports an error";
    }

private:
    std::u16string error_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TDLLBaseSvrController* GetSvrController()
{
    return new TProbeSvrController();
}
