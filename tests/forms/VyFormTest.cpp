/*
 * Checks the TVyForm base class through a two-level probe subclass and a TestInstallation whose
 * argument sets the interface code page, which is 936 when none is given. The tests cover the
 * defaults of a new form, the creation step that AfterConstruction runs once, and fonts chosen by
 * code page. They also cover the class chain walked root first, language files applied along that
 * chain with a broken file skipped, text lookup with conversion, and questions routed through a
 * replaceable message responder. Each test creates its installation before any form, since a form
 * reflects that code page right after construction.
 */
#include "Installation.h"

#include "controls/F2Button.h"
#include "controls/SelectPnl.h"
#include "forms/VyForm.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "services/CodeConverter.h"
#include "services/LanguageController.h"

#include <gtest/gtest.h>

#include <QPixmap>

#include <memory>

// A form of two classes below TVyForm, so the class chain has something to walk.
class TfrmProbeBase : public TVyForm {
    Q_OBJECT
public:
    // Each label gets an object name because the language files address controls by that name, as
    // the lblA and lblB elements in writeChain do.
    explicit TfrmProbeBase(TComponent* owner = nullptr) : TVyForm(owner)
    {
        setObjectName(QStringLiteral("frmProbe"));
        lblA = new TLabel(this, this);
        lblA->setObjectName(QStringLiteral("lblA"));
        lblB = new TLabel(this, this);
        lblB->setObjectName(QStringLiteral("lblB"));
        lblC = new TLabel(this, this);
        lblC->setObjectName(QStringLiteral("lblC"));
    }
    TLabel* lblA;
    TLabel* lblB;
    TLabel* lblC;
};

class TfrmProbe : public TfrmProbeBase {
    Q_OBJECT
public:
    using TfrmProbeBase::TfrmProbeBase;
    // Counts FormCreate runs so a test can check that the creation step happened exactly once.
    int created = 0;
    void FormCreate(QObject* sender) override
    {
        TfrmProbeBase::FormCreate(sender);
        ++created;
    }
};

namespace {

// A solid image 16 pixels high; a width of 16 holds one glyph and a width of 48 a strip of three.
QPixmap glyph(int width)
{
    QPixmap p(width, 16);
    p.fill(Qt::blue);
    return p;
}

// The three language files of the chain: each sets lblA, the base ones also the labels that
// no class below them sets, so the root-first order shows in what stays.
void writeChain(const TestInstallation& inst)
{
    inst.languageFile(QStringLiteral("ENG"), QStringLiteral("TVyForm"),
                      R"(<TVyForm><lblA Caption="A of TVyForm"/><lblC Caption="C of TVyForm"/></TVyForm>)");
    // The base file also carries a Messages section whose sHello entry GetLangText reads.
    inst.languageFile(QStringLiteral("ENG"), QStringLiteral("TfrmProbeBase"),
                      R"(<TfrmProbeBase><lblA Caption="A of base"/><lblB Caption="B of base"/>
                         <Messages><sHello Msg="Hello"/></Messages></TfrmProbeBase>)");
    inst.languageFile(QStringLiteral("ENG"), QStringLiteral("TfrmProbe"),
                      R"(<TfrmProbe><lblA Caption="A of probe"/></TfrmProbe>)");
}

}  // namespace

TEST(VyForm, DefaultsOfEveryForm)
{
    TestInstallation inst;
    std::unique_ptr<TVyForm> form(CreateForm<TVyForm>());
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_TRUE(form->ShowHint());
    EXPECT_EQ(form->Font()->Name(), QStringLiteral("宋体"));
    EXPECT_EQ(form->Font()->Height(), -13);
    EXPECT_FALSE(form->Converted);
    EXPECT_TRUE(form->AutoTranslate);
    EXPECT_EQ(form->VyConverter()->objectName(), QStringLiteral("VyConverter"));
    ASSERT_NE(form->LangController(), nullptr);
    EXPECT_EQ(form->LangController()->objectName(), QStringLiteral("LangController"));
    // With no code page given to TestInstallation, the data and interface code pages both read
    // 936.
    EXPECT_EQ(form->CodePage(), QStringLiteral("936"));
    EXPECT_EQ(form->UICodePage(), QStringLiteral("936"));
}

TEST(VyForm, CreationStepRunsOnceAndGreysSingleGlyphs)
{
    TestInstallation inst;
    auto* form = new TfrmProbe();
    std::unique_ptr<TfrmProbe> owner(form);
    auto* speed = new TSpeedButton(form, form);
    speed->SetGlyph(glyph(16));
    auto* bit = new TBitBtn(form, form);
    bit->SetGlyph(glyph(16));
    auto* strip = new TSpeedButton(form, form);  // already a strip of three images
    strip->SetGlyph(glyph(48));
    strip->SetNumGlyphs(3);
    auto* panel = new TSelectPanel(form, form);
    panel->BeginButton()->SetGlyph(glyph(16));
    panel->BeginButton()->SetNumGlyphs(1);

    // AfterConstruction is called twice and the form is then shown, yet created must stay 1, so
    // the step has to guard against repeats.
    form->AfterConstruction();
    form->AfterConstruction();
    form->show();  // showing does not run it again

    EXPECT_EQ(form->created, 1);
    EXPECT_EQ(speed->NumGlyphs(), 2);
    // A single 16-pixel glyph becomes a two-image strip 32 pixels wide, with the greyed image
    // placed beside the original.
    EXPECT_EQ(speed->Glyph().width(), 32);
    EXPECT_EQ(bit->NumGlyphs(), 2);
    // A strip that already holds three images is left alone.
    EXPECT_EQ(strip->NumGlyphs(), 3);
    // The panel's inner button is reached as well, even though its NumGlyphs was set to 1
    // explicitly.
    EXPECT_EQ(panel->BeginButton()->NumGlyphs(), 2);
}

TEST(VyForm, EnglishInterfaceTakesTahomaOnEveryControl)
{
    // Under code page 437 every label gets Tahoma while its charset stays GB2312_CHARSET.
    TestInstallation inst(QStringLiteral("437"));
    TfrmProbe form;
    form.AfterConstruction();
    EXPECT_EQ(form.UICodePage(), QStringLiteral("437"));
    for (TLabel* label : {form.lblA, form.lblB, form.lblC}) {
        EXPECT_EQ(label->Font()->Name(), QStringLiteral("Tahoma"));
        EXPECT_EQ(label->Font()->Charset(), TFont::GB2312_CHARSET);
    }
}

TEST(VyForm, ChineseInterfaceKeepsTheControlsFonts)
{
    TestInstallation inst;
    TfrmProbe form;
    const QString before = form.lblA->Font()->Name();
    form.AfterConstruction();
    EXPECT_EQ(form.lblA->Font()->Name(), before);
}

TEST(VyForm, ClassChainIsRootFirstAndStopsBelowTheNamedClass)
{
    TestInstallation inst;
    TfrmProbe form;
    // The second argument names the class where the walk stops, and that class is excluded:
    // "TForm" yields TVyForm and the classes below it, "TVyForm" only the two probe classes, and
    // false returns just the form's own class.
    EXPECT_EQ(TVyForm::ClassChain(&form, "TForm", true),
              QStringList({"TVyForm", "TfrmProbeBase", "TfrmProbe"}));
    EXPECT_EQ(TVyForm::ClassChain(&form, "TVyForm", true),
              QStringList({"TfrmProbeBase", "TfrmProbe"}));
    EXPECT_EQ(TVyForm::ClassChain(&form, "TForm", false), QStringList({"TfrmProbe"}));
}

TEST(VyForm, LanguageFilesApplyRootFirstSoTheDerivedClassWins)
{
    struct Case {
        const char* name;
        bool derivedOnly;
        bool withAncestors;
        const char* a;
        const char* b;
        const char* c;
    };
    const Case cases[] = {
        {"whole chain", false, true, "A of probe", "B of base", "C of TVyForm"},
        {"below TVyForm", true, true, "A of probe", "B of base", "c"},
        {"own class only", false, false, "A of probe", "b", "c"},
    };
    TestInstallation inst(QStringLiteral("437"));
    writeChain(inst);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmProbe form;
        for (TLabel* label : {form.lblA, form.lblB, form.lblC})
            label->SetCaption(label->objectName().right(1).toLower());
        // LoadDerivedLanguage skips the TVyForm file, so lblC keeps "c". LoadLanguage with
        // withAncestors false reads only the TfrmProbe file, so lblB keeps "b" too. lblA always
        // ends as "A of probe" because the derived file is applied last.
        if (c.derivedOnly)
            form.LoadDerivedLanguage(&form, c.withAncestors);
        else
            form.LoadLanguage(&form, c.withAncestors);
        EXPECT_EQ(form.lblA->Caption(), QString::fromUtf8(c.a));
        EXPECT_EQ(form.lblB->Caption(), QString::fromUtf8(c.b));
        EXPECT_EQ(form.lblC->Caption(), QString::fromUtf8(c.c));
    }
}

TEST(VyForm, ShowingAppliesTheLanguageFilesOnlyWithAutoTranslate)
{
    TestInstallation inst(QStringLiteral("437"));
    writeChain(inst);
    for (bool autoTranslate : {true, false}) {
        SCOPED_TRACE(autoTranslate);
        TfrmProbe form;
        form.lblA->SetCaption(QStringLiteral("a"));
        form.AutoTranslate = autoTranslate;
        // Showing loads the language files only while AutoTranslate is set; otherwise lblA keeps
        // the caption given before.
        form.show();
        EXPECT_EQ(form.lblA->Caption(), autoTranslate ? QStringLiteral("A of probe") : QStringLiteral("a"));
    }
}

TEST(VyForm, BrokenLanguageFileLeavesTextsAndTheRestOfTheChainApplies)
{
    TestInstallation inst(QStringLiteral("437"));
    writeChain(inst);
    // Overwrites the base file with truncated XML: lblB keeps its caption, while the probe file
    // still sets lblA.
    inst.languageFile(QStringLiteral("ENG"), QStringLiteral("TfrmProbeBase"), "<TfrmProbeBase><lblB");
    TfrmProbe form;
    form.lblB->SetCaption(QStringLiteral("b"));
    form.LoadLanguage(&form, true);
    EXPECT_EQ(form.lblA->Caption(), QStringLiteral("A of probe"));
    EXPECT_EQ(form.lblB->Caption(), QStringLiteral("b"));
}

TEST(VyForm, LanguageTextFallsBackToTheDefault)
{
    TestInstallation inst(QStringLiteral("437"));
    writeChain(inst);
    TfrmProbe form;
    // The arguments are class name, key and default text; a known key returns its Msg, and an
    // unknown key or class returns the default.
    EXPECT_EQ(form.GetLangText("TfrmProbeBase", "sHello", "你好"), QStringLiteral("Hello"));
    EXPECT_EQ(form.GetLangText("TfrmProbeBase", "sMissing", "你好"), QStringLiteral("你好"));
    EXPECT_EQ(form.GetLangText("TfrmNone", "sHello", "你好", true), QStringLiteral("你好"));
}

TEST(VyForm, TraditionalInterfaceConvertsDefaultsAndTheFormOnce)
{
    TestInstallation inst(QStringLiteral("950"));
    TfrmProbe form;
    ASSERT_NE(form.VyConverter()->Translator(), nullptr);
    // Under code page 950 the fourth argument decides whether the default text goes through the
    // converter: true converts it, false returns it as given.
    EXPECT_EQ(form.GetLangText("TfrmNone", "sKey", "检验退货单", true), QStringLiteral("檢驗退貨單"));
    EXPECT_EQ(form.GetLangText("TfrmNone", "sKey", "检验退货单", false), QStringLiteral("检验退货单"));

    form.lblA->SetCaption(QStringLiteral("检验"));
    // ConvertForm rewrites the control texts and sets Converted, and that flag makes any later
    // call skip the form.
    form.ConvertForm();
    EXPECT_TRUE(form.Converted);
    EXPECT_EQ(form.lblA->Caption(), QStringLiteral("檢驗"));
    form.lblB->SetCaption(QStringLiteral("检验"));
    form.ConvertForm();  // a second call converts nothing
    EXPECT_EQ(form.lblB->Caption(), QStringLiteral("检验"));
}

TEST(VyForm, AskUserAnswersWhatTheDialogAnswered)
{
    TestInstallation inst;
    TfrmProbe form;
    form.setWindowTitle(QStringLiteral("Probe"));
    TMessageRequest seen;
    // The responder stands in for the dialog: it records the request and answers mrYes as if the
    // user had chosen it.
    SetMessageResponder([&](const TMessageRequest& r) {
        seen = r;
        return int(mrYes);
    });
    EXPECT_EQ(form.AskUser(QStringLiteral("Go on?"), TMsgDlgType::mtConfirmation, mbYesNoCancel), mrYes);
    // Clearing the responder keeps later tests from answering through a lambda that refers to this
    // test's local variable.
    SetMessageResponder({});
    // The text only has to contain the question; other text may surround it.
    EXPECT_TRUE(seen.text.contains(QStringLiteral("Go on?")));
    EXPECT_EQ(seen.type, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(seen.buttons, mbYesNoCancel);
}

#include "VyFormTest.moc"
