#pragma once
// One generated page rendered into a picture file: the arithmetic of the picture (resolution,
// kept or dropped margins, the half-page mapping of picture numbers) and the writing of each
// picture kind (0 BMP, 1 JPG, 2 GIF, 3 PDF). Kind 4 is no page picture: it names the whole report
// as one searchable PDF file, which host-driven runs may ask for.

#include <QSize>
#include <QString>

class QImage;
class TQuickRep;

namespace vyk {

enum TPictureKind { pkBmp = 0, pkJpg = 1, pkGif = 2, pkPdf = 3, pkReportPdf = 4 };

// What a page picture is made from, in the units the report keeps.
struct TPagePictureInput {
    int resolution = 96;          // dots per inch; below 1 reads as 96
    bool keepLeftMargin = true;   // false: the picture starts at the left margin
    bool keepTopMargin = true;    // false: the picture starts at the top margin
    bool halfPage = false;        // two report pages per stored sheet
    int paperWidthTenths = 2159;  // the stored sheet, tenths of a millimetre
    int paperLengthTenths = 2794;
    int leftMarginTenths = 0;
    int topMarginTenths = 0;
};

// Where picture n comes from and how the sheet lies on it. The sheet is drawn stretched into
// the rectangle (-offsetX, -shiftY) .. (sheet.width - offsetX, sheet.height - shiftY).
struct TPagePictureGeometry {
    int storedPage = 0;   // 1-based sheet of the page store
    QSize sheet;          // the whole sheet at the resolution (W x H)
    QSize picture;        // the picture's pixel size
    int offsetX = 0;
    int shiftY = 0;
    int resolution = 96;
};

TPagePictureGeometry PagePictureGeometry(const TPagePictureInput& input, int n);

// The input of the report's page store, page description and page style.
TPagePictureInput PagePictureInputOf(const TQuickRep& report, int resolution, bool keepLeftMargin,
                                     bool keepTopMargin);

// Picture n of the report's stored pages: white paper at 16 bits per pixel with the sheet drawn
// through the store's one paint path. A null image when the stored page does not exist.
QImage RenderPageImage(const TQuickRep& report, const TPagePictureInput& input, int n);

// Writes the picture as a Windows bitmap of 16 bits per pixel (5-6-5 bit fields), all or
// nothing. False when the file cannot be written.
bool WriteBitmap16(const QImage& picture, const QString& fileName);

// Settings of the format form that page pictures depend on.
struct TPagePictureSettings {
    int resolution = 96;
    bool keepLeftMargin = true;
    bool keepTopMargin = true;
    QString clientRoot;  // where C_VYBIN/VyBmpToFile.so is kept (JPG and GIF)
};

// Renders picture n of the report into `path` plus the kind's extension: BMP and PDF written
// here, JPG and GIF through the picture library. True when the file was written; any failure
// (no such page, an unknown kind, a file error) answers false without raising. Errors of the
// library itself are shown by the library's caller.
bool RenderPagePicture(const TQuickRep& report, const TPagePictureSettings& settings,
                       const QString& path, int kind, int n);

}  // namespace vyk
