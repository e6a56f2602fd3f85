#pragma once
// The caller side of the picture encoder VyBmpToFile.so: the library is loaded from its file
// for each picture and freed after, so a client can replace it between pictures.

#include <QString>

class QImage;

namespace vyk {

inline constexpr const char* kPictureLibraryName = "VyBmpToFile.so";
// The longest path (without extension) handed to the library, in bytes of its file-system
// form: the library writes the path with its extension back into a 256-byte buffer.
inline constexpr int kPictureLibraryPathLimit = 250;

// Where a client installation keeps the library: <client root>/C_VYBIN/VyBmpToFile.so.
QString PictureLibraryPath(const QString& clientRoot);

// Writes `bitmap` as picture kind 1 (JPG) or 2 (GIF) through the library at `libraryPath`,
// to `path` plus the extension the library adds for the kind (it also writes BMP, kind 0).
// Answers the path of the written file, or an empty text on failure. A path over the limit
// fails without loading the library; a library that is missing, cannot be loaded or lacks
// "BMPToFile" is reported in an error box ("Can't found DLL file <path>", "Load DLL Error
// <code>" with the loader's reason, "Get Library Procedure Address Error!").
QString WritePictureThroughLibrary(const QString& libraryPath, const QImage& bitmap, int kind,
                                   const QString& path);

}  // namespace vyk
