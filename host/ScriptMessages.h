#pragma once
// Script mode's answers to the plug-in's message dialogs and input boxes. While a
// TScriptMessages lives, every message the plug-in shows is written as one line
// "message TYPE TEXT" (TYPE: warning, error, information, confirmation or custom; line breaks
// written as \r \n) and answered from the script: by the next queued answer when that is a button
// word (yes, no, ok, cancel, abort, retry, ignore), else with the dialog's default button: OK when
// it has one, else Yes, else its first button. An input box is written as
// "input PROMPT VALUE" (both quoted) and answered with the value it offers.

#include <iosfwd>
#include <memory>

namespace vyk {
class Variant;
}

namespace vyhost {

class TScriptPrompts;

// The button an answer word names: its TMsgDlgBtn and the modal result of pressing it.
struct TMessageButton {
    const char* word;
    int button;
    int result;
};
// The button of an answer, or null when the answer is no button word.
const TMessageButton* MessageButtonOf(const vyk::Variant& answer);

class TScriptMessages {
public:
    TScriptMessages(std::ostream& out, std::shared_ptr<TScriptPrompts> prompts);
    ~TScriptMessages();
    TScriptMessages(const TScriptMessages&) = delete;
    TScriptMessages& operator=(const TScriptMessages&) = delete;

private:
    static int AnswerMessage(void* self, int type, int buttons, const char* caption, const char* text);
    static bool AnswerInput(void* self, const char* caption, const char* prompt, const char* value);

    std::ostream& out_;
    std::shared_ptr<TScriptPrompts> prompts_;
};

}  // namespace vyhost
