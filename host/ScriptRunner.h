#pragma once
// Script mode of vyhost: one controller call per line, each result and each notification on a
// line of its own. The syntax is in the help text of vyhost and in README.md.

#include "platform/Dispatch.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;
template <class T>
class QPointer;

namespace vyk {
class TDLLBaseController;
}

namespace vyhost {

class TPluginLibrary;
class TScriptMessages;
class TScriptPrompts;
class TWorkCenterManager;

// Exit status of a script run.
enum ScriptStatus { ScriptDone = 0, ScriptCallRaised = 1, ScriptLineRejected = 2 };

class TScriptRunner {
public:
    TScriptRunner(const TPluginLibrary& plugin, std::ostream& out);
    TScriptRunner(const TScriptRunner&) = delete;
    TScriptRunner& operator=(const TScriptRunner&) = delete;
    // Releases what the script left alive, in the host's order: the form, then the controller.
    ~TScriptRunner();

    // Runs the lines up to the end or the first line that fails.
    ScriptStatus Run(std::istream& in);

private:
    using Args = std::vector<vyk::Variant>;
    struct Command {
        std::size_t minArgs;
        std::size_t maxArgs;
        std::function<std::string(Args&)> run;
    };

    class ModalWatch;

    void AddCommands();
    bool NextLine(std::string& line);
    ScriptStatus RunLine(const std::string& line, int number);
    // Runs the line and keeps the first failure as the script's status.
    void RunAndRecord(const std::string& line);
    // The lines that drive a modal window, up to the one that closes it.
    void RunModalLines(const QPointer<QWidget>& modal);
    vyk::TDLLBaseController& Controller();
    // The window of the controller's option form.
    QWidget& FormWindow();
    // The modal window a line opened while it is open, else the form's window: the window
    // whose controls SetControl, GetControl and Click address.
    QWidget& ActiveWindow();
    void CreateController();
    void ReleaseController();
    static void NotifyLine(void* data, std::int32_t code, vyk::TDLLBaseController* sender);

    const TPluginLibrary& plugin_;
    std::ostream& out_;
    std::shared_ptr<TScriptPrompts> prompts_;
    // Answers the plug-in's message dialogs while the script runs.
    std::unique_ptr<TScriptMessages> messages_;
    std::shared_ptr<TWorkCenterManager> hostObject_;
    std::unique_ptr<vyk::TDLLBaseController> controller_;
    std::map<std::string, Command> commands_;
    std::istream* in_ = nullptr;
    int lineNumber_ = 0;
    ScriptStatus status_ = ScriptDone;
};

}  // namespace vyhost
