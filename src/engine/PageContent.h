#pragma once

#include <vector>
#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <QString>

class QPainter;

// One thing drawn on a page, already placed: coordinates are 96-dpi dots on the sheet.
struct TPageItem {
    enum Kind { Text, Image, Shape, Bars };
    enum ShapeKind { Rectangle = 0, Circle = 1, HorLine = 2, VertLine = 3, RoundRect = 4 };

    Kind kind = Text;
    QRectF rect;
    QString text;
    QFont font;
    QColor color = Qt::black;
    QColor background;      // invalid: transparent
    int alignment = 0;      // Qt::Alignment flags
    bool wordWrap = false;
    QImage image;
    bool stretchImage = false;
    int shape = Rectangle;
    QPen pen;
    QBrush brush;
    std::vector<QRectF> bars;  // barcode modules, in sheet dots
};

// The computed content of one sheet: its size and its items in drawing order.
struct TPageContent {
    double widthDots = 0;
    double heightDots = 0;
    std::vector<TPageItem> items;
};

// Draws the content with the painter's current transform; the caller scales from 96-dpi dots
// to its device. Fonts are drawn in 96-dpi pixels so that text keeps its size when scaled.
void drawPageContent(const TPageContent& page, QPainter& painter);
void drawPageItem(const TPageItem& item, QPainter& painter);
QFont fontAt96Dpi(const QFont& font);
