// Message codes of the generic option form: texts from the host's message table, the
// accumulated codes and texts the controller reads, and the dialogs.
#include "forms/BaseGene.h"

#include "forms/BaseGeneSupport.h"
#include "platform/vcl/Buttons.h"
#include "services/CodeConverter.h"
#include "services/LanguageController.h"
#include "services/LibStrs.h"

#include <QRegularExpression>

using vyk::Variant;
using vyk::VarArrayCreate;
using vyk::VarArrayOf;
using namespace basegene;

namespace {

constexpr int kMaxArguments = 10;

// The number of arguments a format asks for; "%%" asks for none.
int directiveCount(const QString& format)
{
    // Counts directives such as %s, %-5d or %.2f, with the letter in either case. %% is matched so
    // that it can be skipped rather than read as a directive. Example: "%s of %d%%" counts 2.
    static const QRegularExpression directive(QStringLiteral("%(%|-?\\d*(\\.\\d+)?[sdufxegnm])"),
                                              QRegularExpression::CaseInsensitiveOption);
    int count = 0;
    for (auto it = directive.globalMatch(format); it.hasNext();)
        if (it.next().captured(1) != QLatin1String("%"))
            ++count;
    return count;
}

// The template with its arguments, or false when the template asks for more than given.
bool formatStrict(const QString& format, const std::vector<Variant>& args, QString& out)
{
    // More arguments than directives are accepted. Fewer leaves out untouched and returns false,
    // so the caller can show the raw template instead.
    if (directiveCount(format) > int(args.size()))
        return false;
    out = vyk::FormatMessage(format, args);
    return true;
}

// Buttons whose captions showCodedDialog replaces, keyed by button flag.
const std::pair<int, const char*> kButtonNames[] = {
    {mbYes, "Yes"},     {mbNo, "No"},       {mbOK, "OK"},           {mbCancel, "Cancel"},
    {mbAbort, "Abort"}, {mbRetry, "Retry"}, {mbIgnore, "Ignore"},   {mbAll, "All"},
    {mbNoToAll, "NoToAll"}, {mbYesToAll, "YesToAll"}, {mbHelp, "Help"}};

}  // namespace

QString TfrmBaseGene::MessageText(const QString& Type, const QString& Number)
{
    if (Assigned(HostObject)) {
        try {
            return Text(ToDisplay(Call(HostObject, "GetMessage", {Type.toStdString(), Number.toStdString()})));
        } catch (const std::exception&) {
            // Falls through to the fixed text, as without a host.
        }
    }
    return QStringLiteral("Can not Get Message\rType= %1, ID= %2 ").arg(Type, Number);
}

void TfrmBaseGene::ShowMessageCode(const QString& Code)
{
    // While Cancel has focus, nothing is recorded or shown.
    if (ActiveControl() == btnCancel)
        return;
    if (Code.isEmpty()) {
        MessageCodes.clear();
        MessageTexts.clear();
        return;
    }
    // Codes are appended every time, texts only once. Example: W;000004;abc gives type W, number
    // 000004 and one argument, abc. Parts beyond ten arguments are dropped.
    MessageCodes += Code + QStringLiteral("; ");
    const QStringList parts = Code.split(QLatin1Char(';'));
    const QString type = parts.value(0);
    const QString number = parts.value(1);
    std::vector<Variant> args;
    for (int i = 2; i < parts.size() && int(args.size()) < kMaxArguments; ++i)
        args.emplace_back(parts[i].toStdString());
    const QString pattern = MessageText(type, number);
    QString text;
    // When the template needs more arguments than were given, the template and each argument are
    // kept side by side instead.
    if (!formatStrict(pattern, args, text)) {
        text = pattern + QLatin1Char('\r');
        for (const Variant& a : args)
            text += Text(a) + QLatin1Char(';');
    }
    if (!MessageTexts.contains(text + QStringLiteral("; ")))
        MessageTexts += text + QStringLiteral("; ");
    bool numeric = false;
    // Only a positive number shows a dialog; codes like -1 or non-numeric ones are only recorded.
    // Example: 000004 parses to 4 and is shown.
    if (number.toInt(&numeric) > 0 && numeric)
        showCodedDialog(type, text, mbOK);
}

void TfrmBaseGene::RecordError(const QString& Text)
{
    if (ActiveControl() == btnCancel)
        return;
    const QString t = Text.trimmed();
    // A blank text clears both lists, as an empty code does in ShowMessageCode.
    if (t.isEmpty()) {
        MessageCodes.clear();
        MessageTexts.clear();
        return;
    }
    // Free-text errors share the code E;-1. A replay through ShowMessageCode records that code but
    // shows no dialog, since -1 is not positive.
    MessageCodes += QStringLiteral("E;-1; ");
    if (!MessageTexts.contains(t))
        MessageTexts += t + QStringLiteral("; ");
}

int TfrmBaseGene::AskMessage(const QString& Type, const QString& Number, int Buttons,
                             const std::vector<Variant>& Args)
{
    const QString pattern = MessageText(Type, Number);
    QString text;
    if (!formatStrict(pattern, Args, text))
        text = pattern;
    return showCodedDialog(Type, text, Buttons);
}

int TfrmBaseGene::showCodedDialog(const QString& Type, const QString& Text, int Buttons)
{
    TMessageRequest request;
    // The first letter of the type chooses the dialog kind and its default buttons. A nonzero
    // Buttons replaces only the buttons.
    DialogOfLetter(Type.isEmpty() ? QChar() : Type.at(0).toUpper(), request.type, request.buttons);
    if (Buttons != 0)
        request.buttons = Buttons;
    const bool error = request.type == TMsgDlgType::mtError;
    // While the option page changes, only errors interrupt the user.
    if (SuppressMessages && !error)
        return 0;
    request.caption = Caption();
    request.text = Text;
    // Unless the UI code page is 437, each requested button gets a converted caption.
    if (UICodePage() != QLatin1String("437"))
        for (const auto& [button, name] : kButtonNames)
            if (request.buttons & button)
                request.buttonCaptions[button] = QString::fromStdString(
                    VyConverter()->ConvertUIString(vyk::GetCHTButtonCaption(name)).toString());
    const int result = MessageDlg(request, this);
    // After an error dialog, focus returns to FocusControl when it is another widget that is
    // enabled and visible.
    if (error && FocusControl && FocusControl != this && FocusControl->isEnabled()
        && FocusControl->isVisible())
        FocusControl->setFocus(Qt::OtherFocusReason);
    return result;
}
