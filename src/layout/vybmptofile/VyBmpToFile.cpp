// The picture encoder: BMP and JPG through Qt's image writers, GIF through giflib.
#include "VyBmpToFile.h"

#include <gif_lib.h>

#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include <cstring>
#include <limits>
#include <vector>

namespace {

// Report pages are black text and ruling on white: at the default quality 75 the strokes
// blur and grey halos show around them.
constexpr int kJpegQuality = 90;

struct IndexedPicture {
    std::vector<QRgb> palette;
    std::vector<GifByteType> pixels;  // one palette index per pixel, rows top to bottom
};

// A fixed palette for pictures of more than 256 colours: the 6 x 6 x 6 colour cube and 40 more
// greys. Black and white are in it and every colour maps to its nearest entry without
// dithering, so text and ruling stay solid black on white instead of speckled.
std::vector<QRgb> fixedPalette()
{
    std::vector<QRgb> palette;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                palette.push_back(qRgb(r * 51, g * 51, b * 51));
    for (int i = 1; i <= 40; ++i) {
        const int level = i * 255 / 41;
        palette.push_back(qRgb(level, level, level));
    }
    return palette;
}

GifByteType nearestEntry(const std::vector<QRgb>& palette, QRgb colour)
{
    int best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = qRed(colour) - qRed(palette[i]);
        const int dg = qGreen(colour) - qGreen(palette[i]);
        const int db = qBlue(colour) - qBlue(palette[i]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(i);
        }
    }
    return GifByteType(best);
}

// A picture of at most 256 colours keeps them exactly; a richer one maps onto the fixed palette.
IndexedPicture toIndexed(const QImage& rgb)
{
    IndexedPicture indexed;
    QHash<QRgb, GifByteType> index;
    bool exact = true;
    // Page pictures are mostly long runs of paper white: a pixel like the one before it needs
    // no look-up.
    for (int y = 0; y < rgb.height() && exact; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width() && exact; ++x) {
            if ((x > 0 && row[x] == row[x - 1]) || index.contains(row[x]))
                continue;
            exact = indexed.palette.size() < 256;
            if (exact) {
                index.insert(row[x], GifByteType(indexed.palette.size()));
                indexed.palette.push_back(row[x]);
            }
        }
    }
    if (!exact) {
        indexed.palette = fixedPalette();
        index.clear();
    }
    indexed.pixels.reserve(std::size_t(rgb.width()) * std::size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (x > 0 && row[x] == row[x - 1]) {
                indexed.pixels.push_back(indexed.pixels.back());
                continue;
            }
            auto found = index.constFind(row[x]);
            if (found == index.constEnd())
                found = index.insert(row[x], nearestEntry(indexed.palette, row[x]));
            indexed.pixels.push_back(*found);
        }
    }
    return indexed;
}

// giflib wants a colour map of a power-of-two size, at least 2.
ColorMapObject* colourMap(const std::vector<QRgb>& palette)
{
    int size = 2;
    while (size < int(palette.size()))
        size *= 2;
    std::vector<GifColorType> colours(std::size_t(size), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                      GifByteType(qBlue(palette[i]))};
    return GifMakeMapObject(size, colours.data());
}

int writeToDevice(GifFileType* gif, const GifByteType* data, int length)
{
    auto* file = static_cast<QSaveFile*>(gif->UserData);
    return int(file->write(reinterpret_cast<const char*>(data), length));
}

bool encodeGif(const QImage& picture, QSaveFile& file)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    IndexedPicture indexed = toIndexed(rgb);
    int error = 0;
    GifFileType* gif = EGifOpen(&file, writeToDevice, &error);
    if (!gif)
        return false;
    ColorMapObject* map = colourMap(indexed.palette);
    bool ok = map && EGifPutScreenDesc(gif, rgb.width(), rgb.height(), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, rgb.width(), rgb.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < rgb.height(); ++y)
        ok = EGifPutLine(gif, indexed.pixels.data() + std::size_t(y) * std::size_t(rgb.width()),
                         rgb.width()) == GIF_OK;
    GifFreeMapObject(map);
    return EGifCloseFile(gif, &error) == GIF_OK && ok;
}

bool encodeWithQt(const QImage& picture, QSaveFile& file, const char* format)
{
    QImageWriter writer(&file, format);
    if (qstrcmp(format, "jpeg") == 0)
        writer.setQuality(kJpegQuality);
    return writer.write(picture);
}

// Writes beside the final name and renames on success, so a failure leaves no partial file.
bool writePicture(const QImage& picture, int kind, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const bool encoded = kind == BmpToFileGif
                             ? encodeGif(picture, file)
                             : encodeWithQt(picture, file, kind == BmpToFileBmp ? "bmp" : "jpeg");
    return encoded && file.commit();
}

const char* extensionOf(int kind)
{
    switch (kind) {
    case BmpToFileBmp:
        return ".bmp";
    case BmpToFileJpg:
        return ".jpg";
    case BmpToFileGif:
        return ".gif";
    default:
        return nullptr;
    }
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int BMPToFile(const void* bitmap, int kind, char* path,
                                                     int pathSize)
{
    const auto* picture = static_cast<const QImage*>(bitmap);
    if (!picture || picture->isNull())
        return BmpToFileNoPicture;
    const char* extension = extensionOf(kind);
    if (!extension)
        return BmpToFileUnknownKind;
    if (!path || pathSize <= 0)
        return BmpToFilePathTooLong;
    const void* end = std::memchr(path, '\0', std::size_t(pathSize));
    if (!end)
        return BmpToFilePathTooLong;
    const std::size_t length = std::size_t(static_cast<const char*>(end) - path);
    const std::size_t extensionLength = std::strlen(extension);
    if (length + extensionLength >= std::size_t(pathSize))
        return BmpToFilePathTooLong;

    const QByteArray finalPath = QByteArray(path, qsizetype(length)) + extension;
    if (!writePicture(*picture, kind, QFile::decodeName(finalPath)))
        return BmpToFileWriteFailed;
    std::memcpy(path, finalPath.constData(), std::size_t(finalPath.size()) + 1);
    return BmpToFileOk;
}

}  // extern "C"
