#pragma once
// TImageList: numbered images of one size, the source of button glyphs and tool-bar images.

#include "platform/vcl/Component.h"

#include <QList>
#include <QObject>
#include <QPixmap>

class TImageList : public QObject, public TComponent {
    Q_OBJECT
    Q_PROPERTY(QString Name READ objectName WRITE setObjectName)
    Q_PROPERTY(int Width READ Width WRITE SetWidth)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(int Count READ Count)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    explicit TImageList(TComponent* owner, QObject* parent = nullptr);
    QObject* self() override { return this; }

    int Width() const { return width_; }
    void SetWidth(int w) { width_ = w; }
    int Height() const { return height_; }
    void SetHeight(int h) { height_ = h; }
    int Count() const { return int(images_.size()); }
    // Adds an image (scaled to the list's size); answers its index.
    int Add(const QPixmap& image);
    // Adds every image of a strip of the list's width; answers the index of the first.
    int AddStrip(const QPixmap& strip);
    bool HasImage(int index) const { return index >= 0 && index < Count(); }
    // The image, or a null pixmap for an index the list does not hold.
    QPixmap GetBitmap(int index) const;
    void Clear() { images_.clear(); }

private:
    QList<QPixmap> images_;
    int width_ = 16;
    int height_ = 16;
};
