/*
 * Checks printed output: the slip report written as one vector PDF whose texts stay searchable in
 * embedded CJK fonts, and the printer choice failing with an error message, without opening the
 * setup dialog, when no printer is installed.
 */
#include "preview/Printing.h"

#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"
#include "engine/demo/SampleSlips.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/VclTypes.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString run(const QString& program, const QStringList& args)
{
    // Waits up to a minute and returns standard output as UTF-8; the exit code is not looked at.
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// All pages as one vector PDF: the texts stay text, in embedded CJK fonts.
TEST(VectorPdf, SlipTextsAreSearchableInEmbeddedFonts)
{
    TMemDataSet data = SampleSlipData(3);
    TQuickRep rep;
    // Three sample slips give the report its data.
    BuildSlipReport(rep, data);
    ASSERT_TRUE(rep.generate()) << rep.lastError().toStdString();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("slips.pdf");
    ASSERT_TRUE(rep.printer()->printToFile(pdf, TQRPrinter::Pdf));

    const QString text = run("pdftotext", {"-enc", "UTF-8", pdf, "-"});
    for (const char* expected : {"5901-20260101", "5901-20260103", "委外验退件退回单", "核准:"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;

    const QString fonts = run("pdffonts", {pdf});
    const QStringList lines = fonts.split('\n');
    bool cjkEmbedded = false;
    // pdffonts lists the emb, sub and uni columns in that order; the pattern asks for a CJK font
    // that is embedded and has a Unicode map, subset or not.
    for (const QString& line : lines)
        if (line.contains("CJK") && line.contains(QRegularExpression("\\byes\\s+(yes|no)\\s+yes\\b")))
            cjkEmbedded = true;
    EXPECT_TRUE(cjkEmbedded) << fonts.toStdString();
    QProcess check;
    // qpdf --check exits with 0 only when the file's structure checks out.
    check.start("qpdf", {"--check", pdf});
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0);
}

TEST(Printing, WithoutAPrinterAClearMessageAndNoDialog)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    std::vector<TMessageRequest> shown;
    const TMessageResponder previousMessages = SetMessageResponder([&](const TMessageRequest& r) {
        shown.push_back(r);
        return int(mrOk);
    });
    int setups = 0;
    // The setup responder counts its calls, so a setup dialog that opened would show as a count
    // above 0.
    const vyk::TPrinterSetupResponder previousSetup = vyk::SetPrinterSetupResponder([&](TQRPrinter&) {
        ++setups;
        return true;
    });
    TQRPrinter store;
    // One Letter page at 96 dpi is in the store, so the failures come from the missing printer and
    // not from an empty store.
    store.addPage(TPageContent{816, 1056, {}});
    EXPECT_FALSE(vyk::ChoosePrinter(store));
    EXPECT_FALSE(vyk::PrintOnStorePrinter(store));
    SetMessageResponder(previousMessages);
    vyk::SetPrinterSetupResponder(previousSetup);

    EXPECT_EQ(setups, 0);
    // Each of the two calls shows one error message with the no-printer text.
    ASSERT_EQ(shown.size(), 2u);
    for (const TMessageRequest& r : shown) {
        EXPECT_EQ(r.text, QString::fromUtf16(vyk::kNoPrinterMessage));
        EXPECT_EQ(r.type, TMsgDlgType::mtError);
    }
}
