/*
 * Keeps pixmaps in insertion order, scaling each added image to the list's size, so an index
 * answered by Add stays valid until Clear.
 */
#include "platform/vcl/ImageList.h"

TImageList::TImageList(TComponent* owner, QObject* parent) : QObject(parent), TComponent(owner) {}

int TImageList::Add(const QPixmap& image)
{
    // A null image is stored as it is and still takes an index.
    images_ << (image.isNull() || image.size() == QSize(width_, height_)
                    ? image
                    : image.scaled(width_, height_, Qt::IgnoreAspectRatio,
                                   Qt::SmoothTransformation));
    return Count() - 1;
}

int TImageList::AddStrip(const QPixmap& strip)
{
    const int first = Count();
    // Cuts the strip into side-by-side tiles of the list's width; for a strip 50 wide and a width
    // of 16, tiles start at x 0, 16 and 32, and the last 2 columns are dropped.
    for (int x = 0; x + width_ <= strip.width(); x += width_)
        Add(strip.copy(x, 0, width_, qMin(height_, strip.height())));
    return first;
}

QPixmap TImageList::GetBitmap(int index) const
{
    return HasImage(index) ? images_[index] : QPixmap();
}
