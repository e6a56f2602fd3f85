#pragma once
// The picture encoder VyBmpToFile.so: one C entry point, bound by name for each picture.
//
// BMPToFile writes the picture `bitmap` as a file of the given kind. A bitmap handle on this
// platform is a `const QImage*` (caller and library share one Qt); the picture is written at
// its own size and resolution, whatever its pixel format (page pictures come at 16 bits per
// pixel). `path` holds a NUL-terminated file path without extension in a buffer of `pathSize`
// bytes; the library appends the kind's extension, writes the file (all or nothing) and puts
// the final path back into the buffer. The answer is 0 on success, else one of the codes below;
// on failure no file is written and the buffer is left as it was.

#ifdef __cplusplus
extern "C" {
#endif

enum BmpToFileKind { BmpToFileBmp = 0, BmpToFileJpg = 1, BmpToFileGif = 2 };

enum BmpToFileResult {
    BmpToFileOk = 0,
    BmpToFileNoPicture = 1,     // null handle or empty picture
    BmpToFileUnknownKind = 2,   // kind other than BMP, JPG and GIF
    BmpToFilePathTooLong = 3,   // no NUL within pathSize, or no room for the extension
    BmpToFileWriteFailed = 4,   // the file could not be written
};

int BMPToFile(const void* bitmap, int kind, char* path, int pathSize);

#ifdef __cplusplus
}
#endif
