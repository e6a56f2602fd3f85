#pragma once
// What vyhost asks its user for when the plug-in calls the host's F2 window object and help:
// which rows of a pick list, which date, which common phrase, and the help topic to show. GUI
// mode asks through windows (WindowPrompts.h); script mode has no display and answers from the
// script's Answer lines, else with fixed defaults, so a run gives the same result every time.

#include "platform/Variant.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace vyhost {

// One pick list: the candidate rows from the server's lookup catalogue, each an array of
// column values in the catalogue's order.
struct TPickRequest {
    std::string source;
    std::string key;
    bool multi = false;
    std::vector<vyk::Variant> rows;
};

class THostPrompts {
public:
    virtual ~THostPrompts();

    // Positions (0-based, ascending) of the rows chosen; nullopt when the user cancels.
    virtual std::optional<std::vector<std::size_t>> PickRows(const TPickRequest& request) = 0;
    // The date chosen as "YYYYMMDD", "" when cancelled. `initial` is "YYYYMMDD" (or anything
    // else, then today is offered); with `republicYears` the years are shown as Republic years.
    virtual std::string PickDate(const std::string& initial, bool republicYears) = 0;
    // The phrase chosen, "" when none.
    virtual std::string PickPhrase(const std::vector<std::string>& phrases) = 0;
    // Shows the help of a module's topic.
    virtual void ShowHelp(const std::string& module, const std::string& topic) = 0;
};

// Script mode. Each window takes the next answer of the queue, read by what it asks:
//   pick list   empty or null: cancel; N: row N (counted from 1); [N M ...]: those rows
//               no answer: the first row
//   date        "YYYYMMDD": that date; empty: cancel        no answer: the date given
//   phrase      N: phrase N (from 1); "text": that text; empty: none    no answer: none
// An answer that does not fit the window raises vyk::DispatchError to the plug-in's call, and so
// does a button word (yes, no, ok, ...), which is kept for a message (ScriptMessages.h).
// Help shows nothing (the host object prints the call).
class TScriptPrompts : public THostPrompts {
public:
    void QueueAnswer(const vyk::Variant& answer) { answers_.push_back(answer); }
    std::size_t PendingAnswers() const { return answers_.size(); }
    // The next answer when it is a button word for a message; else the queue stays as it is.
    std::optional<vyk::Variant> NextMessageAnswer();

    std::optional<std::vector<std::size_t>> PickRows(const TPickRequest& request) override;
    std::string PickDate(const std::string& initial, bool republicYears) override;
    std::string PickPhrase(const std::vector<std::string>& phrases) override;
    void ShowHelp(const std::string& module, const std::string& topic) override;

private:
    std::optional<vyk::Variant> NextAnswer();

    std::deque<vyk::Variant> answers_;
};

}  // namespace vyhost
