#pragma once
// The preview window's rules as plain functions: zoom and page entries, the picture range of
// the current page, the paper description and the export file names.

#include <QDateTime>
#include <QString>
#include <QStringList>

class TQuickRep;

namespace vyk {

inline constexpr int kPreviewZoomLowest = 20;   // the last item of the zoom list
inline constexpr int kPreviewZoomHighest = 200; // the first item

// A zoom chosen from the list: the text as a whole number, 100 when it is not one.
int ZoomOfChoice(const QString& text);
// A zoom typed into the list's edit: the number kept within 20..200, 100 for anything else.
int ZoomOfEntry(const QString& text);
// A typed page number, or `current` when the text is not a whole number.
int PageOfEntry(const QString& text, int current);

// Picture numbers exported for preview page p: 2p-1 and 2p on half pages, else p; the last is
// limited to the page counter. last < first when nothing is left.
struct TPictureRange {
    int first = 0;
    int last = -1;
};
TPictureRange ExportPictureRange(bool halfPage, int previewPage, int pageCounter);

// " 纸张格式 : Letter ( 279.4 x 215.9 / MM ) ": the paper's name from `paperNames` by the
// report's paper-size number, length and width in the report's unit, whose name comes from
// `unitNames` by the unit number (an empty name when a list is short).
QString PaperDescription(const TQuickRep& report, const QStringList& paperNames,
                         const QStringList& unitNames);

// Where the current page is exported: <client root>/c_data/<user>.
QString ExportFolder(const QString& clientRoot, const QString& userId);
// <folder>/<program>_<yyyymmddhhnnss>
QString ExportBase(const QString& folder, const QString& programId, const QDateTime& now);
// Base + the picture number as three digits.
QString ExportFileOf(const QString& base, int i);

}  // namespace vyk
