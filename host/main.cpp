// vyhost: stands in for the ERP host client. Loads a plug-in library, creates its controller,
// hands over the host object and the start parameters, and drives the controller either from a
// script (one call per line) or by showing the option form.

#include "PluginLibrary.h"
#include "ScriptRunner.h"
#include "SqlTrace.h"
#include "VariantText.h"
#include "WindowPrompts.h"
#include "WorkCenterManager.h"

#include "frame/DLLBaseCtrller.h"

#include <QApplication>
#include <QEventLoop>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Printed by --help and after a rejected option. It describes how ParseOptions, RunScript and
// RunGui behave, so any change to their defaults, order of calls or exit statuses must be made
// here too.
const char* const HelpText = R"(Usage:
  vyhost [--plugin PATH] [--trace-sql] --script [FILE]
                                             run controller calls from FILE (or standard input)
  vyhost [--plugin PATH] [--trace-sql] [--modal] [--user U] [--company C] [--context X]
         [--options VALUE]                   show the option form (needs a display)
  vyhost --help

--plugin PATH   the plug-in library (default: ../lib/Tarn52C.so from this program's folder)
--trace-sql     print every statement the plug-in sends to the application server as a line
                "sql STATEMENT" (line breaks as \r \n), in the order sent

GUI mode shows the host's windows when the plug-in asks: a pick list (type to filter, arrows,
Space ticks in multiple choice, Enter picks, Escape cancels), a date picker (Republic years when
asked) and the common phrases; help opens HELP/MODULE/TOPIC.html of the client folder, or names
the topic when there is no such page.
GUI mode creates the controller, sets the host object, calls Init with
[user, company, context, 0, options] (defaults "796", "SDTest60", "SDTest60", ""), shows the form
modeless (SetVisible) or, with --modal, modally (ShowModal), and when the form is closed frees the
form and then the controller. Exit status: 0, or 1 when Init fails or the plug-in raises.

Script mode creates the controller, sets the host object and the notification handler, then runs
one line at a time. A line is a command and its arguments; empty lines and lines starting with #
are skipped. Commands (the controller's operations, case-insensitive):
  Init USER COMPANY CONTEXT [WINDOW [OPTIONS]]   Params := the arguments; WINDOW defaults to 0,
  Init [ARRAY]                                   OPTIONS to ""; one array argument is Params itself
  GetVersion  GetVisible  SetVisible BOOL  GetHandle  ShowModal  FreeForm  GetFormInfo
  IsFormFreed  SetCondition VALUE  CloseDesigner  DoNotify320
  Execute KIND ARG...      Params := [ARG...] (one array argument is Params itself)
  ReturnCode  ReturnValue  the controller's fields
  CloseForm                the user closes the form window
  SetControl NAME PROPERTY VALUE
                           sets a published property of the form's control NAME from VALUE's
                           text ("True", 12, clRed, "line 1\r\nline 2"); NAME and PROPERTY
                           ignore case; NAME may name a part of a container
                           (splTJ002.edBegin), PROPERTY a sub-object's property (Font.Name)
  GetControl NAME PROPERTY prints the property's text as SetControl takes it
  Click NAME               the user clicks the control NAME (its OnClick runs)
  While a line has a modal window open (a dialog of the plug-in, the form after ShowModal), the
  next lines run inside it: SetControl, GetControl and Click address that window's controls,
  and the line that opened it prints its result once a later line closes the window (a message
  box's buttons: OK Cancel Yes No Abort Retry Ignore All NoToAll Help). A script that ends or
  fails inside the window closes it.
  Answer VALUE             what the user answers in the next window the plug-in opens through
                           the host: a pick list takes N (row N, from 1), [N M ...] (rows of a
                           multiple choice) or empty (cancel), and picks the first row when no
                           answer is queued; the date picker takes "YYYYMMDD" or empty and
                           answers the date it was given when none is queued; the phrase list
                           takes N, "text" or empty and answers no phrase when none is queued
  Answer BUTTON            what the user presses in the next message box of the plug-in: yes, no,
                           ok, cancel, abort, retry or ignore; a box with no such answer queued
                           gets OK when it has it, else Yes, else its first button; an input box
                           keeps the value it offers
  FreeController  GetController
Argument values:
  "text" (escapes \" \\ \r \n \t), a bare word (a string), 12, -5, 1.5, true, false, null,
  empty, [a, b, [c]] (an array from index 0, commas optional), @1[a, b] (first index 1).
Output, one line each, in the order things happen:
  NAME = RESULT            a call's result, values written as above ("ok" for no result;
                           GetFormInfo prints the result and the array)
  notify CODE              a notification of the controller (256, 272, 288, 304, 320)
  host MEMBER VALUE        an action the plug-in asked of the host (CallHelp, SetFormCreateStyle)
  sql STATEMENT            with --trace-sql: a statement sent to the application server
  message TYPE TEXT        a message box of the plug-in (warning, error, information,
                           confirmation, custom; line breaks as \r \n)
  input "PROMPT" "VALUE"   an input box of the plug-in
  NAME raised: MESSAGE     the call raised; the script stops, exit status 1
  line N: PROBLEM          the line cannot be run; the script stops, exit status 2
At the end the host frees the form and then the controller. Exit status 0 when every line ran.
)";

// The command line as parsed. The user, company and context defaults match those named in HelpText
// and become the first three elements of Init's parameter array in GUI mode. hostOptions becomes
// the fifth element, so its default is an empty string rather than Empty.
struct Options {
    std::string plugin;
    bool script = false;
    std::string scriptFile;  // empty: standard input
    bool modal = false;
    bool traceSql = false;
    std::string user = "796", company = "SDTest60", context = "SDTest60";
    vyk::Variant hostOptions = "";
};

// Reads the arguments left to right. --help prints and ends the process at once, so options after
// it are never checked. An unknown option, or a valued option given as the last argument (hasValue
// false, so it falls through to the else branch), prints the help to standard error and yields
// nullopt, which main turns into exit status 2.
std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options o;
    // argv[0] is the program name and is skipped.
    const std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--help" || a == "-h") {
            std::cout << HelpText;
            std::exit(0);
        } else if (a == "--script") {
            o.script = true;
            // The next argument is taken as the script file only when it does not start with "--".
            // For example, "--script --modal" reads standard input and still sets modal on the
            // following turn of the loop.
            if (hasValue && args[i + 1].rfind("--", 0) != 0)
                o.scriptFile = args[++i];
        } else if (a == "--modal") {
            o.modal = true;
        } else if (a == "--trace-sql") {
            o.traceSql = true;
        } else if (hasValue && a == "--plugin") {
            o.plugin = args[++i];
        } else if (hasValue && a == "--user") {
            o.user = args[++i];
        } else if (hasValue && a == "--company") {
            o.company = args[++i];
        } else if (hasValue && a == "--context") {
            o.context = args[++i];
        } else if (hasValue && a == "--options") {
            // The value is parsed with the script's argument syntax and only its first value is
            // kept. For example, "[a, b]" gives an array and "1 2" gives 1. Text that yields no
            // value falls back to an empty string.
            const auto values = vyhost::ParseVariants(args[++i]);
            o.hostOptions = values.empty() ? vyk::Variant("") : values.front();
        } else {
            std::cerr << "vyhost: unknown or incomplete option " << a << "\n" << HelpText;
            return std::nullopt;
        }
    }
    // The default path is only worked out when no --plugin was given.
    if (o.plugin.empty())
        o.plugin = vyhost::DefaultPluginPath();
    return o;
}

// The runner's return value becomes the process's exit status. When the file cannot be opened, it
// returns ScriptLineRejected without starting the runner.
int RunScript(const Options& o, const vyhost::TPluginLibrary& plugin)
{
    vyhost::TScriptRunner runner(plugin, std::cout);
    if (o.scriptFile.empty())
        return runner.Run(std::cin);
    std::ifstream file(o.scriptFile);
    if (!file) {
        std::cerr << "vyhost: cannot read " << o.scriptFile << "\n";
        return vyhost::ScriptLineRejected;
    }
    return runner.Run(file);
}

// The OnNotify handler of GUI mode. Its first argument is the QEventLoop that RunGui waits in. It
// prints every code, and on NotifyFormDestroyed it ends that loop so RunGui can go on to free the
// form and the controller.
void NotifyToStdout(void* loop, std::int32_t code, vyk::TDLLBaseController*)
{
    std::cout << "notify " << code << std::endl;
    if (code == vyk::NotifyFormDestroyed)
        static_cast<QEventLoop*>(loop)->quit();
}

// The host object gets its company, window-based prompts and UI code page, and is assigned to
// HostObject together with OnNotify before Init runs. A nonzero Init skips showing the form but
// still reaches FreeForm. Exceptions from the plug-in propagate to main, which reports them with
// status 1.
int RunGui(const Options& o, const vyhost::TPluginLibrary& plugin)
{
    QEventLoop untilFormDestroyed;
    // Owned here so the controller is deleted after FreeForm, and also during unwinding when a
    // call raises.
    std::unique_ptr<vyk::TDLLBaseController> controller(plugin.GetController());
    // CreateHostServices is only handed over as a factory. The log lambda prints each host action
    // line on standard output, flushed with endl so it keeps its place among the notify lines.
    const auto hostObject = std::make_shared<vyhost::TWorkCenterManager>(
        &vyhost::CreateHostServices, [](const std::string& line) { std::cout << line << std::endl; });
    hostObject->SetCompany(o.company);
    hostObject->SetPrompts(std::make_shared<vyhost::TWindowPrompts>(vyhost::ClientHelpFolder()));
    hostObject->SetUICodePage(vyhost::ClientUICodePage());
    controller->HostObject = vyk::Variant(hostObject);
    controller->OnNotify = {&NotifyToStdout, &untilFormDestroyed};
    // The 0 is the WINDOW element of Init's parameters.
    const int init = controller->Init(vyk::VarArrayOf({o.user, o.company, o.context, 0, o.hostOptions}));
    std::cout << "Init = " << init << std::endl;
    int status = init == 0 ? 0 : 1;
    if (init == 0 && o.modal) {
        vyk::Variant result;
        controller->ShowModal(result);
        std::cout << "ShowModal = " << vyhost::FormatVariant(result) << std::endl;
    } else if (init == 0) {
        controller->SetVisible(-1);
        // If the form was freed while SetVisible ran, its destroyed notification has already
        // passed and exec would never return. The loop is therefore only entered while the form
        // still exists.
        if (!controller->IsFormFreed())
            untilFormDestroyed.exec();
    }
    // The form is freed before the controller is destroyed, in the order HelpText states.
    controller->FreeForm();
    controller.reset();
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    // Returns 2 on a bad command line, before any Qt object or plug-in is created.
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options)
        return 2;
    // Script mode shows no window unless asked to.
    if (options->script && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt reads options of its own (-plugin among them); it gets the program name only.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    try {
        // Both the library and the optional trace live until this block returns, so every
        // statement of the run can be traced. The trace is destroyed before the library, in
        // reverse order of construction.
        const vyhost::TPluginLibrary plugin(options->plugin);
        std::optional<vyhost::TSqlTrace> trace;
        if (options->traceSql)
            trace.emplace(std::cout);
        return options->script ? RunScript(*options, plugin) : RunGui(*options, plugin);
    } catch (const std::exception& e) {
        std::cout << "vyhost: " << vyhost::EscapeText(e.what()) << std::endl;
        return 1;
    }
}
