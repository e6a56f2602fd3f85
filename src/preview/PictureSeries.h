#pragma once
// The picture series: every generated page of a report written as a numbered picture file,
// with the progress dialog TfrmVRConvPic and its cancel flag.

#include <QString>

#include <functional>

class QWidget;

namespace vyk {

// Renders picture n of the report into `file` (without extension) as picture kind `kind`.
using TRenderPicture = std::function<bool(const QString& file, int kind, int n)>;

// The file of picture i of `count`: base + i left-padded with "0" to the digits of count.
QString SeriesFileName(const QString& base, int i, int count);

struct TPictureSeries {
    QWidget* form = nullptr;  // disabled while the series runs (may be null)
    // The format form's cancel flag: cleared when the series starts, set by the dialog's Cancel.
    std::function<bool()> cancelRequested;
    std::function<void(bool)> setCancelRequested;
    int pageCounter = 0;  // pictures of the report
    TRenderPicture render;
};

// Writes pictures 1 .. pageCounter as SeriesFileName(base, i, pageCounter), showing the
// progress dialog and letting pending events run between pictures. Stops at the first failed
// picture or when the cancel flag is set. The form's enabled state is restored in every case.
// True only when every picture was written; a cancelled or empty series answers false.
bool ConvertAllPages(const TPictureSeries& series, const QString& base, int kind);

}  // namespace vyk
