/*
 * Stateless helpers for the preview window: they turn zoom and page entries into numbers, pick the
 * pictures of a preview page, and build the paper text and export paths.
 */
#include "preview/PreviewRules.h"

#include "engine/PageDescription.h"
#include "engine/QuickRep.h"
#include "services/LibStrs.h"

#include <QLocale>

#include <algorithm>
#include <optional>

namespace vyk {

namespace {

std::optional<int> wholeNumber(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are ignored; a fraction such as "75.5" or a value beyond int makes toInt
    // fail, which gives nullopt.
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace

int ZoomOfChoice(const QString& text)
{
    return wholeNumber(text).value_or(100);
}

int ZoomOfEntry(const QString& text)
{
    const std::optional<int> zoom = wholeNumber(text);
    // For example "300" becomes 200, " 75 " stays 75 and "abc" gives 100.
    return zoom ? std::clamp(*zoom, kPreviewZoomLowest, kPreviewZoomHighest) : 100;
}

int PageOfEntry(const QString& text, int current)
{
    return wholeNumber(text).value_or(current);
}

TPictureRange ExportPictureRange(bool halfPage, int previewPage, int pageCounter)
{
    TPictureRange range;
    // On half pages preview page 3 covers pictures 5 and 6; with a page counter of 5 the last is
    // 5, and with 4 it is 4, below first, so the range is empty.
    range.first = halfPage ? 2 * previewPage - 1 : previewPage;
    range.last = std::min(halfPage ? 2 * previewPage : previewPage, pageCounter);
    return range;
}

QString PaperDescription(const TQuickRep& report, const QStringList& paperNames,
                         const QStringList& unitNames)
{
    const TPageDescription& page = report.page();
    // QStringList::value gives an empty string for an out-of-range number, and shortest prints
    // 279.4 rather than padded digits.
    return QStringLiteral(" 纸张格式 : ") + paperNames.value(page.paperSize()) +
           QStringLiteral(" ( ") + shortest(page.value(TPageDescription::Length)) + QStringLiteral(" x ") +
           shortest(page.value(TPageDescription::Width)) + QStringLiteral(" / ") +
           unitNames.value(page.unit()) + QStringLiteral(" ) ");
}

QString ExportFolder(const QString& clientRoot, const QString& userId)
{
    QString root = clientRoot;
    // The slash is added only when missing, so "/r" and "/r/" both give "/r/c_data/<user>".
    if (!root.endsWith(u'/'))
        root += u'/';
    return root + QStringLiteral("c_data/") + userId;
}

QString ExportBase(const QString& folder, const QString& programId, const QDateTime& now)
{
    return folder + u'/' + programId + u'_' + now.toString(QStringLiteral("yyyyMMddhhmmss"));
}

QString ExportFileOf(const QString& base, int i)
{
    return base + QString::fromStdString(ZeroATfirst(i, 3));
}

}  // namespace vyk
