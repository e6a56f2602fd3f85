/*
 * Runs the output operations of a format form on its report. GeneratePages is the shared first
 * step of the preview and the host-driven picture run. It disables the other windows, shows a
 * progress window and hooks the report's page-start callback to step the progress, pump events and
 * throw once the form's cancel flag is set; all of this is undone afterwards. Page pictures go
 * through the PagePicture functions and series through the PictureSeries loop, with callbacks that
 * hold the form by reference, so the owners built here must not outlive the form.
 */
#include "preview/FormatOutput.h"

#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"
#include "format/VRBaseFmt.h"
#include "preview/GenProgressF.h"
#include "preview/PagePicture.h"
#include "preview/PictureSeries.h"
#include "preview/Printing.h"
#include "preview/VRPreviewF.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vyk {

namespace {

// Thrown from the start of a page to stop a generation the user cancelled; the report empties
// its page store as after any failed run.
class GenerationCancelled : public std::runtime_error {
public:
    GenerationCancelled() : std::runtime_error("Report generation cancelled") {}
};

// Disables every enabled top-level window until destroyed, then enables them again and gives
// the window that was active back its activation.
class WindowsDisabled {
public:
    // Hidden windows and windows already disabled are left alone, so the destructor re-enables
    // only what this object turned off.
    WindowsDisabled() : active_(QApplication::activeWindow())
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isEnabled() && !window->isHidden()) {
                window->setEnabled(false);
                disabled_.emplace_back(window);
            }
    }
    ~WindowsDisabled()
    {
        // QPointer turns null for a window destroyed meanwhile, which is then skipped.
        for (const QPointer<QWidget>& window : disabled_)
            if (window)
                window->setEnabled(true);
        if (active_)
            active_->activateWindow();
    }
    // A copy would re-enable the same windows and reactivate the old window a second time.
    WindowsDisabled(const WindowsDisabled&) = delete;
    WindowsDisabled& operator=(const WindowsDisabled&) = delete;

private:
    QPointer<QWidget> active_;
    std::vector<QPointer<QWidget>> disabled_;
};

void convertTitleForDisplay(TfrmVRBaseFmt& form)
{
    form.QuickRep1->setReportTitle(form.ConvertForDisplay(form.QuickRep1->reportTitle()));
}

TPreviewOwner previewOwnerOf(TfrmVRBaseFmt& form)
{
    const TFormatOwnerSettings& settings = form.OwnerSettings();
    TPreviewOwner owner;
    owner.clientRoot = form.ClientRoot();
    owner.userId = settings.UserId;
    owner.programId = settings.ProgramId;
    // These callbacks capture the form by reference; in ShowPreview the preview that receives them
    // is destroyed before the form.
    owner.pageCounter = [&form] { return form.PageCounter(); };
    owner.setOutputMode = [&form](int mode) { form.SetOutputMode(mode); };
    owner.renderPagePicture = [&form](const QString& path, int kind, int n) {
        return RenderPagePicture(form, path, kind, n);
    };
    return owner;
}

}  // namespace

TPagePictureSettings PagePictureSettingsOf(const TfrmVRBaseFmt& form)
{
    TPagePictureSettings settings;
    settings.resolution = form.PictureResolution();
    settings.keepLeftMargin = form.KeepLeftMargin();
    settings.keepTopMargin = form.KeepTopMargin();
    settings.clientRoot = form.ClientRoot();
    return settings;
}

bool GeneratePages(TfrmVRBaseFmt& form)
{
    TQuickRep& report = *form.QuickRep1;
    // Declared first so it is destroyed last: the guard restores the hook and hides the progress
    // window, then the progress window is destroyed, and only then are the other windows enabled
    // and the old active window activated.
    const WindowsDisabled windows;
    // Cleared before the run so a flag left from an earlier cancelled run does not stop this one
    // at its first page.
    form.SetCancelRequested(false);
    // A window of its own, above the disabled ones, owned by the format form.
    TfrmVRGenProgress progress([&form] { form.SetCancelRequested(true); }, &form);
    progress.Show();
    // The report's own start-page handler is kept and called first by the hook, so whatever
    // depends on it still runs.
    const auto startPage = report.onStartPage;
    report.onStartPage = [&](TQuickRep* rep) {
        if (startPage)
            startPage(rep);
        progress.Step(rep->pageNumber());
        // Lets the Cancel click be delivered during generation; the flag is checked only at each
        // page start, so a cancel takes effect at the next page.
        QCoreApplication::processEvents();
        if (form.CancelRequested())
            throw GenerationCancelled();
    };
    // Runs also when generate throws, so the report never keeps a handler that refers to the
    // destroyed progress window.
    const auto restore = qScopeGuard([&] {
        report.onStartPage = startPage;
        progress.hide();
    });
    // The flag is read again after generate, so a cancel set after the last page-start check still
    // answers false.
    return report.generate() && !form.CancelRequested();
}

bool ShowPreview(TfrmVRBaseFmt& form)
{
    if (!GeneratePages(form))
        return false;
    // Owned here and deleted when ShowModal returns, before this function returns.
    const std::unique_ptr<TfrmVRPreview> preview(CreateForm<TfrmVRPreview>(&form));
    preview->SetReport(form.QuickRep1, previewOwnerOf(form));
    preview->SetZoom(100);
    preview->GoToPage(1);
    preview->SetupSending(form.SendType());
    preview->ConvertForm();
    convertTitleForDisplay(form);
    preview->raise();
    preview->ShowModal();
    return true;
}

bool PrintReport(TfrmVRBaseFmt& form)
{
    convertTitleForDisplay(form);
    TQuickRep& report = *form.QuickRep1;
    // Generates without the progress window or the disabled windows, so this run cannot be
    // cancelled.
    return report.generate() && PrintOnStorePrinter(*report.printer(), &form);
}

bool RenderPagePicture(TfrmVRBaseFmt& form, const QString& path, int kind, int n)
{
    return RenderPagePicture(*form.QuickRep1, PagePictureSettingsOf(form), path, kind, n);
}

namespace {

TPictureSeries seriesOf(TfrmVRBaseFmt& form, TRenderPicture render)
{
    TPictureSeries series;
    series.form = &form;
    series.cancelRequested = [&form] { return form.CancelRequested(); };
    series.setCancelRequested = [&form](bool on) { form.SetCancelRequested(on); };
    // Copied once, so call this after the pages are generated; the counter is not read again
    // during the series.
    series.pageCounter = form.PageCounter();
    series.render = std::move(render);
    return series;
}

}  // namespace

bool ConvertAllPages(TfrmVRBaseFmt& form, const QString& base, int kind)
{
    return ConvertAllPages(
        seriesOf(form, [&form](const QString& path, int k, int n) { return RenderPagePicture(form, path, k, n); }),
        base, kind);
}

bool RunFormatOutput(TfrmVRBaseFmt& form, int outputMode)
{
    switch (outputMode) {
    case 0:
        return ShowPreview(form);
    case 1:
        return PrintReport(form);
    default:
        return false;  // picture runs need their file name: OutputAllPages
    }
}

bool OutputAllPages(TfrmVRBaseFmt& form, const QString& fileName, int kind)
{
    if (!GeneratePages(form))
        return false;
    // Written from the printer's page store as a whole, so the picture settings below play no
    // part.
    if (kind == pkReportPdf)
        return form.QuickRep1->printer()->printToFile(fileName + QStringLiteral(".pdf"), TQRPrinter::Pdf);
    // A host-driven run writes the page area alone: the margins are dropped.
    TPagePictureSettings settings = PagePictureSettingsOf(form);
    settings.keepLeftMargin = false;
    settings.keepTopMargin = false;
    TQuickRep& report = *form.QuickRep1;
    return ConvertAllPages(seriesOf(form,
                                    [&report, settings](const QString& path, int k, int n) {
                                        return RenderPagePicture(report, settings, path, k, n);
                                    }),
                           fileName, kind);
}

}  // namespace vyk
