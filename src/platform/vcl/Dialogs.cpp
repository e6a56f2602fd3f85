/*
 * Routes each message dialog and input box to the first of three answerers: the responder held in
 * a function-local static, then hooks stored as quintptr properties on the application object,
 * then a modal QMessageBox or QInputDialog. The button table links each TMsgDlgBtn bit to a Qt
 * standard button, a modal result and an object name. The letter table gives each type letter a
 * dialog type and buttons.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/vcl/VclTypes.h"

#include <QApplication>
#include <QByteArray>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>

#include <array>
#include <stdexcept>
#include <utility>

namespace {

TMessageResponder& messageResponder()
{
    // Built on first use and empty until SetMessageResponder installs one; an empty function tests
    // false, so MessageDlg moves on to the hooks.
    static TMessageResponder responder;
    return responder;
}

TInputResponder& inputResponder()
{
    static TInputResponder responder;
    return responder;
}

constexpr const char* kMessageHookProperty = "vykMessageHook";
constexpr const char* kInputHookProperty = "vykInputHook";
constexpr const char* kDialogHookContextProperty = "vykDialogHookContext";

// A pointer kept on the application object (null without one or when none is kept).
template <typename Pointer>
Pointer appPointer(const char* property)
{
    const QCoreApplication* app = QCoreApplication::instance();
    // A property never set gives an invalid QVariant whose quintptr value is 0, so a hook never
    // installed reads back as null, just like one removed with a null pointer.
    return app ? reinterpret_cast<Pointer>(app->property(property).value<quintptr>()) : nullptr;
}

void setAppPointer(QCoreApplication& app, const char* property, quintptr pointer)
{
    app.setProperty(property, QVariant::fromValue(pointer));
}

std::optional<int> hookedMessage(const TMessageRequest& request)
{
    const auto hook = appPointer<TMessageHook>(kMessageHookProperty);
    if (!hook)
        return std::nullopt;
    // The UTF-8 buffers are temporaries that live until this full expression ends, so the text
    // pointers stay valid only during the hook call.
    return hook(appPointer<void*>(kDialogHookContextProperty), int(request.type), request.buttons,
                request.caption.toUtf8().constData(), request.text.toUtf8().constData());
}

std::optional<bool> hookedInput(const QString& caption, const QString& prompt, const QString& value)
{
    const auto hook = appPointer<TInputHook>(kInputHookProperty);
    if (!hook)
        return std::nullopt;
    // The hook cannot hand back another value; its answer only decides whether the caller's value
    // stands or the box counts as cancelled.
    return hook(appPointer<void*>(kDialogHookContextProperty), caption.toUtf8().constData(),
                prompt.toUtf8().constData(), value.toUtf8().constData());
}

// Each button carries the component name the platform's message dialog gives it, so a script
// can press it by name.
struct ButtonMap {
    TMsgDlgBtn vcl;
    QMessageBox::StandardButton qt;
    int result;
    const char* name;
};

// Buttons are added in this order, and a pressed one is mapped back through the same table; mbHelp
// answers mrNone.
constexpr std::array<ButtonMap, 10> kButtons{{
    {mbYes, QMessageBox::Yes, mrYes, "Yes"},
    {mbNo, QMessageBox::No, mrNo, "No"},
    {mbOK, QMessageBox::Ok, mrOk, "OK"},
    {mbCancel, QMessageBox::Cancel, mrCancel, "Cancel"},
    {mbAbort, QMessageBox::Abort, mrAbort, "Abort"},
    {mbRetry, QMessageBox::Retry, mrRetry, "Retry"},
    {mbIgnore, QMessageBox::Ignore, mrIgnore, "Ignore"},
    {mbAll, QMessageBox::YesToAll, mrAll, "All"},
    {mbNoToAll, QMessageBox::NoToAll, mrNoToAll, "NoToAll"},
    {mbHelp, QMessageBox::Help, mrNone, "Help"},
}};

// The dialog a message's type letter stands for; any other letter gives a plain OK dialog.
struct LetterDialog {
    char16_t letter;
    TMsgDlgType type;
    TMsgDlgButtons buttons;
};

constexpr std::array<LetterDialog, 6> kLetterDialogs{{
    {u'C', TMsgDlgType::mtWarning, mbOKCancel},
    {u'W', TMsgDlgType::mtWarning, mbOKCancel},
    {u'D', TMsgDlgType::mtWarning, mbYesNoCancel},
    {u'E', TMsgDlgType::mtError, mbOK},
    {u'I', TMsgDlgType::mtInformation, mbOK},
    {u'Q', TMsgDlgType::mtConfirmation, mbOKCancel},
}};

QMessageBox::Icon iconOf(TMsgDlgType type)
{
    switch (type) {
    case TMsgDlgType::mtWarning:
        return QMessageBox::Warning;
    case TMsgDlgType::mtError:
        return QMessageBox::Critical;
    case TMsgDlgType::mtInformation:
        return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

TMessageResponder SetMessageResponder(TMessageResponder responder)
{
    // Answers the responder it replaced, so a test can put it back; an empty function turns
    // responding off.
    return std::exchange(messageResponder(), std::move(responder));
}

TInputResponder SetInputResponder(TInputResponder responder)
{
    return std::exchange(inputResponder(), std::move(responder));
}

void SetDialogHooks(TMessageHook message, TInputHook input, void* context)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw std::logic_error("The dialog hooks need the application object");
    setAppPointer(*app, kMessageHookProperty, reinterpret_cast<quintptr>(message));
    setAppPointer(*app, kInputHookProperty, reinterpret_cast<quintptr>(input));
    setAppPointer(*app, kDialogHookContextProperty, reinterpret_cast<quintptr>(context));
}

int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
               const QString& caption, QWidget* parent)
{
    TMessageRequest request;
    request.caption = caption;
    request.text = text;
    request.type = type;
    request.buttons = buttons;
    return MessageDlg(std::move(request), parent);
}

int MessageDlg(TMessageRequest request, QWidget* parent)
{
    // Defaults are filled in first, so a responder or hook sees mbOK for an empty button set and
    // the application name for an empty caption.
    if (request.buttons == 0)
        request.buttons = mbOK;
    if (request.caption.isEmpty())
        request.caption = QApplication::applicationName();
    if (const TMessageResponder& r = messageResponder())
        return r(request);
    if (const std::optional<int> answer = hookedMessage(request))
        return *answer;
    QMessageBox box(iconOf(request.type), request.caption, request.text, QMessageBox::NoButton,
                    parent);
    if (request.font)
        box.setFont(*request.font);
    for (const ButtonMap& b : kButtons) {
        // Example: for buttons mbYes | mbNo with the caption Later for mbNo, the box shows Yes and
        // Later, whose object names are Yes and No.
        if (!(request.buttons & b.vcl))
            continue;
        QAbstractButton* button = box.addButton(b.qt);
        button->setObjectName(QString::fromLatin1(b.name));
        if (request.buttonCaptions.contains(b.vcl))
            button->setText(request.buttonCaptions.value(b.vcl));
    }
    const auto pressed = QMessageBox::StandardButton(box.exec());
    for (const ButtonMap& b : kButtons)
        if (b.qt == pressed)
            return b.result;
    // Any result of exec that matches no table entry answers mrCancel.
    return mrCancel;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    if (const TInputResponder& r = inputResponder()) {
        // The responder edits a copy, so the caller's value stays unchanged when it cancels.
        QString answer = value;
        if (!r(caption, prompt, answer))
            return false;
        value = answer;
        return true;
    }
    if (const std::optional<bool> kept = hookedInput(caption, prompt, value))
        return *kept;
    bool ok = false;
    // The box has no parent window; ok stays false when the box is cancelled.
    const QString answer =
        QInputDialog::getText(nullptr, caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok)
        value = answer;
    return ok;
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue)
{
    QString value = defaultValue;
    return InputQuery(caption, prompt, value) ? value : defaultValue;
}

void DialogOfLetter(QChar letter, TMsgDlgType& type, TMsgDlgButtons& buttons)
{
    // Upper-casing makes the letter case-insensitive: 'd' gives mtWarning with Yes, No and Cancel,
    // and an unlisted 'X' gives mtCustom with OK.
    const char16_t up = letter.toUpper().unicode();
    for (const LetterDialog& d : kLetterDialogs)
        if (d.letter == up) {
            type = d.type;
            buttons = d.buttons;
            return;
        }
    type = TMsgDlgType::mtCustom;
    buttons = mbOK;
}
