/*
 * Implements the interface of the test form on a real widget: each call writes one line through
 * the replaceable static Log and answers from public fields a test sets. Run, RunForKeys and
 * OutputForKeys answer OperationResult, and ShowModal answers ModalResult. The constructor
 * installs the form's own show, hide and destroy handlers, which fire from the Qt show and hide
 * events and from Free. Their log lines appear only if a controller that replaces the handlers
 * still calls them. LiveCount rises in the constructor and falls in the destructor. Free deletes
 * the object itself, as does a user close through the queued Free, so no pointer to the form may
 * be used afterwards.
 */
#include "TestOptionForm.h"

#include <QCloseEvent>
#include <QMetaObject>

#include <filesystem>
#include <iostream>

using vyk::Variant;

// std::endl flushes, so each line is out before the next call runs.
std::function<void(const std::string&)> TTestOptionForm::Log = [](const std::string& line) {
    std::cout << line << std::endl;
};
int TTestOptionForm::LiveCount = 0;

namespace {

std::string BoolText(bool v) { return v ? "true" : "false"; }

}  // namespace

TTestOptionForm::TTestOptionForm()
{
    ++LiveCount;
    // The form's own handlers, which the controller must keep calling.
    OnShow = [](QObject*) { Log("form OnShow"); };
    OnHide = [](QObject*) { Log("form OnHide"); };
    OnDestroy = [](QObject*) { Log("form OnDestroy"); };
}

TTestOptionForm::~TTestOptionForm() { --LiveCount; }

// Does not block: showing and then hiding at once fires OnShow and OnHide before ModalResult, 1 by
// default, is returned.
int TTestOptionForm::ShowModal()
{
    Log("form ShowModal");
    show();
    hide();
    return ModalResult;
}

void TTestOptionForm::SetModuleFileName(const std::string& Path)
{
    ModuleFileName = Path;
    // The program code is the library's file name without extension and last character.
    std::string stem = std::filesystem::path(Path).stem().string();
    if (!stem.empty())
        stem.pop_back();
    for (char& c : stem)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ProgramId = stem;
}

void TTestOptionForm::SetHostObject(const Variant& Value) { HostObject = Value; }

bool TTestOptionForm::Init(const Variant& Params)
{
    Log("form Init " + Params.debugString());
    // A form that already holds a database id refuses a second Init and keeps its ids.
    if (!DatabaseId.empty())
        return false;
    hide();
    // A short or non-array Params throws VariantError, which becomes false. Ids read before the
    // throw stay assigned.
    try {
        UserId = Params[0].toString();
        DatabaseId = Params[1].toString();
        ContextId = Params[2].toString();
    } catch (const vyk::VariantError&) {
        return false;
    }
    // An empty database id fails, and it leaves the form open to another Init.
    return !DatabaseId.empty();
}

void TTestOptionForm::SetHostConditions(const Variant& Params)
{
    // Params[1] is not guarded here, so a VariantError reaches the caller.
    Log("form SetHostConditions " + Params[1].debugString());
}

bool TTestOptionForm::Run(bool Preview)
{
    Log("form Run " + BoolText(Preview));
    return OperationResult;
}

bool TTestOptionForm::RunForKeys(const Variant& Keys, bool Preview)
{
    Log("form RunForKeys " + Keys.debugString() + " " + BoolText(Preview));
    return OperationResult;
}

bool TTestOptionForm::OutputForKeys(const Variant& Keys, int Kind, int Resolution, const std::string& FileName,
                                    const std::string& Extra)
{
    Log("form OutputForKeys " + Keys.debugString() + " kind=" + std::to_string(Kind) + " dpi="
        + std::to_string(Resolution) + " file=" + FileName + " extra=" + Extra);
    return OperationResult;
}

void TTestOptionForm::CloseDesigner() { Log("form CloseDesigner"); }

void TTestOptionForm::Free()
{
    // Set before OnDestroy runs, so IsDestroying is already true inside the handler.
    Destroying = true;
    if (OnDestroy)
        OnDestroy(this);
    delete this;
}

void TTestOptionForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (OnShow)
        OnShow(this);
}

void TTestOptionForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (OnHide)
        OnHide(this);
}

// Like the report form: a user close frees the form, once the close has finished.
void TTestOptionForm::closeEvent(QCloseEvent* event)
{
    // The queued call is posted to this object and runs from the event loop after closeEvent
    // returns. Without a running loop the form stays alive.
    event->accept();
    ReturnCode = CloseReturnCode;
    ReturnValue = CloseReturnValue;
    QMetaObject::invokeMethod(this, [this] { Free(); }, Qt::QueuedConnection);
}
