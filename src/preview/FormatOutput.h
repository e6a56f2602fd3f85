#pragma once
// The output operations of a format form, over TfrmVRBaseFmt: generating the pages with a
// progress window, the preview, printing directly, one page as a picture and the picture series.
// Each is what the format form's operation of the same name does; the form (or the option form
// running it) calls them with one line each.

#include <QString>

class TfrmVRBaseFmt;

namespace vyk {

struct TPagePictureSettings;

// The picture settings of the format form: resolution, kept margins, client root.
TPagePictureSettings PagePictureSettingsOf(const TfrmVRBaseFmt& form);

// Generates every page into the report's page store behind a progress window whose Cancel stops
// the run. The other windows are disabled meanwhile and enabled again, and the window active
// before activated again, also when generation fails. True when generation finished and was
// not cancelled.
bool GeneratePages(TfrmVRBaseFmt& form);

// Generates the pages and shows them modally in the preview window, with e-mail and fax offered
// by the form's send type; the window is freed when it closes. False when no window was shown
// (generation failed or was cancelled).
bool ShowPreview(TfrmVRBaseFmt& form);

// Generates the pages and prints them on the report's printer without a dialog. With no printer
// installed, an error box says so. False when nothing was printed.
bool PrintReport(TfrmVRBaseFmt& form);

// Picture n of the generated pages as `path` plus the kind's extension (0 BMP, 1 JPG, 2 GIF,
// 3 PDF), at the form's resolution and margins.
bool RenderPagePicture(TfrmVRBaseFmt& form, const QString& path, int kind, int n);

// Every generated page as a numbered picture file (base + page number padded to the digits of
// the page counter), with the progress dialog and the form's cancel flag.
bool ConvertAllPages(TfrmVRBaseFmt& form, const QString& base, int kind);

// The output of an option form's run: output mode 0 shows the preview, 1 prints; any other mode
// makes nothing and answers false. True when the output was made.
bool RunFormatOutput(TfrmVRBaseFmt& form, int outputMode);

// A host-driven picture run: generates the pages and writes every page, margins dropped, as
// fileName + page number padded to the digits of the page count, of picture kind `kind`
// (0 BMP, 1 JPG, 2 GIF, 3 PDF). Kind 4 (pkReportPdf) writes the whole report instead, as the
// preview's export of all pages does: one searchable vector PDF, fileName + ".pdf". True when
// every page was written.
bool OutputAllPages(TfrmVRBaseFmt& form, const QString& fileName, int kind);

}  // namespace vyk
