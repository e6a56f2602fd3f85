/*
 * Answers the plug-in's message dialogs and input boxes in script mode through dialog hooks, which
 * stay installed for as long as a TScriptMessages object lives. The constructor installs two
 * static callbacks with the object as their context, and the destructor removes them. Each message
 * is echoed to the output, then answered from the shared TScriptPrompts queue or with a default
 * taken from kButtons. MessageButtonOf is also what the prompts use to keep button words out of
 * window answers.
 */
#include "ScriptMessages.h"

#include "HostPrompts.h"
#include "VariantText.h"

#include "platform/Dispatch.h"
#include "platform/Variant.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/VclTypes.h"

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

namespace vyhost {

namespace {

// The buttons an answer may name; OK and Yes come first, as the default button is searched for
// in this order.
constexpr std::array<TMessageButton, 7> kButtons{{
    {"ok", mbOK, mrOk},
    {"yes", mbYes, mrYes},
    {"no", mbNo, mrNo},
    {"cancel", mbCancel, mrCancel},
    {"abort", mbAbort, mrAbort},
    {"retry", mbRetry, mrRetry},
    {"ignore", mbIgnore, mrIgnore},
}};

const char* TypeWord(int type)
{
    switch (static_cast<TMsgDlgType>(type)) {
    case TMsgDlgType::mtWarning:
        return "warning";
    case TMsgDlgType::mtError:
        return "error";
    case TMsgDlgType::mtInformation:
        return "information";
    case TMsgDlgType::mtConfirmation:
        return "confirmation";
    default:
        return "custom";
    }
}

int DefaultResult(int buttons)
{
    // The scan follows kButtons order, so Yes|No|Cancel returns mrYes and OK|Cancel returns mrOk.
    for (const TMessageButton& b : kButtons)
        if (buttons & b.button)
            return b.result;
    // Only buttons no answer can name (Help, All, ...): as if the dialog were closed.
    return mrCancel;
}

std::string ButtonWords(int buttons)
{
    std::string words;
    for (const TMessageButton& b : kButtons)
        if (buttons & b.button)
            words += (words.empty() ? "" : ", ") + std::string(b.word);
    return words;
}

}  // namespace

const TMessageButton* MessageButtonOf(const vyk::Variant& answer)
{
    if (!answer.isText())
        return nullptr;
    // The answer passes through foldName before it is compared with kButtons' lowercase words.
    const std::string word = vyk::foldName(answer.toString());
    for (const TMessageButton& b : kButtons)
        if (word == b.word)
            return &b;
    return nullptr;
}

TScriptMessages::TScriptMessages(std::ostream& out, std::shared_ptr<TScriptPrompts> prompts)
    : out_(out), prompts_(std::move(prompts))
{
    SetDialogHooks(&TScriptMessages::AnswerMessage, &TScriptMessages::AnswerInput, this);
}

TScriptMessages::~TScriptMessages() { SetDialogHooks(nullptr, nullptr, nullptr); }

int TScriptMessages::AnswerMessage(void* self, int type, int buttons, const char*, const char* text)
{
    auto& messages = *static_cast<TScriptMessages*>(self);
    messages.out_ << "message " << TypeWord(type) << ' ' << EscapeText(text) << std::endl;
    const std::optional<vyk::Variant> answer = messages.prompts_->NextMessageAnswer();
    if (!answer)
        return DefaultResult(buttons);
    const TMessageButton* button = MessageButtonOf(*answer);
    // button is not null here, because NextMessageAnswer returns only answers MessageButtonOf
    // recognises. A button word the dialog lacks, such as retry for Yes|No, raises.
    if (!(buttons & button->button))
        throw vyk::DispatchError("The script's answer " + FormatVariant(*answer) + " names no button of the message ("
                                 + ButtonWords(buttons) + ")");
    return button->result;
}

bool TScriptMessages::AnswerInput(void* self, const char*, const char* prompt, const char* value)
{
    static_cast<TScriptMessages*>(self)->out_ << "input " << FormatVariant(std::string(prompt)) << ' '
                                              << FormatVariant(std::string(value)) << std::endl;
    // Returning true leaves value untouched, so the box is answered with the value it offered.
    return true;
}

}  // namespace vyhost
