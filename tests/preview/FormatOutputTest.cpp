/*
 * Drives the format form's output end to end: page generation with its progress window and cancel
 * button, page pictures and PDFs, host-run output of numbered pictures or one searchable report
 * PDF, output by mode, the modal preview, and printing without a printer. The FormatOutput fixture
 * gives a report of three Letter pages plus a second visible window for checking that generation
 * disables other windows. Message boxes are answered through a swapped-in responder that each test
 * puts back.
 */
#include "preview/FormatOutput.h"

#include "../format/FormatFixture.h"
#include "engine/Bands.h"
#include "engine/TextControls.h"
#include "engine/preview/QRPreview.h"
#include "format/VRBaseFmt.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/VclTypes.h"
#include "preview/GenProgressF.h"
#include "preview/PagePicture.h"
#include "preview/Printing.h"
#include "preview/VRPreviewF.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

template <class T>
T* shownWindow()
{
    // Returns the first visible top-level widget of type T, or nullptr, so tests can find the
    // progress and preview windows without holding a pointer to them.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<T*>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// Same size and every channel within what a 16-bit bitmap read back by Qt keeps (Qt does not
// fill the low bits of the five and six bits it reads).
bool alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Up to 8 per channel is allowed, enough for the low bits lost when 5 or 6 bit
            // channels are read back.
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                return false;
        }
    return true;
}

// A format form over 25 rows of 100-dot detail lines: three Letter pages.
struct FormatOutput : ::testing::Test {
    TfrmVRBaseFmt form;
    QWidget otherWindow;
    TQRDBText* text = nullptr;

    FormatOutput()
    {
        // The band hangs under the form's report and the text control under the band; its field V
        // is the only column loaded into the dataset.
        auto* detail = new TQRBand(TQRBand::Detail, form.QuickRep1);
        detail->setHeight(100);
        text = new TQRDBText(detail);
        text->setDataField("V");
        text->setGeometry(10, 10, 300, 30);
        std::vector<std::vector<std::string>> rows;
        for (int i = 1; i <= 25; ++i)
            rows.push_back({"line " + std::to_string(i)});
        LoadRows(*form.ClientDataSet1, {"V"}, rows);
        otherWindow.show();
    }

    // Runs `step` on every page start of the next generation, with the report page number.
    void onEachPage(std::function<void(int)> step)
    {
        // The handler already set is kept and run before `step`, so whatever it does at each page
        // start still happens.
        const auto counting = form.QuickRep1->onStartPage;
        form.QuickRep1->onStartPage = [counting, step](TQuickRep* rep) {
            counting(rep);
            step(rep->pageNumber());
        };
    }
};

}  // namespace

TEST_F(FormatOutput, GenerationDisablesTheOtherWindowsMeanwhile)
{
    std::vector<bool> otherEnabled;
    onEachPage([&](int) { otherEnabled.push_back(otherWindow.isEnabled()); });
    ASSERT_TRUE(vyk::GeneratePages(form));
    EXPECT_EQ(form.QuickRep1->printer()->pageCount(), 3);
    EXPECT_EQ(form.PageCounter(), 3);
    // All three page starts saw the other window disabled, and it is enabled again once
    // GeneratePages returns.
    EXPECT_EQ(otherEnabled, std::vector<bool>(3, false));
    EXPECT_TRUE(otherWindow.isEnabled());
    EXPECT_EQ(shownWindow<TfrmVRGenProgress>(), nullptr);
}

TEST_F(FormatOutput, CancelInTheProgressWindowStopsGeneration)
{
    onEachPage([](int page) {
        // Cancelling as the second page starts makes GeneratePages answer false and leaves no
        // pages in the printer.
        if (page == 2)
            if (TfrmVRGenProgress* progress = shownWindow<TfrmVRGenProgress>())
                progress->btnCancel()->Click();
    });
    EXPECT_FALSE(vyk::GeneratePages(form));
    EXPECT_TRUE(form.CancelRequested());
    EXPECT_EQ(form.QuickRep1->printer()->pageCount(), 0);
    EXPECT_TRUE(otherWindow.isEnabled());
}

TEST_F(FormatOutput, AFailedGenerationEnablesTheWindowsAgain)
{
    // An unknown data field makes generation fail; the windows are still enabled again and the
    // progress window closed.
    text->setDataField("NO_SUCH_FIELD");
    EXPECT_FALSE(vyk::GeneratePages(form));
    EXPECT_TRUE(otherWindow.isEnabled());
    EXPECT_EQ(shownWindow<TfrmVRGenProgress>(), nullptr);
}

TEST_F(FormatOutput, PicturesAtTheFormsResolution)
{
    ASSERT_TRUE(vyk::GeneratePages(form));
    form.SetPictureResolution(200);
    QTemporaryDir dir;
    ASSERT_TRUE(vyk::RenderPagePicture(form, dir.filePath("one"), vyk::pkBmp, 2));
    // Letter is 8.5 by 11 inches, so at 200 dpi page 2 becomes 1700 by 2200; there is no page 4 of
    // three, so that call answers false.
    EXPECT_EQ(QImageReader(dir.filePath("one.bmp")).size(), QSize(1700, 2200));
    EXPECT_FALSE(vyk::RenderPagePicture(form, dir.filePath("none"), vyk::pkBmp, 4));

    form.SetPictureResolution(96);
    // Each page goes to the base name plus its number plus the extension, 1 to 3.
    ASSERT_TRUE(vyk::ConvertAllPages(form, dir.filePath("TARN52_"), vyk::pkPdf));
    EXPECT_EQ(QDir(dir.path()).entryList({"TARN52_*"}, QDir::Files),
              QStringList({"TARN52_1.pdf", "TARN52_2.pdf", "TARN52_3.pdf"}));
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(FormatOutput, HostDrivenRunWritesEveryPageAsANumberedPictureWithoutMargins)
{
    // The client root, where the picture library is, comes from the client configuration: the
    // build tree, where the library is built.
    QTemporaryDir dir;
    QFile registry(dir.filePath("registry.ini"));
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
    registry.write("[Software\\Vyk\\Tolvane]\nClientPath=" TARN52_BINARY_DIR "\n");
    registry.close();
    ::setenv("VYK_REGISTRY", registry.fileName().toUtf8().constData(), 1);
    form.AfterConstruction();
    ::unsetenv("VYK_REGISTRY");
    ASSERT_EQ(form.ClientRoot(), TARN52_BINARY_DIR "/");
    struct Case {
        int kind;
        const char* extension;
    };
    for (const Case c : {Case{vyk::pkBmp, "bmp"}, Case{vyk::pkJpg, "jpg"}, Case{vyk::pkGif, "gif"}, Case{vyk::pkPdf, "pdf"}}) {
        SCOPED_TRACE(c.extension);
        // The kind number goes into the base name so the four runs do not overwrite one another;
        // the bitmap run writes OUT0_1.bmp and on.
        const QString base = dir.filePath(QString("OUT%1_").arg(c.kind));
        ASSERT_TRUE(vyk::OutputAllPages(form, base, c.kind));
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(QFile::exists(QString("%1%2.%3").arg(base).arg(i).arg(c.extension))) << i;
        EXPECT_FALSE(QFile::exists(base + "4." + c.extension));
    }
    // The pictures are the pages with the margins dropped, not as kept by the form.
    const QImage written(dir.filePath("OUT0_1.bmp"));
    const auto page = [this](bool keepMargins) {
        // The reference is page 1 at 96 dpi with both margins kept or dropped; only the dropped
        // one matches, though the form itself still keeps its left margin.
        return vyk::RenderPageImage(*form.QuickRep1, vyk::PagePictureInputOf(*form.QuickRep1, 96, keepMargins, keepMargins), 1)
            .convertToFormat(QImage::Format_RGB32);
    };
    EXPECT_TRUE(alike(written, page(false)));
    EXPECT_FALSE(alike(written, page(true)));
    EXPECT_TRUE(form.KeepLeftMargin());
}

// Kind 4 asks for the whole report in one file: every page, its text searchable, and no
// numbered page files beside it.
TEST_F(FormatOutput, HostRunOfTheWholeReportWritesOneSearchablePdf)
{
    QTemporaryDir dir;
    const QString base = dir.filePath("slips");
    ASSERT_TRUE(vyk::OutputAllPages(form, base, vyk::pkReportPdf))
        << form.QuickRep1->printer()->lastError().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"slips.pdf"}));
    QProcess text;
    // pdftotext ends each page with a form feed, so three form feeds mean three pages, and "line"
    // 25 times means every row came out as text.
    text.start("pdftotext", {base + ".pdf", "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString written = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_EQ(written.count(QChar('\f')), 3) << written.toStdString();
    EXPECT_EQ(written.count(QStringLiteral("line")), 25) << written.toStdString();

    // A folder that does not exist makes the output fail.
    EXPECT_FALSE(vyk::OutputAllPages(form, dir.filePath("no-such-folder/slips"), vyk::pkReportPdf));
}

TEST_F(FormatOutput, RunOutputByMode)
{
    // Skipped where a printer is installed, since mode 1 would then print.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    int messages = 0;
    // Every message box is answered OK and counted.
    const TMessageResponder previous = SetMessageResponder([&](const TMessageRequest&) {
        ++messages;
        return int(mrOk);
    });
    EXPECT_FALSE(vyk::RunFormatOutput(form, 1));  // printing without a printer
    EXPECT_EQ(messages, 1);
    EXPECT_FALSE(vyk::RunFormatOutput(form, 2));  // a picture run is not printed
    text->setDataField("NO_SUCH_FIELD");
    EXPECT_FALSE(vyk::RunFormatOutput(form, 0));  // no pages, no window
    SetMessageResponder(previous);
    // One message in all three modes, and no preview window stays shown.
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(shownWindow<TfrmVRPreview>(), nullptr);
}

TEST_F(FormatOutput, PreviewShowsTheGeneratedPagesModallyWithTheSendButtonsOfTheSendType)
{
    TFormatOwnerSettings settings;
    // Send type 1 is expected to enable the email button and disable fax.
    settings.SendType = 1;
    settings.UserId = "DS";
    settings.ProgramId = "TARN52";
    form.SetOwnerSettings(settings);
    struct Seen {
        bool shown = false;
        int pages = 0, page = 0, zoom = 0;
        bool email = false, fax = true;
    } seen;
    // Pages generate first (letting events run): look until the window is up.
    QTimer poll;
    // ShowPreview runs modally and returns only once the window closes, so a 10 ms timer finds the
    // window, records what it shows and closes it through the exit handler.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        TfrmVRPreview* preview = shownWindow<TfrmVRPreview>();
        if (!preview)
            return;
        poll.stop();
        seen = {true, preview->QRPreview->pageCount(), preview->QRPreview->pageNumber(),
                preview->QRPreview->zoom(), preview->btnEmail->Enabled(), preview->btnFax->Enabled()};
        preview->btnExitClick(nullptr);
    });
    poll.start(10);
    EXPECT_TRUE(vyk::ShowPreview(form));
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.pages, 3);
    EXPECT_EQ(seen.page, 1);
    EXPECT_EQ(seen.zoom, 100);
    EXPECT_TRUE(seen.email);
    EXPECT_FALSE(seen.fax);
    EXPECT_EQ(shownWindow<TfrmVRPreview>(), nullptr);
    // Once the modal preview returns, its window is gone and the printer is no longer previewing.
    EXPECT_FALSE(form.QuickRep1->printer()->showingPreview());
}

TEST_F(FormatOutput, PrintingWithoutAPrinterSaysSo)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    std::vector<QString> shown;
    const TMessageResponder previous = SetMessageResponder([&](const TMessageRequest& r) {
        shown.push_back(r.text);
        return int(mrOk);
    });
    // Without a printer PrintReport answers false after exactly one message, the no-printer text.
    EXPECT_FALSE(vyk::PrintReport(form));
    SetMessageResponder(previous);
    EXPECT_EQ(shown, std::vector<QString>({QString::fromUtf16(vyk::kNoPrinterMessage)}));
}
