/*
 * Tests the headless dialog layer. DialogOfLetter maps a code letter to a message type and
 * buttons. MessageDlg, InputBox and InputQuery ask a responder set in this module, or else the
 * process hooks set by SetDialogHooks. Responders and hooks are global state, so each test resets
 * them or restores the previous ones before it ends, keeping later tests from inheriting its
 * answers.
 */
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/VclTypes.h"

#include <gtest/gtest.h>

#include <QList>

TEST(Dialogs, MessageCodeLettersGiveTypeAndButtons)
{
    struct Case {
        char letter;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
    };
    const Case cases[] = {
        {'C', TMsgDlgType::mtWarning, mbOK | mbCancel},
        {'D', TMsgDlgType::mtWarning, mbYes | mbNo | mbCancel},
        {'E', TMsgDlgType::mtError, mbOK},
        {'I', TMsgDlgType::mtInformation, mbOK},
        {'Q', TMsgDlgType::mtConfirmation, mbOK | mbCancel},
        {'W', TMsgDlgType::mtWarning, mbOK | mbCancel},
        {'R', TMsgDlgType::mtCustom, mbOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        TMsgDlgType type{};
        TMsgDlgButtons buttons = 0;
        DialogOfLetter(QLatin1Char(c.letter), type, buttons);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(buttons, c.buttons);
    }
}

TEST(Dialogs, ResponderAnswersMessagesAndInputHeadless)
{
    QList<TMessageRequest> asked;
    const auto previous = SetMessageResponder([&](const TMessageRequest& r) {
        asked << r;
        // The answer is mrNo when Yes is offered and mrOk otherwise, so each call shows which
        // request the responder received.
        return (r.buttons & mbYes) ? int(mrNo) : int(mrOk);
    });
    EXPECT_EQ(MessageDlg("删除?", TMsgDlgType::mtWarning, mbYesNoCancel, "TARN52"), mrNo);
    EXPECT_EQ(MessageDlg("完成", TMsgDlgType::mtInformation, 0), mrOk);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].caption, "TARN52");
    EXPECT_EQ(asked[0].text, "删除?");
    EXPECT_EQ(asked[1].buttons, mbOK);  // no buttons means OK alone
    SetMessageResponder(previous);

    // A false return makes InputBox give back its default unchanged, while InputQuery returns
    // false and leaves the value as it was.
    SetInputResponder([](const QString&, const QString& prompt, QString& value) {
        if (prompt == "cancel")
            return false;
        value += "-1";
        return true;
    });
    EXPECT_EQ(InputBox("方案", "名称", "A"), "A-1");
    EXPECT_EQ(InputBox("方案", "cancel", "A"), "A");
    QString v = "keep";
    EXPECT_FALSE(InputQuery("方案", "cancel", v));
    EXPECT_EQ(v, "keep");
    // An empty function removes the input responder.
    SetInputResponder({});
}

TEST(Dialogs, RequestCarriesOwnButtonCaptions)
{
    TMessageRequest seen;
    SetMessageResponder([&](const TMessageRequest& r) {
        seen = r;
        return int(mrYes);
    });
    TMessageRequest request;
    request.text = "是否继续?";
    request.type = TMsgDlgType::mtConfirmation;
    request.buttons = mbYes | mbNo;
    request.buttonCaptions = {{mbYes, "是"}, {mbNo, "否"}};
    EXPECT_EQ(MessageDlg(request), mrYes);
    EXPECT_EQ(seen.buttonCaptions.value(mbNo), "否");
    EXPECT_FALSE(seen.caption.isEmpty());  // the application's name stands in
    SetMessageResponder({});
}

namespace {

// What the process hooks were asked, and how they answer.
struct HookLog {
    QStringList asked;
    int result = mrOk;
    bool keep = true;

    static int message(void* self, int type, int buttons, const char* caption, const char* text)
    {
        auto& log = *static_cast<HookLog*>(self);
        log.asked << QStringLiteral("%1 %2 %3 %4").arg(type).arg(buttons).arg(QString::fromUtf8(caption), QString::fromUtf8(text));
        return log.result;
    }
    // The value arrives as const char*, so the hook cannot change it. keep decides whether
    // InputQuery reports success.
    static bool input(void* self, const char* caption, const char* prompt, const char* value)
    {
        auto& log = *static_cast<HookLog*>(self);
        log.asked << QString::fromUtf8(caption) + ' ' + QString::fromUtf8(prompt) + ' ' + QString::fromUtf8(value);
        return log.keep;
    }
};

}  // namespace

TEST(Dialogs, ProcessHooksAnswerWhenThisModuleHasNoResponder)
{
    HookLog log;
    SetDialogHooks(&HookLog::message, &HookLog::input, &log);
    log.result = mrNo;
    EXPECT_EQ(MessageDlg("删除?\r\n不能恢复", TMsgDlgType::mtWarning, mbYesNoCancel, "TARN52"), mrNo);
    QString value = "方案A";
    EXPECT_TRUE(InputQuery("方案", "名称", value));
    EXPECT_EQ(value, "方案A");
    log.keep = false;
    EXPECT_EQ(InputBox("方案", "名称", "B"), "B");
    // The message line holds type and buttons as the integers the hook received, with the caption
    // and text passed as UTF-8 unchanged.
    EXPECT_EQ(log.asked, QStringList({QStringLiteral("0 11 TARN52 删除?\r\n不能恢复"), "方案 名称 方案A", "方案 名称 B"}));

    // A responder of this module wins over the hooks.
    const auto previous = SetMessageResponder([](const TMessageRequest&) { return int(mrIgnore); });
    SetInputResponder([](const QString&, const QString&, QString& v) {
        v = "own";
        return true;
    });
    EXPECT_EQ(MessageDlg("继续?", TMsgDlgType::mtConfirmation, mbYes | mbNo), mrIgnore);
    EXPECT_EQ(InputBox("方案", "名称", "B"), "own");
    // Still three entries: the module's own responders answered both calls, so the hooks saw
    // neither.
    EXPECT_EQ(log.asked.size(), 3);
    SetMessageResponder(previous);
    SetInputResponder({});
    // Clears the hooks so no later call reaches log after it goes out of scope.
    SetDialogHooks(nullptr, nullptr, nullptr);
}
