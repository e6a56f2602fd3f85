/*
 * Runs a line-by-line script against one plug-in controller and writes every result, message and
 * notification to the output stream. Run creates the controller, then feeds lines through
 * RunAndRecord and RunLine, which look each command up in commands_, parse its arguments and print
 * "name = result"; status_ keeps the first failure and stops the loop. When a line opens a modal
 * window, ModalWatch hands the following lines to RunModalLines inside that window's event loop,
 * so they run nested and the opening line returns once a later line closes the window. The window
 * prompts and the message hooks share one answer queue, which Answer lines fill.
 */
#include "ScriptRunner.h"

#include "FormControls.h"
#include "HostPrompts.h"
#include "PluginLibrary.h"
#include "ScriptMessages.h"
#include "VariantText.h"
#include "WorkCenterManager.h"

#include "frame/DLLBaseCtrller.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <istream>
#include <ostream>
#include <stdexcept>

namespace vyhost {

using vyk::Variant;
using vyk::VarArrayOf;

namespace {

// A line the host cannot run: unknown command, bad argument text, no controller.
class LineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

constexpr std::size_t Many = 1000;

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    // For "  Init 1 \r" the kept text is "Init 1"; a line of only blanks yields an empty string.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Arguments of Init and Execute: one array argument is the array itself, several arguments
// form an array.
Variant ParamsFrom(const std::vector<Variant>& args)
{
    // So Init [1 2 3] and Init 1 2 3 pass the same three-element array, while a single scalar
    // still becomes a one-element array.
    if (args.size() == 1 && args[0].isArray())
        return args[0];
    return VarArrayOf(args);
}

void RunPendingEvents()
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents();
    // processEvents does not run deferred deletions, so they are sent explicitly, and objects
    // freed with deleteLater are gone before the next line looks for windows.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const std::string Ok = "ok";

// A control or property name: a bare word or a string.
std::string NameText(const Variant& name)
{
    if (!name.isText())
        throw LineError("a name is a word or a string, not " + FormatVariant(name));
    return name.toString();
}

QObject& FindControl(QWidget& form, const Variant& name)
{
    try {
        return FindFormControl(form, NameText(name));
    } catch (const FormControlError& e) {
        throw LineError(e.what());
    }
}

// A script value as the property text PropInfo reads: Booleans as "True"/"False".
std::string PropertyText(const Variant& value)
{
    if (value.isArray())
        throw LineError("a property value is a single value, not " + FormatVariant(value));
    if (value.kind() == vyk::VarKind::Boolean)
        return value.toBool() ? "True" : "False";
    return vyk::VarToStr(value);
}

}  // namespace

// Hands the script's next lines to every modal window a line opens: the window's own event loop
// runs them, so the line that opened it finishes only when a later line closes the window.
class TScriptRunner::ModalWatch : public QObject {
public:
    explicit ModalWatch(TScriptRunner& runner) : runner_(runner) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        // Only modal top-level widgets that are shown count. The zero timer defers RunModalLines
        // until the window's own event loop runs, and the QPointer lets it notice the window being
        // deleted first.
        if (event->type() == QEvent::Show && window && window->isWindow() && window->isModal()) {
            QPointer<QWidget> modal(window);
            QTimer::singleShot(0, this, [this, modal] { runner_.RunModalLines(modal); });
        }
        // Returning false lets every event reach its target unchanged.
        return false;
    }

private:
    TScriptRunner& runner_;
};

TScriptRunner::TScriptRunner(const TPluginLibrary& plugin, std::ostream& out)
    : plugin_(plugin),
      out_(out),
      prompts_(std::make_shared<TScriptPrompts>()),
      messages_(std::make_unique<TScriptMessages>(out_, prompts_))
{
    // Host services come from CreateHostServices, and each line the host object reports is written
    // to the output as its own line.
    hostObject_ = std::make_shared<TWorkCenterManager>(&CreateHostServices,
                                                       [this](const std::string& line) { out_ << line << '\n'; });
    hostObject_->SetPrompts(prompts_);
    hostObject_->SetUICodePage(ClientUICodePage());
    AddCommands();
}

TScriptRunner::~TScriptRunner() { ReleaseController(); }

void TScriptRunner::AddCommands()
{
    commands_["getcontroller"] = {0, 0, [this](Args&) {
                                      CreateController();
                                      return Ok;
                                  }};
    commands_["freecontroller"] = {0, 0, [this](Args&) {
                                       // Controller() is called for its check, so FreeController
                                       // without a controller is rejected as a line; reset deletes
                                       // the controller without calling FreeForm, unlike
                                       // ReleaseController.
                                       Controller();
                                       controller_.reset();
                                       return Ok;
                                   }};
    commands_["getversion"] = {0, 0, [this](Args&) {
                                   std::u16string version;
                                   Controller().GetVersion(version);
                                   return FormatVariant(QString::fromStdU16String(version).toStdString());
                               }};
    commands_["getvisible"] = {0, 0, [this](Args&) { return std::to_string(Controller().GetVisible()); }};
    commands_["setvisible"] = {1, 1, [this](Args& a) {
                                   Controller().SetVisible(a[0].toBool() ? -1 : 0);
                                   return Ok;
                               }};
    commands_["gethandle"] = {0, 0, [this](Args&) { return std::to_string(Controller().GetHandle()); }};
    commands_["init"] = {1, Many, [this](Args& a) {
                             // Padding adds at most one element of each kind, and only to separate
                             // arguments: Init a b c becomes a b c 0 "", Init a b becomes a b 0
                             // "", and a single array argument passes unchanged.
                             if (!(a.size() == 1 && a[0].isArray())) {
                                 // The host adds its window (none here) and its options.
                                 if (a.size() < 4)
                                     a.emplace_back(0);
                                 if (a.size() < 5)
                                     a.emplace_back("");
                             }
                             const Variant params = ParamsFrom(a);
                             // When the params form a one-dimensional array whose element at index
                             // 1 is a scalar, that element is also given to the host object as the
                             // company.
                             if (VarArrayDimCount(params) == 1 && VarArrayHighBound(params, 1) >= 1
                                 && !params[1].isArray())
                                 hostObject_->SetCompany(params[1].toString());
                             return std::to_string(Controller().Init(params));
                         }};
    commands_["setcondition"] = {1, 1, [this](Args& a) { return std::to_string(Controller().SetCondition(a[0])); }};
    commands_["execute"] = {1, Many, [this](Args& a) {
                                // The first argument is the kind and the rest form the params, so
                                // Execute 3 5 6 calls Execute(3, 0, [5 6]).
                                const int kind = a[0].toInt();
                                const Variant params = ParamsFrom(Args(a.begin() + 1, a.end()));
                                return std::to_string(Controller().Execute(kind, 0, params));
                            }};
    commands_["showmodal"] = {0, 0, [this](Args&) {
                                  Variant result;
                                  Controller().ShowModal(result);
                                  return FormatVariant(result);
                              }};
    commands_["freeform"] = {0, 0, [this](Args&) {
                                 Controller().FreeForm();
                                 return Ok;
                             }};
    commands_["getforminfo"] = {0, 0, [this](Args&) {
                                    Variant info;
                                    const int result = Controller().GetFormInfo(info);
                                    return std::to_string(result) + " " + FormatVariant(info);
                                }};
    commands_["isformfreed"] = {0, 0, [this](Args&) { return std::string(Controller().IsFormFreed() ? "true" : "false"); }};
    commands_["donotify320"] = {0, 0, [this](Args&) {
                                    Controller().DoNotify320(nullptr);
                                    return Ok;
                                }};
    commands_["closedesigner"] = {0, 0, [this](Args&) {
                                      Controller().CloseDesigner();
                                      return Ok;
                                  }};
    commands_["returncode"] = {0, 0, [this](Args&) { return std::to_string(Controller().ReturnCode); }};
    commands_["returnvalue"] = {0, 0, [this](Args&) { return FormatVariant(Controller().ReturnValue); }};
    // What a user does: close the form's window, type into a control, click one.
    commands_["closeform"] = {0, 0, [this](Args&) {
                                  // close() sends the window a close event, as its close button
                                  // would, so the form's own close handling runs.
                                  FormWindow().close();
                                  return Ok;
                              }};
    // What the user will answer in the next window the plug-in opens through the host.
    commands_["answer"] = {1, 1, [this](Args& a) {
                               prompts_->QueueAnswer(a[0]);
                               return Ok;
                           }};
    commands_["setcontrol"] = {3, 3, [this](Args& a) {
                                   QObject& control = FindControl(ActiveWindow(), a[0]);
                                   try {
                                       SetControlProperty(control, NameText(a[1]), PropertyText(a[2]));
                                   } catch (const FormControlError& e) {
                                       throw LineError(e.what());
                                   }
                                   return Ok;
                               }};
    commands_["getcontrol"] = {2, 2, [this](Args& a) {
                                   QObject& control = FindControl(ActiveWindow(), a[0]);
                                   try {
                                       return FormatVariant(ControlProperty(control, NameText(a[1])));
                                   } catch (const FormControlError& e) {
                                       throw LineError(e.what());
                                   }
                               }};
    commands_["click"] = {1, 1, [this](Args& a) {
                              QObject& control = FindControl(ActiveWindow(), a[0]);
                              try {
                                  ClickControl(control);
                              } catch (const FormControlError& e) {
                                  throw LineError(e.what());
                              }
                              return Ok;
                          }};
}

ScriptStatus TScriptRunner::Run(std::istream& in)
{
    // The host's first steps: a controller with the host object and the notification handler.
    try {
        CreateController();
    } catch (const std::exception& e) {
        out_ << "GetController raised: " << EscapeText(e.what()) << '\n';
        return ScriptCallRaised;
    }
    // in_ is kept as a member because RunModalLines reads the same stream from inside nested event
    // loops.
    in_ = &in;
    lineNumber_ = 0;
    status_ = ScriptDone;
    std::unique_ptr<ModalWatch> watch;
    // The watch needs a widget application; under a plain QCoreApplication, or with none, modal
    // windows are not watched.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        watch = std::make_unique<ModalWatch>(*this);
    std::string line;
    // The loop stops at the first line whose status is not ScriptDone, including a line recorded
    // inside a modal window.
    while (status_ == ScriptDone && NextLine(line))
        RunAndRecord(line);
    return status_;
}

bool TScriptRunner::NextLine(std::string& line)
{
    if (!std::getline(*in_, line))
        return false;
    ++lineNumber_;
    return true;
}

void TScriptRunner::RunAndRecord(const std::string& line)
{
    const ScriptStatus status = RunLine(line, lineNumber_);
    out_.flush();
    // Only the first failure is kept, so a nested line's failure is not overwritten when the outer
    // line later returns.
    if (status_ == ScriptDone)
        status_ = status;
}

void TScriptRunner::RunModalLines(const QPointer<QWidget>& modal)
{
    std::string line;
    while (modal && modal->isVisible()) {
        // A script that ends or fails inside the window closes it, as a user would, so the
        // line that opened it can return.
        if (status_ != ScriptDone || !NextLine(line)) {
            modal->close();
            // A message box without an escape button refuses to close; hiding still ends its
            // event loop.
            if (modal && modal->isVisible())
                modal->hide();
            return;
        }
        RunAndRecord(line);
    }
}

ScriptStatus TScriptRunner::RunLine(const std::string& line, int number)
{
    const std::string text = Trim(line);
    if (text.empty() || text[0] == '#')
        return ScriptDone;
    const std::string name = text.substr(0, text.find_first_of(" \t"));
    // rest starts after the first occurrence of the command word in the raw line, and restColumn
    // is the 1-based column of its first character, so parse errors can point into the original
    // line: for "Click  btnOk", rest is "btnOk" at column 8.
    const std::size_t restStart = line.find(name) + name.size();
    const std::string rest = Trim(line.substr(restStart));
    const std::size_t restColumn = line.find_first_not_of(" \t", restStart) + 1;
    try {
        // Command names pass through foldName before lookup, so they match the lowercase keys in
        // commands_.
        const auto it = commands_.find(vyk::foldName(name));
        if (it == commands_.end())
            throw LineError("unknown command " + name);
        Args args = ParseVariants(rest, restColumn);
        // For setcontrol the message reads "takes 3 argument(s)"; for Init it reads "takes 1 or
        // more argument(s)".
        if (args.size() < it->second.minArgs || args.size() > it->second.maxArgs)
            throw LineError(name + " takes " + std::to_string(it->second.minArgs)
                            + (it->second.maxArgs == it->second.minArgs ? "" : " or more") + " argument(s)");
        const std::string result = it->second.run(args);
        // A line inside a window this one opened failed: that line said why.
        if (status_ != ScriptDone)
            return status_;
        out_ << name << " = " << result << '\n';
        // Pending events run after each successful line, so windows that the call shows or deletes
        // settle before the next line.
        RunPendingEvents();
        return ScriptDone;
    } catch (const LineError& e) {
        out_ << "line " << number << ": " << e.what() << '\n';
        return ScriptLineRejected;
    } catch (const VariantSyntaxError& e) {
        out_ << "line " << number << ": " << e.what() << '\n';
        return ScriptLineRejected;
    } catch (const std::exception& e) {
        out_ << name << " raised: " << EscapeText(e.what()) << '\n';
        return ScriptCallRaised;
    }
}

QWidget& TScriptRunner::FormWindow()
{
    // GetHandle is read as a native window id; a handle that no widget of this process owns gives
    // null, and the line is rejected.
    QWidget* window = QWidget::find(static_cast<WId>(Controller().GetHandle()));
    if (!window)
        throw LineError("the controller has no form window");
    return *window;
}

QWidget& TScriptRunner::ActiveWindow()
{
    // An open modal window comes before the form, so setcontrol, getcontrol and click act on the
    // window the user would be facing.
    if (QWidget* modal = QApplication::activeModalWidget())
        return *modal;
    return FormWindow();
}

vyk::TDLLBaseController& TScriptRunner::Controller()
{
    if (!controller_)
        throw LineError("no controller (run GetController first)");
    return *controller_;
}

void TScriptRunner::CreateController()
{
    if (controller_)
        throw LineError("a controller exists (run FreeController first)");
    // The host object and the notify callback are set right after creation, before Init or any
    // other call on the controller.
    controller_.reset(plugin_.GetController());
    controller_->HostObject = Variant(hostObject_);
    controller_->OnNotify = {&TScriptRunner::NotifyLine, this};
}

void TScriptRunner::ReleaseController()
{
    if (!controller_)
        return;
    // FreeForm runs before the controller is deleted, and pending events run afterwards, so
    // deferred deletions from closing the form finish before the output is flushed.
    controller_->FreeForm();
    controller_.reset();
    RunPendingEvents();
    out_.flush();
}

void TScriptRunner::NotifyLine(void* data, std::int32_t code, vyk::TDLLBaseController*)
{
    // Each notification becomes one output line, "notify CODE", in the order the plug-in sends
    // them.
    static_cast<TScriptRunner*>(data)->out_ << "notify " << code << '\n';
}

}  // namespace vyhost
