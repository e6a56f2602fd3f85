#pragma once
// Rules of the report option form that need no widgets: the send routing of the fax/e-mail page,
// the sent/unsent condition and the option conditions under which a stored layout is offered.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vyk::report {

// One entry of the send routing ("FAX,TJ001,PURMA010;EMAIL,,;..."), chosen by the send way.
struct TSendRoute {
    std::string Kind;          // "FAX" or "EMAIL" as written
    std::string KeyField;      // the row field that identifies the recipient
    std::string AddressField;  // the row field holding the address; empty: the user types it
    int SendType = 0;          // 0 print, 1 e-mail, 2 fax
};

// The entry for send way wayIndex (0-based). Sending off (print chosen) gives SendType 0 whatever
// the entry says; an entry of another kind keeps the SendType given as current.
TSendRoute SendRouteOf(std::string_view routing, int wayIndex, bool sending, int currentSendType);

// True when the user must type the fax number or e-mail address: sending without a routed address.
bool TargetIsTyped(const TSendRoute& route);

// The condition text of the send-status choice: 0 sent "<>0", 1 not sent "=0", 2 all (none).
std::string SendStatusCondition(int statusIndex);

// The footer (or sign-off) block of a document kind: the code whose texts are looked up (empty:
// none) and whether the block may be edited. The kind's own code wins; without one the program's
// print settings give it; without those the block stays editable unless the kind says "N".
struct TBlockSetting {
    std::string Code;
    bool Enabled = true;
};
struct TBlockSource {
    std::string KindCode, KindFlag;        // the document kind's code and "Y"/"N" (empty: no kind)
    bool ProgramFound = false;
    std::string ProgramCode, ProgramFlag;  // the program's print settings
};
TBlockSetting BlockSettingOf(const TBlockSource& source);

// The text of a control's state as a layout condition compares it (item index or "1"/"0" for a
// tick); nullopt when the form has no control of that name.
using TControlState = std::function<std::optional<std::string>(std::string_view name)>;

// A stored layout's option text: lines "name:property=value". An empty text matches; otherwise
// every line must name an existing control whose state equals the value.
bool MatchFormatCondition(std::string_view text, const TControlState& stateOf);

}  // namespace vyk::report
