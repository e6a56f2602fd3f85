/*
 * Tests the form's message paths. ShowMessageCode appends codes and texts to MessageCodes and
 * MessageTexts, and AskMessage picks the dialog type and buttons from the type letter. Also
 * covered: button captions by interface code page, suppression while the page changes,
 * RecordError, and handing the focus back after an error dialog. Most tests read the dialogs the
 * fixture records and set its `answer`. The rest intercept the request with SetMessageResponder
 * and reset it afterwards.
 */
#include "FormFixture.h"

#include "controls/ExtPageControl.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Mask.h"

using vyk::Variant;

TEST_F(FormFixture, MessageCodesAccumulateAndOnlyNumberedOnesAreShown)
{
    TfrmProbeReport* f = initForm();
    ASSERT_TRUE(initResult);
    // The fake host gives a template for E;000001. Codes it does not know come back as "msg E
    // 000005".
    host->messages["E;000001"] = "查无资料: %s";
    f->ShowMessageCode("E;000005");
    f->ShowMessageCode("E;000005");  // the text is kept once
    // The third part of a code fills the template's %s: "PURMA" gives "查无资料: PURMA".
    f->ShowMessageCode("E;000001;PURMA");
    f->ShowMessageCode("E;-1");  // recorded, not shown
    EXPECT_EQ(f->MessageCodes, QStringLiteral("E;000005; E;000005; E;000001;PURMA; E;-1; "));
    EXPECT_EQ(f->MessageTexts, QStringLiteral("msg E 000005; 查无资料: PURMA; msg E -1; "));
    // The dialog shows repeats (000005 appears twice) while MessageTexts keeps one copy; E;-1
    // never opens a dialog.
    EXPECT_EQ(dialogTexts(), QStringList({"msg E 000005", "msg E 000005", "查无资料: PURMA"}));
    // An empty code clears both accumulated strings.
    f->ShowMessageCode({});
    EXPECT_EQ(f->MessageCodes, QString());
    EXPECT_EQ(f->MessageTexts, QString());
}

TEST_F(FormFixture, MessageWithTooFewArgumentsListsThemAfterTheTemplate)
{
    TfrmProbeReport* f = initForm();
    host->messages["W;000009"] = "%s 与 %s 不符";
    f->ShowMessageCode("W;000009;A01");
    // With one argument for two %s, the template is kept as it is, followed by "\r" and the
    // arguments each ended with ";". The final "; " closes the entry.
    EXPECT_EQ(f->MessageTexts, QStringLiteral("%s 与 %s 不符\rA01;; "));
}

TEST_F(FormFixture, DialogTypeAndButtonsFollowTheTypeLetter)
{
    struct Case {
        const char* letter;
        TMsgDlgType type;
        TMsgDlgButtons askButtons;
    };
    const Case cases[] = {
        {"C", TMsgDlgType::mtWarning, mbOKCancel},      {"D", TMsgDlgType::mtWarning, mbYesNoCancel},
        {"E", TMsgDlgType::mtError, mbOK},              {"I", TMsgDlgType::mtInformation, mbOK},
        {"Q", TMsgDlgType::mtConfirmation, mbOKCancel}, {"W", TMsgDlgType::mtWarning, mbOKCancel},
        {"R", TMsgDlgType::mtCustom, mbOK},
    };
    TfrmProbeReport* f = initForm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        dialogs.clear();
        // The fixture's dialogs return this answer, and AskMessage passes it back.
        answer = mrCancel;
        EXPECT_EQ(f->AskMessage(c.letter, "000010"), mrCancel);
        f->ShowMessageCode(QString::fromLatin1(c.letter) + QStringLiteral(";000010"));
        ASSERT_EQ(dialogs.size(), 2u);
        EXPECT_EQ(dialogs[0].type, c.type);
        EXPECT_EQ(dialogs[0].buttons, c.askButtons);
        EXPECT_EQ(dialogs[1].type, c.type);
        // ShowMessageCode opens the dialog for the same letter as AskMessage but offers only OK.
        EXPECT_EQ(dialogs[1].buttons, mbOK);  // the accumulating path offers OK alone
        EXPECT_EQ(dialogs[0].caption, f->Caption());
    }
    dialogs.clear();
    // Buttons passed explicitly replace the letter's default set.
    f->AskMessage("W", "000010", mbYes | mbNo);
    EXPECT_EQ(dialogs.at(0).buttons, mbYes | mbNo);
}

TEST_F(FormFixture, ButtonsGetTraditionalCaptionsOutsideTheEnglishInterface)
{
    TfrmProbeReport* f = initForm();
    f->AskMessage("D", "000010");
    const QMap<int, QString> captions = dialogs.at(0).buttonCaptions;
    EXPECT_EQ(captions.value(mbYes), QStringLiteral("是(&Y)"));
    EXPECT_EQ(captions.value(mbNo), QStringLiteral("否(&N)"));
    EXPECT_EQ(captions.value(mbCancel), QStringLiteral("取消"));
    // Only Yes, No and Cancel get captions; no other button is named.
    EXPECT_EQ(captions.size(), 3);
}

TEST(FormMessages, EnglishInterfaceKeepsTheStandardButtonCaptions)
{
    // Code page 437 selects the English interface. No fixture host is attached to this form.
    TestInstallation inst(QStringLiteral("437"));
    std::unique_ptr<TfrmBaseGene> f(CreateForm<TfrmBaseGene>());
    TMessageRequest seen;
    // The responder keeps the request so its captions and text can be checked afterwards.
    SetMessageResponder([&](const TMessageRequest& r) {
        seen = r;
        return int(mrOk);
    });
    f->AskMessage("D", "000010");
    // The responder is reset so later tests get the normal dialog handling again.
    SetMessageResponder({});
    EXPECT_TRUE(seen.buttonCaptions.isEmpty());
    EXPECT_EQ(seen.text, QStringLiteral("Can not Get Message\rType= D, ID= 000010 "));  // no host object
}

TEST_F(FormFixture, WhileThePageChangesOnlyErrorsAreShown)
{
    TfrmProbeReport* f = initForm();
    f->SuppressMessages = true;
    // While SuppressMessages is set, a warning shows nothing and returns 0, and information is
    // hidden as well. Errors still open a dialog.
    EXPECT_EQ(f->AskMessage("W", "000010"), 0);
    f->ShowMessageCode("I;000011");
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(f->AskMessage("E", "000010"), mrOk);
    f->ShowMessageCode("E;000011");
    EXPECT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(f->MessageCodes, QStringLiteral("I;000011; E;000011; "));  // recorded all the same
}

TEST_F(FormFixture, RecordErrorKeepsEachTextOnce)
{
    TfrmProbeReport* f = initForm();
    // Leading and trailing blanks are trimmed before the duplicate check, so the first two calls
    // record one text.
    f->RecordError("  connection refused ");
    f->RecordError("connection refused");
    f->RecordError("timeout");
    EXPECT_EQ(f->MessageCodes, QStringLiteral("E;-1; E;-1; E;-1; "));
    EXPECT_EQ(f->MessageTexts, QStringLiteral("connection refused; timeout; "));
    EXPECT_TRUE(dialogs.empty());
    // A blank error text clears the accumulated codes, like an empty ShowMessageCode.
    f->RecordError("   ");
    EXPECT_EQ(f->MessageCodes, QString());
}

TEST_F(FormFixture, NothingIsRecordedWhileCancelHasTheFocus)
{
    TfrmProbeReport* f = initForm();
    showActive();
    f->btnCancel->setFocus();
    // With Cancel active, messages and errors are neither recorded nor shown.
    ASSERT_EQ(f->ActiveControl(), f->btnCancel);
    f->ShowMessageCode("E;000005");
    f->RecordError("lost");
    EXPECT_EQ(f->MessageCodes, QString());
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(FormFixture, ErrorDialogGivesTheFocusBack)
{
    TfrmProbeReport* f = initForm();
    showActive();
    f->pgOption->SetActivePageIndex(1);
    f->edPrintDate->setFocus();
    ASSERT_EQ(f->FocusControl, f->edPrintDate);
    SetMessageResponder([&](const TMessageRequest&) {
        // Stands in for a dialog that takes the focus; after an E message, AskMessage must give it
        // back to FocusControl.
        f->edPrintDate->clearFocus();  // the dialog takes the focus away
        return int(mrOk);
    });
    f->AskMessage("E", "000010");
    EXPECT_TRUE(f->edPrintDate->hasFocus());
}
