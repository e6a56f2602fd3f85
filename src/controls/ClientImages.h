#pragma once
// The client's shared image list: button glyphs by number with their hints. The pictures are our
// own; the numbers are the ones the forms use (0 the default, 4 clear, 8 pick, 9 confirm,
// 47 delete). A number the list does not hold falls back to image 0.

#include <QPixmap>
#include <QString>

class TImageList;

// The list, built on first use.
const TImageList& ClientImageList();
bool ClientImageExists(int index);
// The image of that number, or image 0 when the list has no such image.
QPixmap ClientImage(int index);
// A glyph strip of numGlyphs images: the image, then (for 2 or more) its greyed disabled form.
QPixmap ClientGlyph(int index, int numGlyphs = 1);
// The hint of an image ("" for images without one); falls back like ClientImage.
QString ClientImageHint(int index);
