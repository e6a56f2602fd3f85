#pragma once
// vyhost's F2 window object (pick lists, date entry and phrases): the data come from
// the server's F2 window object (the lookup catalogue, the phrase table), and the user's choice
// from the host's prompts. The rows picked are handed back as the server sent them, so their
// text stays the database's own.

#include "platform/Dispatch.h"

#include <memory>

namespace vyhost {

class THostPrompts;

class TF2Window : public vyk::DispatchObject {
public:
    TF2Window(vyk::DispatchPtr server, std::shared_ptr<THostPrompts> prompts);

private:
    // [0] source, [1] key, [2] filter, [3] multi, ... (the option form's 19 elements): the rows
    // chosen, as an array of row arrays; Empty when there is nothing to pick or the user cancels.
    vyk::Variant F2GetData(Args& args);
    // [Republic years, "YYYYMMDD", context]: the date chosen, "" when cancelled.
    vyk::Variant ShowInputDay(const vyk::Variant& request);
    // (user, context, window): the phrase chosen among the user's phrases, "" when none.
    vyk::Variant GetPhrase(const vyk::Variant& user);

    vyk::DispatchPtr server_;
    std::shared_ptr<THostPrompts> prompts_;
};

}  // namespace vyhost
