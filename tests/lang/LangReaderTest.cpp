/*
 * Checks TLangReader, which applies a parsed language document to a form. The root element's
 * attributes set the form's properties, and each child element whose name matches a control's
 * object name sets that control's properties. The tests parse XML with LoadXmlText, build a reader
 * with an exclude list and optionally two per-component callbacks, and call ReadComponent on the
 * form. They also cover changing the exclude list after construction, a file declared in a legacy
 * encoding, and the reason text for a malformed document.
 */
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LangReader.h"
#include "services/LibXml.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace {

// The base form as a language file addresses it: the form, a label, a combo box, and a panel
// that owns a label of its own.
struct SlipForm {
    TForm form;
    TLabel* lblTitle = new TLabel(&form, &form);
    TComboBox* cboKind = new TComboBox(&form, &form);
    TPanel* pnlTop = new TPanel(&form, &form);
    // Owned by the panel, not the form, so excluding the panel shows that the reader still reaches
    // the controls inside it.
    TLabel* lblInside = new TLabel(pnlTop, pnlTop);

    SlipForm()
    {
        // Child elements match object names. The form itself is matched by the root element
        // TfrmSlip, although its object name is frmSlip.
        form.setObjectName("frmSlip");
        form.SetCaption("检验退货单");
        lblTitle->setObjectName("lblTitle");
        lblTitle->SetCaption("标题");
        cboKind->setObjectName("cboKind");
        cboKind->SetItems({"进货", "到货"});
        cboKind->SetItemIndex(1);
        pnlTop->setObjectName("pnlTop");
        pnlTop->SetCaption("面板");
        lblInside->setObjectName("lblInside");
        lblInside->SetCaption("内部");
    }
};

// Any parse failure fails the current test and reports LoadXmlText's reason.
pugi::xml_document parse(const std::string& text)
{
    pugi::xml_document doc;
    QString reason;
    EXPECT_TRUE(vyk::LoadXmlText(doc, text, reason)) << reason.toStdString();
    return doc;
}

// Each attribute exercises a rule. NoSuchProperty names no property and "wide" is not a number,
// yet Font.Name and Height after them still apply. Items_5 sets item index 5 and pads indices 2 to
// 4 with empty strings. The lblTitle nested in Group is a second element and is never used.
const char* const kSlipLanguage = R"(<?xml version="1.0" encoding="UTF-8"?>
<TfrmSlip Caption="Inspection Return" Hint="Slip">
  <lblTitle Caption="Title" NoSuchProperty="x" Width="wide" Font.Name="Tahoma" Height="40"/>
  <cboKind Items_5="Other"/>
  <pnlTop Caption="Top panel"/>
  <lblInside Caption="Inside"/>
  <Group><lblTitle Caption="Second element, never used"/></Group>
</TfrmSlip>)";

}  // namespace

TEST(LangReader, AppliesTheDocumentToAFormAndItsComponents)
{
    SlipForm f;
    const pugi::xml_document doc = parse(kSlipLanguage);
    std::vector<std::string> loaded;
    // " PNLTOP " differs from pnlTop in case and has surrounding spaces, yet it still excludes the
    // panel.
    vyk::TLangReader reader(doc, {" PNLTOP "},
        [&](QObject* c, const pugi::xml_node& n) {
            loaded.push_back(c->objectName().toStdString() + "<" + n.name());
        },
        [&](QObject* c, const pugi::xml_node&) { loaded.push_back(c->objectName().toStdString() + ">"); });
    reader.ReadComponent(&f.form);

    EXPECT_EQ(f.form.Caption(), "Inspection Return");
    EXPECT_EQ(f.form.Hint(), "Slip");
    // Attributes that cannot be set are skipped; the ones after them still apply.
    EXPECT_EQ(f.lblTitle->Caption(), "Title");
    EXPECT_EQ(f.lblTitle->Font()->Name(), "Tahoma");
    EXPECT_EQ(f.lblTitle->Height(), 40);
    EXPECT_EQ(f.cboKind->Items(), QStringList({"进货", "到货", "", "", "", "Other"}));
    EXPECT_EQ(f.cboKind->ItemIndex(), 1);
    // Excluded: the panel keeps its caption, the label it owns is still read.
    EXPECT_EQ(f.pnlTop->Caption(), "面板");
    EXPECT_EQ(f.lblInside->Caption(), "Inside");
    // Callbacks fire in pairs, in document order, and none fires for the excluded panel.
    EXPECT_EQ(loaded, (std::vector<std::string>{"frmSlip<TfrmSlip", "frmSlip>", "lblTitle<lblTitle",
                                                "lblTitle>", "cboKind<cboKind", "cboKind>",
                                                "lblInside<lblInside", "lblInside>"}));
}

TEST(LangReader, ExcludeListChangesTakeEffectAtOnce)
{
    SlipForm f;
    const pugi::xml_document doc = parse(kSlipLanguage);
    vyk::TLangReader reader(doc, {});
    // Set after construction: both labels keep their captions, and the panel, no longer excluded,
    // takes its translated one.
    reader.SetExcludeControls({"lblTitle", "lblInside"});
    reader.ReadComponent(&f.form);
    EXPECT_EQ(f.lblTitle->Caption(), "标题");
    EXPECT_EQ(f.lblInside->Caption(), "内部");
    EXPECT_EQ(f.pnlTop->Caption(), "Top panel");
}

TEST(LangReader, LegacyEncodedFilesAreDecodedAndBrokenOnesExplained)
{
    SlipForm f;
    std::string big5 = "<?xml version=\"1.0\" encoding=\"BIG5\"?>\n<TfrmSlip Caption=\"";
    big5 += "\xC0\xCB\xC5\xE7";  // 檢驗 in BIG5
    big5 += "\"/>";
    const pugi::xml_document doc = parse(big5);
    vyk::TLangReader(doc, {}).ReadComponent(&f.form);
    EXPECT_EQ(f.form.Caption(), "檢驗");

    pugi::xml_document broken;
    QString reason;
    EXPECT_FALSE(vyk::LoadXmlText(broken, "<TfrmSlip>\n  <lblTitle Caption=\"x\">\n</TfrmSlip>", reason));
    // The reason is pugixml's description followed by the line and column.
    EXPECT_EQ(reason, "Start-end tags mismatch (line 3, column 3)");
}
