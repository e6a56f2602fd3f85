/*
 * Writes every generated page as a numbered picture through a render callback, with the caller's
 * form disabled for the run. A progress dialog is shown whose Cancel sets the caller's cancel
 * flag, read after each page.
 */
#include "preview/PictureSeries.h"

#include "preview/VRConvPicF.h"
#include "services/LibStrs.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QWidget>

namespace vyk {

QString SeriesFileName(const QString& base, int i, int count)
{
    // The width is the digit count of count: 120 pages give 3, and each page number is padded to
    // that width.
    const int digits = int(QString::number(count).size());
    return base + QString::fromStdString(ZeroATfirst(i, digits));
}

bool ConvertAllPages(const TPictureSeries& series, const QString& base, int kind)
{
    // Restored to its earlier state rather than forced on, so a form that was already disabled
    // stays disabled.
    const bool wasEnabled = series.form && series.form->isEnabled();
    if (series.form)
        series.form->setEnabled(false);
    const auto restore = qScopeGuard([&] {
        if (series.form)
            series.form->setEnabled(wasEnabled);
    });
    series.setCancelRequested(false);
    TfrmVRConvPic dialog([&series] { series.setCancelRequested(true); });
    dialog.Start(series.pageCounter);
    dialog.Show();
    bool ok = false;
    // With a page counter of 0 or less the loop never runs and the answer is false.
    for (int i = 1; i <= series.pageCounter; ++i) {
        dialog.Step(i, series.pageCounter);
        ok = series.render(SeriesFileName(base, i, series.pageCounter), kind, i);
        // The first failed page stops the series; pages written before it stay on disk.
        if (!ok)
            break;
        QCoreApplication::processEvents();
        if (series.cancelRequested()) {
            // Part of the series is written; the caller must not take it for the whole.
            ok = false;
            break;
        }
    }
    return ok;
}

}  // namespace vyk
