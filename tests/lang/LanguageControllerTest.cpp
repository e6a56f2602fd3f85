/*
 * Checks the language services against a temporary installation. LanguageFolder picks a language
 * folder from an installation path and its interface code page. GetMessage and GetMessageFmt look
 * up a text in a package file there and fall back to a default. FormatMessage fills printf-like
 * directives, and TVyLangController opens a package file and hands out a TLangReader for it. The
 * fixture writes a registry file naming the client and server paths, points VYK_REGISTRY at it,
 * sets VYK_SYSCODEPAGE, and writes each side's ini and language files; TearDown removes both
 * variables.
 */
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LangReader.h"
#include "services/LanguageController.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using vyk::GetMessage;
using vyk::TVyLangController;
using vyk::Variant;

namespace {

// Missing parent folders are created first. The ASSERT only returns from this helper, but it still
// marks the calling test as failed.
void writeFile(const QString& name, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(name).path());
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A client installation with an English interface and a server installation with a
// traditional-Chinese one, each with its language folder.
class LanguageFiles : public testing::Test {
protected:
    // Declared first, because the path members below are initialised from it.
    QTemporaryDir dir;
    QString client = dir.path() + "/client/";
    QString server = dir.path() + "/server/";
    // Code page 437 resolves to this ENG folder, as the first test checks.
    QString english = client + "MultiLanguage/ENG/";

    void SetUp() override
    {
        writeFile(dir.path() + "/registry.ini", ("[Software\\Vyk\\Tolvane]\nClientPath=" + client
                                                 + "\nServerPath=" + server + "\n").toUtf8());
        setenv("VYK_REGISTRY", (dir.path() + "/registry.ini").toUtf8().constData(), 1);
        setenv("VYK_SYSCODEPAGE", "936", 1);
        writeFile(client + "TolvaneC.ini", "[CodePage]\nUICodePage=437\n");
        // The server uses 950, whose folder is CHT.
        writeFile(server + "TolvaneS.ini", "[CodePage]\nUICodePage=950\n");
        // sOption appears twice; only the first, under Messages, is returned. sNoMsg has no Msg
        // attribute, so looking it up gives the default.
        writeFile(english + "TfrmSlip.Lng", R"(<?xml version="1.0" encoding="UTF-8"?>
<TfrmSlip Caption="Inspection Return">
  <lblTitle Caption="Title"/>
  <Messages>
    <sOption Msg="Condition text"/>
    <sRows Msg="%s: %d rows"/>
    <sNoMsg Text="no Msg attribute"/>
  </Messages>
  <sOption Msg="Second, never used"/>
</TfrmSlip>)");
        // Malformed: the sOption element is never closed.
        writeFile(english + "TfrmBroken.Lng", "<TfrmBroken><sOption Msg=\"x\"></TfrmBroken>");
        // Declared BIG5, so the attribute bytes must be decoded before the lookup returns text.
        writeFile(server + "MultiLanguage/CHT/TdmSingle.Lng",
                  "<?xml version=\"1.0\" encoding=\"BIG5\"?><TdmSingle><sSave Msg=\"\xC0\x78\xA6\x73\"/></TdmSingle>");
    }
    void TearDown() override
    {
        unsetenv("VYK_REGISTRY");
        unsetenv("VYK_SYSCODEPAGE");
    }
};

}  // namespace

TEST_F(LanguageFiles, LanguageFolderFollowsTheInterfaceCodePage)
{
    EXPECT_EQ(vyk::LanguageFolder(vyk::dtClient), english);
    EXPECT_EQ(vyk::LanguageFolder(vyk::dtServer), server + "MultiLanguage/CHT/");
    EXPECT_EQ(vyk::LanguageFolderFor(client, "437"), english);
    EXPECT_EQ(vyk::LanguageFolderFor(client.chopped(1), "437"), english);  // no trailing slash
    EXPECT_EQ(vyk::LanguageFolderFor(client, "1252"), "");                // no language code
    EXPECT_EQ(vyk::LanguageFolderFor(client, "936"), "");                 // no CHS folder
}

TEST_F(LanguageFiles, GetMessageFallsBackToTheDefaultOnEveryProblem)
{
    struct Case {
        const char* name;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"TfrmSlip", "sOption", "Condition text"},  // the first of two elements with the key
        {"TfrmSlip", "sMissing", "默认"},
        {"TfrmSlip", "sNoMsg", "默认"},
        {"TfrmSlip", "bad key", "默认"},
        {"TfrmSlip", "", "默认"},
        {"TfrmBroken", "sOption", "默认"},
        {"TfrmNoFile", "sOption", "默认"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.key);
        // A missing key, an element without Msg, an invalid element name, an empty key, a broken
        // file and a missing file all yield the default.
        EXPECT_EQ(GetMessage(vyk::dtClient, c.name, c.key, "默认"), QString::fromUtf8(c.expected));
    }
    // The server's language folder, with a file written in BIG5.
    EXPECT_EQ(GetMessage(vyk::dtServer, "TdmSingle", "sSave", "保存"), "儲存");
    // A code page without a language code looks in the current folder, and finds nothing there.
    writeFile(client + "TolvaneC.ini", "[CodePage]\nUICodePage=1252\n");
    EXPECT_EQ(GetMessage(vyk::dtClient, "TfrmSlip", "sOption", "选择条件文字"), "选择条件文字");
}

TEST_F(LanguageFiles, GetMessageFmtFormatsTheTextFound)
{
    // A found format receives the arguments. When the key is missing, the default format is filled
    // with the same arguments.
    EXPECT_EQ(vyk::GetMessageFmt(vyk::dtClient, "TfrmSlip", "sRows", {"MOCTJ", 12}, "%s: %d 笔"),
              "MOCTJ: 12 rows");
    EXPECT_EQ(vyk::GetMessageFmt(vyk::dtClient, "TfrmSlip", "sNone", {"MOCTJ", 12}, "%s: %d 笔"),
              "MOCTJ: 12 笔");
}

TEST(FormatMessage, DirectivesTakeTheirArgumentsInOrder)
{
    struct Case {
        const char* format;
        std::vector<Variant> args;
        const char* expected;
    };
    const Case cases[] = {
        {"Error %.2d: Code: %d, Message: %s", {Variant(1), Variant(-5), Variant("bad")},
         "Error 01: Code: -5, Message: bad"},
        {"%5s|%-5s|", {Variant("ab"), Variant("cd")}, "   ab|cd   |"},
        {"%.2f%% of %x", {Variant(12.345), Variant(255)}, "12.35% of FF"},
        {"%d and %s", {Variant(7)}, "7 and %s"},   // a directive without argument stays
        {"%d", {Variant("not a number")}, "not a number"},
        {"100%", {}, "100%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // The cases show width, precision and left alignment, %% as a literal percent, %x as
        // uppercase hex, a directive kept verbatim once the arguments run out, a non-number for %d
        // printed as its text, and a lone trailing % kept.
        EXPECT_EQ(vyk::FormatMessage(c.format, c.args), c.expected);
    }
}

TEST_F(LanguageFiles, ControllerOpensTheFileOfItsPackageAndAppliesIt)
{
    TForm form;
    form.setObjectName("frmSlip");
    auto* title = new TLabel(&form, &form);
    title->setObjectName("lblTitle");

    TVyLangController lc(&form);
    std::vector<std::string> events;
    lc.BeforeOpen = [&](QObject*) { events.push_back("BeforeOpen"); };
    lc.AfterOpen = [&](QObject*) { events.push_back("AfterOpen"); };
    lc.BeforeClose = [&](QObject*) { events.push_back("BeforeClose"); };
    lc.AfterClose = [&](QObject*) { events.push_back("AfterClose"); };
    lc.AfterLoadComponent = [&](QObject* c, const pugi::xml_node&) {
        events.push_back("Loaded " + c->objectName().toStdString());
    };
    // Setting the name derives FileName in the client's language folder; any events raised so far
    // are discarded by the clear below.
    lc.SetLangPackageName("TfrmSlip");
    EXPECT_EQ(lc.FileName(), english + "TfrmSlip.Lng");
    events.clear();

    // Opening raises BeforeOpen and AfterOpen, then AfterLoadComponent once for each component the
    // reader applies.
    lc.SetActive(true);
    ASSERT_TRUE(lc.Active());
    lc.GetLangReader().ReadComponent(&form);
    EXPECT_EQ(form.Caption(), "Inspection Return");
    EXPECT_EQ(title->Caption(), "Title");

    lc.SetLangPackageName("TfrmOther");  // a new name closes the document
    EXPECT_FALSE(lc.Active());
    EXPECT_EQ(events, (std::vector<std::string>{"BeforeOpen", "AfterOpen", "Loaded frmSlip",
                                                "Loaded lblTitle", "BeforeClose", "AfterClose"}));
}

TEST_F(LanguageFiles, ControllerErrors)
{
    // No owner and no package name yet, so the first activation has no file to look for.
    TVyLangController lc;
    // Each failed activation must throw LanguageControllerError with the exact message and leave
    // the controller inactive.
    auto expectError = [&](const std::string& message) {
        try {
            lc.SetActive(true);
            FAIL() << "opened";
        } catch (const vyk::LanguageControllerError& e) {
            EXPECT_EQ(e.what(), message);
        }
        EXPECT_FALSE(lc.Active());
    };
    expectError("Cannot Find File !");
    lc.SetLangPackageName("TfrmMissing");
    expectError(("Cannot Find File " + english + "TfrmMissing.Lng!").toStdString());
    lc.SetLangPackageName("TfrmBroken");
    // The parse error reaches the caller with pugixml's reason and position.
    expectError("Start-end tags mismatch (line 1, column 32)");
    // After a failed activation there is no reader to hand out, and asking for one throws.
    EXPECT_THROW(lc.GetLangReader(), vyk::LanguageControllerError);
    try {
        lc.GetLangReader();
    } catch (const vyk::LanguageControllerError& e) {
        EXPECT_STREQ(e.what(), "No active LanguageController!");
    }
}

TEST_F(LanguageFiles, InlineTextExcludesAndDeferredActivation)
{
    TForm form;
    auto* title = new TLabel(&form, &form);
    title->setObjectName("lblTitle");
    auto* note = new TLabel(&form, &form);
    note->setObjectName("lblNote");

    TVyLangController lc(&form);
    lc.SetLangPackageName("TfrmSlip");
    // Inline lines are read instead of the package file, so the labels take the inline captions.
    lc.SetXmlText({"<TfrmInline>", "<lblTitle Caption=\"Inline title\"/>",
                   "<lblNote Caption=\"Inline note\"/>", "</TfrmInline>"});
    lc.BeginLoading();
    lc.SetActive(true);  // only remembered while the form is being read
    EXPECT_FALSE(lc.Active());
    // Loaded carries out the activation remembered during loading.
    lc.Loaded();
    ASSERT_TRUE(lc.Active());
    lc.SetExcludeControls({"lblNote"});  // reaches the open reader at once
    lc.GetLangReader().ReadComponent(&form);
    EXPECT_EQ(title->Caption(), "Inline title");
    // The excluded note keeps the empty caption it was created with.
    EXPECT_EQ(note->Caption(), "");
}
