#pragma once
// Message dialog and input box. A responder installed by a test (or a batch run) answers them
// instead of a person; else the dialog hooks of the process answer them (a host program that
// runs without a user installs them); without either the dialog is shown modally.

#include <QFont>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

enum TMsgDlgBtn : int {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
    mbIgnore = 64,
    mbAll = 128,
    mbNoToAll = 256,
    mbYesToAll = 512,
    mbHelp = 1024,
};
using TMsgDlgButtons = int;

inline constexpr TMsgDlgButtons mbYesNoCancel = mbYes | mbNo | mbCancel;
inline constexpr TMsgDlgButtons mbOKCancel = mbOK | mbCancel;

// What a message dialog was asked to show.
struct TMessageRequest {
    QString caption;
    QString text;
    TMsgDlgType type = TMsgDlgType::mtCustom;
    TMsgDlgButtons buttons = mbOK;
    // Own captions for some buttons (keyed by TMsgDlgBtn); the others keep the standard ones.
    QMap<int, QString> buttonCaptions;
    // The dialog's font; the standard font when unset.
    std::optional<QFont> font;
};

// Answers a message dialog with a modal result (mrOk, mrYes, ...).
using TMessageResponder = std::function<int(const TMessageRequest&)>;
// Answers an input box: true with the value entered, false for cancel.
using TInputResponder = std::function<bool(const QString& caption, const QString& prompt,
                                           QString& value)>;

// Installs (or with an empty function removes) the responders; answers the previous one.
TMessageResponder SetMessageResponder(TMessageResponder responder);
TInputResponder SetInputResponder(TInputResponder responder);

// Dialog hooks of the whole process. A host program and the plug-in it loads each link their own
// copy of this layer, so a responder set in one copy does not reach the other; the hooks are kept
// on the application object, which is one object in the process, and are plain function pointers
// over plain data, which both copies can call. Text is UTF-8, `type` a TMsgDlgType, `buttons`
// TMsgDlgButtons.
// A message: answers the modal result (mrOk, mrYes, ...).
using TMessageHook = int (*)(void* context, int type, int buttons, const char* caption, const char* text);
// An input box: true keeps the value offered as the value entered, false cancels.
using TInputHook = bool (*)(void* context, const char* caption, const char* prompt, const char* value);
// Installs the hooks of this process (null removes one). Raises std::logic_error when there is no
// application object yet to keep them on.
void SetDialogHooks(TMessageHook message, TInputHook input, void* context);

// The modal result of the button pressed; mrCancel when the dialog is closed without one.
int MessageDlg(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons,
               const QString& caption = {}, QWidget* parent = nullptr);
// The same with everything a request can carry (button captions, font).
int MessageDlg(TMessageRequest request, QWidget* parent = nullptr);
// The value entered, or Default when the box is cancelled.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue);
// True and the value entered, or false (value unchanged) when cancelled.
bool InputQuery(const QString& caption, const QString& prompt, QString& value);
// The dialog type and buttons of a message-code type letter (C, D, E, I, Q, W; others plain OK).
void DialogOfLetter(QChar letter, TMsgDlgType& type, TMsgDlgButtons& buttons);
