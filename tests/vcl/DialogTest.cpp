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
        return (r.buttons & mbYes) ? int(mrNo) : int(mrOk);
    });
    EXPECT_EQ(MessageDlg("删除?", TMsgDlgType::mtWarning, mbYesNoCancel, "TARN52"), mrNo);
    EXPECT_EQ(MessageDlg("完成", TMsgDlgType::mtInformation, 0), mrOk);
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].caption, "TARN52");
    EXPECT_EQ(asked[0].text, "删除?");
    EXPECT_EQ(asked[1].buttons, mbOK);  // no buttons means OK alone
    SetMessageResponder(previous);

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
