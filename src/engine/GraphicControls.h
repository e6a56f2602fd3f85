/*
 * Declares the picture and shape controls: each is a TQRPrintable whose Qt properties hold what
 * prepareItems copies into one page item. The picture also overrides measureBottom, so an
 * auto-sized picture can reach below the control's design height before the band prints.
 */
#pragma once

#include <QColor>
#include <QImage>

#include "engine/Printable.h"

class TQRImage : public TQRPrintable {
    Q_OBJECT
    Q_PROPERTY(QImage Picture READ picture WRITE setPicture)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch)
public:
    explicit TQRImage(QObject* parent = nullptr) : TQRPrintable(parent) {}
    QImage picture() const { return picture_; }
    void setPicture(const QImage& p) { picture_ = p; }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool v) { autoSize_ = v; }
    bool stretch() const { return stretch_; }
    void setStretch(bool v) { stretch_ = v; }
    void prepareItems(TPrintContext& context, std::vector<TPageItem>& out) override;
    double measureBottom(TPrintContext& context) override;

private:
    // The size the picture prints at, shared by prepareItems and measureBottom so the placed item
    // and the measured band agree.
    QSizeF printedSize() const;

    QImage picture_;
    bool autoSize_ = false;
    bool stretch_ = false;
};

class TQRShape : public TQRPrintable {
    Q_OBJECT
    Q_PROPERTY(ShapeKind Shape READ shape WRITE setShape)
    Q_PROPERTY(int PenWidth READ penWidth WRITE setPenWidth)
    Q_PROPERTY(QColor BrushColor READ brushColor WRITE setBrushColor)
public:
    // Written into layouts by these names.
    enum ShapeKind { Rectangle = 0, Circle = 1, HorLine = 2, VertLine = 3, RoundRect = 4 };
    Q_ENUM(ShapeKind)

    explicit TQRShape(QObject* parent = nullptr) : TQRPrintable(parent) {}
    ShapeKind shape() const { return shape_; }
    // Takes an int as layouts store it; the page painter draws any value it does not handle as a
    // rectangle.
    void setShape(int s) { shape_ = static_cast<ShapeKind>(s); }
    int penWidth() const { return penWidth_; }
    void setPenWidth(int w) { penWidth_ = w; }
    QColor brushColor() const { return brushColor_; }
    void setBrushColor(const QColor& c) { brushColor_ = c; }
    // Shapes keep the base measureBottom, top plus design height, so they never stretch a band.
    void prepareItems(TPrintContext& context, std::vector<TPageItem>& out) override;

private:
    ShapeKind shape_ = Rectangle;
    // Line width in dots; the pen is always black.
    int penWidth_ = 1;
    QColor brushColor_;
};
