/*
 * Writes a QImage as a picture file through an external encoder library. The library is loaded
 * from its path on each call, and its BMPToFile entry gets a pointer to the image, the picture
 * kind and a path buffer, which it overwrites with the written file's path. Missing, unloadable or
 * incomplete libraries are reported in an error box. A path over the limit or a nonzero encoder
 * result fails silently with an empty text.
 */
#include "layout/PictureLibrary.h"

#include "platform/SharedLibrary.h"
#include "platform/vcl/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <array>
#include <cerrno>
#include <cstring>

namespace vyk {

namespace {

using BmpToFileEntry = int (*)(const void* bitmap, int kind, char* path, int pathSize);

void showError(const QString& text)
{
    MessageDlg(text, TMsgDlgType::mtError, mbOK);
}

}  // namespace

QString PictureLibraryPath(const QString& clientRoot)
{
    QString root = clientRoot;
    if (!root.isEmpty() && !root.endsWith(u'/'))
        root += u'/';
    return root + QStringLiteral("C_VYBIN/") + QLatin1String(kPictureLibraryName);
}

QString WritePictureThroughLibrary(const QString& libraryPath, const QImage& bitmap, int kind,
                                   const QString& path)
{
    const QByteArray encodedPath = QFile::encodeName(path);
    // The limit applies to the encoded bytes, not to characters.
    if (encodedPath.size() > kPictureLibraryPathLimit)
        return {};
    if (!QFileInfo(libraryPath).isFile()) {
        showError(QStringLiteral("Can't found DLL file ") + libraryPath);
        return {};
    }
    // errno is cleared so the code shown after a failed load is the one the load attempt left.
    errno = 0;
    const QString absolutePath = QFileInfo(libraryPath).absoluteFilePath();
    const SharedLibrary library(QFile::encodeName(absolutePath).toStdString());
    if (!library.loaded()) {
        const int code = errno;
        showError(QString::asprintf("Load DLL Error %d", code) + u'\n' +
                  QString::fromStdString(library.loadError()));
        return {};
    }
    const auto entry = library.entry<BmpToFileEntry>("BMPToFile");
    if (!entry) {
        showError(QStringLiteral("Get Library Procedure Address Error!\n") + libraryPath);
        return {};
    }
    // The buffer is zero-filled, so a path of at most 250 bytes stays terminated and leaves room
    // for the extension the library writes back in place.
    std::array<char, 256> buffer{};
    std::memcpy(buffer.data(), encodedPath.constData(), std::size_t(encodedPath.size()));
    if (entry(&bitmap, kind, buffer.data(), int(buffer.size())) != 0)
        return {};
    // decodeName reads up to the first NUL the library left in the buffer.
    return QFile::decodeName(buffer.data());
}

}  // namespace vyk
