/*
 * Bridges the plug-in's calls on the host's F2 window object to the server and the prompts. Each
 * method registered in the constructor fetches or forwards data through server_, then asks
 * prompts_ for the user's choice. F2GetData passes the plug-in's own arguments to the server
 * unchanged and returns copies of the chosen server rows. ElementOf reads a request array
 * leniently, so an option past the end of a short request reads as Empty.
 */
#include "F2Window.h"

#include "HostPrompts.h"

namespace vyhost {

using vyk::Variant;

namespace {

// The element of a request array, Empty when the array is shorter.
Variant ElementOf(const Variant& request, int index)
{
    if (!request.isArray() || request.array().dimCount() != 1)
        throw vyk::DispatchError("A request array was expected, not " + request.debugString());
    // Indexing from the array's low bound lets a request with any lower bound work: with bounds
    // 1..19, index 3 reads element 4.
    const int low = vyk::VarArrayLowBound(request, 1);
    if (low + index > vyk::VarArrayHighBound(request, 1))
        return {};
    return request[low + index];
}

}  // namespace

TF2Window::TF2Window(vyk::DispatchPtr server, std::shared_ptr<THostPrompts> prompts)
    : DispatchObject("TVykF2Window"), server_(std::move(server)), prompts_(std::move(prompts))
{
    addMethod("F2GetData", [this](Args& a) { return F2GetData(a); });
    addMethod("ShowInputDay", [this](Args& a) { return ShowInputDay(arg(a, 0, "ShowInputDay")); });
    addMethod("GetPhrase", [this](Args& a) { return GetPhrase(arg(a, 0, "GetPhrase")); });
}

Variant TF2Window::F2GetData(Args& args)
{
    const Variant candidates = server_->invoke("F2GetData", vyk::InvokeKind::Method, args);
    // A non-array or empty answer means there is nothing to pick, so the prompt is never shown and
    // the plug-in gets Empty.
    if (!candidates.isArray() || candidates.array().count() == 0)
        return {};
    const Variant& request = args.front();
    TPickRequest pick{vyk::VarToStr(ElementOf(request, 0)), vyk::VarToStr(ElementOf(request, 1)),
                      ElementOf(request, 3).isEmpty() ? false : ElementOf(request, 3).toBool(),
                      candidates.array().elements()};
    const auto chosen = prompts_->PickRows(pick);
    if (!chosen || chosen->empty())
        return {};
    std::vector<Variant> rows;
    // The chosen positions index pick.rows, which holds the server's elements in their order; at()
    // raises on a position past its end.
    for (std::size_t position : *chosen)
        rows.push_back(pick.rows.at(position));
    return vyk::VarArrayOf(std::move(rows));
}

Variant TF2Window::ShowInputDay(const Variant& request)
{
    const Variant republic = ElementOf(request, 0);
    return prompts_->PickDate(vyk::VarToStr(ElementOf(request, 1)), !republic.isEmpty() && republic.toBool());
}

Variant TF2Window::GetPhrase(const Variant& user)
{
    const Variant list = server_->call("Phrases", {user});
    std::vector<std::string> phrases;
    if (list.isArray()) {
        for (const Variant& phrase : list.array().elements())
            phrases.push_back(vyk::VarToStr(phrase));
    }
    if (phrases.empty())
        return "";
    return prompts_->PickPhrase(phrases);
}

}  // namespace vyhost
