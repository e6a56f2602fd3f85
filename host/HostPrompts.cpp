/*
 * Script mode's prompts: each prompt takes the next queued answer through NextAnswer, reads it by
 * what the window asks, and falls back to a fixed default when the queue is empty. Button words
 * are reserved for messages. NextAnswer raises on one, while NextMessageAnswer takes only a button
 * word and otherwise leaves the queue as it is. Row and phrase numbers pass through PositionOf,
 * which turns a script's 1-based number into a 0-based index.
 */
#include "HostPrompts.h"

#include "ScriptMessages.h"
#include "VariantText.h"

#include "platform/Dispatch.h"

#include <algorithm>

namespace vyhost {

using vyk::Variant;

namespace {

bool IsNoAnswer(const Variant& answer) { return answer.isEmpty() || answer.isNull(); }

// A row number of an answer, counted from 1, as a position in a list of `count`.
std::size_t PositionOf(const Variant& number, std::size_t count, const char* what)
{
    // Only whole numbers from 1 to count pass: with 3 rows, 2 gives index 1, while 0, 4 or 2.5
    // raise; with count 0, every number raises.
    if (!number.isNumeric() || number.toDouble() < 1 || number.toDouble() > static_cast<double>(count)
        || number.toDouble() != static_cast<double>(static_cast<std::int64_t>(number.toDouble())))
        throw vyk::DispatchError("The script's answer " + FormatVariant(number) + " names no " + what + " of "
                                 + std::to_string(count));
    return static_cast<std::size_t>(number.toDouble()) - 1;
}

}  // namespace

THostPrompts::~THostPrompts() = default;

std::optional<Variant> TScriptPrompts::NextAnswer()
{
    if (answers_.empty())
        return std::nullopt;
    Variant answer = answers_.front();
    answers_.pop_front();
    if (MessageButtonOf(answer))
        throw vyk::DispatchError("The script's answer " + FormatVariant(answer) + " is meant for a message, not for a "
                                 "host window");
    return answer;
}

std::optional<Variant> TScriptPrompts::NextMessageAnswer()
{
    if (answers_.empty() || !MessageButtonOf(answers_.front()))
        return std::nullopt;
    Variant answer = answers_.front();
    answers_.pop_front();
    return answer;
}

std::optional<std::vector<std::size_t>> TScriptPrompts::PickRows(const TPickRequest& request)
{
    const std::optional<Variant> answer = NextAnswer();
    if (!answer)
        return std::vector<std::size_t>{0};
    if (IsNoAnswer(*answer))
        return std::nullopt;
    std::vector<std::size_t> rows;
    if (answer->isArray()) {
        for (const Variant& number : answer->array().elements())
            rows.push_back(PositionOf(number, request.rows.size(), "row"));
    } else {
        rows.push_back(PositionOf(*answer, request.rows.size(), "row"));
    }
    // The single-choice check runs before duplicates are removed, so [2 2] raises on a
    // single-choice list.
    if (rows.size() > 1 && !request.multi)
        throw vyk::DispatchError("The script's answer " + FormatVariant(*answer) + " picks several rows of a "
                                 "single-choice list");
    // Sorting and removing duplicates give the ascending positions the interface promises: [3 1 3]
    // yields 0 and 2.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::string TScriptPrompts::PickDate(const std::string& initial, bool)
{
    const std::optional<Variant> answer = NextAnswer();
    if (!answer)
        return initial;
    if (IsNoAnswer(*answer))
        return "";
    if (!answer->isText())
        throw vyk::DispatchError("The script's answer " + FormatVariant(*answer) + " is no date \"YYYYMMDD\"");
    return answer->toString();
}

std::string TScriptPrompts::PickPhrase(const std::vector<std::string>& phrases)
{
    const std::optional<Variant> answer = NextAnswer();
    if (!answer || IsNoAnswer(*answer))
        return "";
    if (answer->isText())
        return answer->toString();
    return phrases[PositionOf(*answer, phrases.size(), "phrase")];
}

void TScriptPrompts::ShowHelp(const std::string&, const std::string&) {}

}  // namespace vyhost
