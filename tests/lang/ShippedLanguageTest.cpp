/*
 * Checks the language files shipped with the program. Every .Lng file in each language subfolder
 * must load as XML, and the English folder must have each message key the forms look up. The
 * traditional Chinese file for the base form must translate a button caption when a language
 * controller reads the form, and must supply a message text. Paths are built by appending a
 * language folder and a file name to a build-time constant.
 */
#include "platform/vcl/Form.h"
#include "platform/vcl/StdCtrls.h"
#include "services/LangReader.h"
#include "services/LanguageController.h"
#include "services/LibXml.h"

#include <QDir>

#include <gtest/gtest.h>

#include <pugixml.hpp>

namespace {

// The language files as the build copies them beside itself.
QString shippedFolder()
{
    return QStringLiteral(SHIPPED_LANGUAGE_DIR);
}

}  // namespace

TEST(ShippedLanguageFiles, EveryFileParses)
{
    int files = 0;
    QStringList all;
    for (const QString& code : QDir(shippedFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& name : QDir(shippedFolder() + code).entryList({"*.Lng"}, QDir::Files))
            all << shippedFolder() + code + "/" + name;
    }
    for (const QString& file : all) {
        SCOPED_TRACE(file.toStdString());
        pugi::xml_document doc;
        QString reason;
        EXPECT_TRUE(vyk::LoadXmlFile(doc, file, reason)) << reason.toStdString();
        ++files;
    }
    // Guards against an empty or misplaced folder, where the loops would run zero times and the
    // test would otherwise pass with nothing checked.
    EXPECT_GE(files, 3);
}

TEST(ShippedLanguageFiles, EnglishHasEveryMessageKeyTheFormsLookUp)
{
    const QString english = shippedFolder() + "ENG/";
    const std::pair<const char*, const char*> keys[] = {
        {"TfrmBaseGene", "sOption"}, {"TfrmBaseGene", "sBBM"}, {"TfrmBaseGene", "sDatePramError"},
        {"TfrmBaseGene", "sProjectName"}, {"TfrmBaseGene", "sCreateTime"},
        {"TfrmBaseGene", "sDeleteProj"}, {"TfrmBaseGene", "sProjNameEmpty"},
        {"TfrmBaseGene", "sProjNameError"}, {"TfrmBaseGene", "sProjNameExist"},
        {"TfrmBaseGene", "sFailedRename"}, {"TfrmBaseGene", "sPublicVer"},
        {"TfrmBaseGene", "sExeVer"}, {"TfrmGeneCondition", "sEmptyProjName"},
        {"TfrmGeneCondition", "sReplaceProj"},
    };
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(std::string(name) + "/" + key);
        // A result equal to the passed default counts as a missing key; the default is a control
        // character that no real message is expected to be.
        EXPECT_NE(vyk::GetMessageIn(english, name, key, "\x01"), "\x01");
    }
}

// The controller is given a file and activated before its reader applies that file to the form.
// The caption starts in simplified form and must come back in traditional form.
TEST(ShippedLanguageFiles, TraditionalFileInBig5AppliesToTheBaseForm)
{
    TForm form;
    auto* ok = new TButton(&form, &form);
    ok->setObjectName("btnOk");
    ok->SetCaption("确定");
    vyk::TVyLangController lc(&form);
    lc.SetFileName(shippedFolder() + "CHT/TfrmBaseGene.Lng");
    lc.SetActive(true);
    lc.GetLangReader().ReadComponent(&form);
    EXPECT_EQ(ok->Caption(), "確定");
    EXPECT_EQ(vyk::GetMessageIn(shippedFolder() + "CHT/", "TfrmBaseGene", "sProjectName", ""), "方案名稱");
}
