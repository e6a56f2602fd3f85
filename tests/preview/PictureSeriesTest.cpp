/*
 * Tests the picture series that renders each report page into its own numbered file. The Series
 * fixture builds a TPictureSeries around a plain widget used as the format form, records each file
 * name the render callback receives and whether the form was enabled at that moment, and keeps the
 * cancel flag in a fixture field wired through cancelRequested and setCancelRequested. Tests drive
 * ConvertAllPages and then check the file list, the form's enabled state, the cancel flag and
 * whether a progress dialog is still open. The last test renders a real report through
 * RenderPagePicture and checks the files on disk.
 */
#include "preview/PictureSeries.h"

#include "PageSheets.h"
#include "platform/vcl/StdCtrls.h"
#include "preview/PagePicture.h"
#include "preview/VRConvPicF.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace vyk;

namespace {

// Returns the first visible top-level TfrmVRConvPic, or null. Tests use it to reach the progress
// dialog during a run and to check that none is left open afterwards.
TfrmVRConvPic* openDialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<TfrmVRConvPic*>(w); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// A series over a format form stand-in that records what it was asked to render.
struct Series : ::testing::Test {
    QWidget form;
    bool cancel = true;  // a run starts by clearing it
    QStringList files;
    // One entry per render call, in call order, so a test can check that the form was disabled for
    // every page.
    std::vector<bool> formEnabledWhileRendering;

    // Builds a series of `pages` pictures. `result` decides, by picture number, whether rendering
    // succeeds; by default every picture succeeds.
    TPictureSeries series(int pages, std::function<bool(int)> result = [](int) { return true; })
    {
        TPictureSeries s;
        s.form = &form;
        s.cancelRequested = [this] { return cancel; };
        s.setCancelRequested = [this](bool on) { cancel = on; };
        s.pageCounter = pages;
        // The callback ignores the picture kind. It logs the file, samples the form's enabled
        // state, then returns the caller's verdict for picture n.
        s.render = [this, result](const QString& file, int, int n) {
            files << file;
            formEnabledWhileRendering.push_back(form.isEnabled());
            return result(n);
        };
        return s;
    }
};

}  // namespace

TEST(PictureSeriesNames, NumbersArePaddedToTheDigitsOfTheCount)
{
    struct Case {
        int i, count;
        const char* name;
    };
    // Padding follows the digits of the count. Count 9 needs one digit, so 1 gives "B1"; count 12
    // has two, so 3 becomes "B03"; count 100 has three, so 7 becomes "B007".
    for (const Case c : {Case{1, 9, "B1"}, Case{3, 12, "B03"}, Case{12, 12, "B12"}, Case{7, 100, "B007"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SeriesFileName("B", c.i, c.count), c.name);
    }
}

TEST_F(Series, WritesEveryPageWithTheFormDisabledMeanwhile)
{
    // Names handed to render carry no extension: with three pages the base gets 1, 2 and 3
    // appended, one digit each.
    ASSERT_TRUE(ConvertAllPages(series(3), "/out/TARN52_", pkBmp));
    EXPECT_EQ(files, QStringList({"/out/TARN52_1", "/out/TARN52_2", "/out/TARN52_3"}));
    EXPECT_EQ(formEnabledWhileRendering, std::vector<bool>(3, false));
    // After the run the form is enabled again, the cancel flag has been cleared and no progress
    // dialog remains visible.
    EXPECT_TRUE(form.isEnabled());
    EXPECT_FALSE(cancel);
    EXPECT_EQ(openDialog(), nullptr);
}

TEST_F(Series, StopsAtTheFirstFailedPicture)
{
    // Picture 2 fails, so pictures 3 and 4 are never requested. Only two render calls happen and
    // the result is false, yet the form is still re-enabled.
    EXPECT_FALSE(ConvertAllPages(series(4, [](int n) { return n != 2; }), "B", pkJpg));
    EXPECT_EQ(files.size(), 2);
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(Series, CancelInTheDialogEndsTheSeriesAsAFailure)
{
    TPictureSeries s = series(3);
    const TRenderPicture render = s.render;
    // Wraps the recording renderer so that, during picture 2, the dialog is checked for "2/3" and
    // its Cancel button is clicked before picture 2 itself is rendered.
    s.render = [render](const QString& file, int kind, int n) {
        if (n == 2) {
            TfrmVRConvPic* dialog = openDialog();
            EXPECT_NE(dialog, nullptr);
            if (dialog) {
                EXPECT_EQ(dialog->lblState()->Caption(), "2/3");
                dialog->btnCancel()->Click();
            }
        }
        return render(file, kind, n);
    };
    EXPECT_FALSE(ConvertAllPages(s, "B", pkGif));
    // Picture 2 still completes because cancel is clicked inside its render call, but picture 3 is
    // never started, and the cancel flag stays set.
    EXPECT_EQ(files.size(), 2);
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(form.isEnabled());
}

TEST_F(Series, AnEmptySeriesWritesNothingAndFails)
{
    // Zero pages counts as a failure, not as a trivially successful run.
    EXPECT_FALSE(ConvertAllPages(series(0), "B", pkBmp));
    EXPECT_TRUE(files.isEmpty());
}

TEST_F(Series, RendersTheReportPagesIntoNumberedFiles)
{
    TQuickRep rep;
    rep.setPageStyle(TQuickRep::HalfPage);
    fillStore(rep, 2);
    TPagePictureSettings settings;
    TPictureSeries s = series(3);
    s.render = [&](const QString& file, int kind, int n) { return RenderPagePicture(rep, settings, file, kind, n); };
    // Two half-page sheets could hold four report pages; a counter of 3 makes the series produce
    // three pictures. The names on disk show that RenderPagePicture adds ".bmp" for pkBmp.
    s.pageCounter = 3;  // the last sheet holds one report page
    QTemporaryDir dir;
    ASSERT_TRUE(ConvertAllPages(s, dir.filePath("TARN52_"), pkBmp));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"TARN52_1.bmp", "TARN52_2.bmp", "TARN52_3.bmp"}));
}
