#include "platform/vcl/Dialogs.h"

#include "platform/vcl/VclTypes.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

#include <array>
#include <utility>

namespace {

TMessageResponder& messageResponder()
{
    static TMessageResponder responder;
    return responder;
}

TInputResponder& inputResponder()
{
    static TInputResponder responder;
    return responder;
}

// Each button carries the component name the original's message dialog gives it, so a script
// can press it by name.
struct ButtonMap {
    TMsgDlgBtn vcl;
    QMessageBox::StandardButton qt;
    int result;
    const char* name;
};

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
    return std::exchange(messageResponder(), std::move(responder));
}

TInputResponder SetInputResponder(TInputResponder responder)
{
    return std::exchange(inputResponder(), std::move(responder));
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
    if (request.buttons == 0)
        request.buttons = mbOK;
    if (request.caption.isEmpty())
        request.caption = QApplication::applicationName();
    if (const TMessageResponder& r = messageResponder())
        return r(request);
    QMessageBox box(iconOf(request.type), request.caption, request.text, QMessageBox::NoButton,
                    parent);
    if (request.font)
        box.setFont(*request.font);
    for (const ButtonMap& b : kButtons) {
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
    return mrCancel;
}

bool InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    if (const TInputResponder& r = inputResponder()) {
        QString answer = value;
        if (!r(caption, prompt, answer))
            return false;
        value = answer;
        return true;
    }
    bool ok = false;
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
