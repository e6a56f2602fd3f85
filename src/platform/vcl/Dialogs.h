#pragma once
// Message dialog and input box. A responder installed by a test (or a batch run) answers them
// instead of a person; without one the dialog is shown modally.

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
