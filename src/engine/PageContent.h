#pragma once

#include <memory>
#include <type_traits>
#include <vector>
#include <QBrush>
#include <QColor>
#include <QRgb>
#include <QFont>
#include <QImage>
#include <QPen>
#include <QRectF>
#include <QString>

class QPainter;

// A drawing printed behind every report page (a layout's ruling and fixed texts, or a picture
// file). It draws into the report page's rectangle on the sheet, in 96-dpi dots: the whole
// sheet, or one half of it in the half-page style.
class TPageBackground {
public:
    virtual ~TPageBackground() = default;
    virtual void draw(QPainter& painter, const QRectF& page) const = 0;
};

// Shapes, pictures and barcode modules of an item; most items are texts and go without.
struct TPageGraphic {
    QImage image;
    bool stretchImage = false;
    int shape = 0;  // TQRShape::ShapeKind
    QPen pen;
    QBrush brush;
    std::vector<QRectF> bars;  // barcode modules, in sheet dots
    std::shared_ptr<const TPageBackground> drawing;
};

// One thing drawn on a page, already placed: coordinates are 96-dpi dots on the sheet.
// Kept small: a stored sheet holds hundreds of these.
struct TPageItem {
    enum Kind : unsigned char { Text, Image, Shape, Bars, Background };

    Kind kind = Text;
    bool wordWrap = false;
    bool stretches = false;    // a word-wrapping text that grows its band; may split across pages
    int alignment = 0;         // Qt::Alignment flags
    QRgb color = 0xff000000;   // text and bar colour
    QRgb background = 0;       // fully transparent: no background
    QRectF rect;
    QString text;
    QFont font;
    std::shared_ptr<TPageGraphic> graphic;

    TPageItem() = default;
    TPageItem(const TPageItem&) = default;
    TPageItem& operator=(const TPageItem&) = default;
    // QFont's move is not noexcept; without these a growing item vector would copy every item.
    TPageItem(TPageItem&&) noexcept = default;
    TPageItem& operator=(TPageItem&&) noexcept = default;
    ~TPageItem() = default;

    TPageGraphic& graphics();
};
static_assert(std::is_nothrow_move_constructible_v<TPageItem>);

// The computed content of one sheet: its size and its items in drawing order.
struct TPageContent {
    double widthDots = 0;
    double heightDots = 0;
    std::vector<TPageItem> items;
};

// Draws the content with the painter's current transform; the caller scales from 96-dpi dots
// to its device. Fonts are drawn in 96-dpi pixels so that text keeps its size when scaled.
void drawPageContent(const TPageContent& page, QPainter& painter);
QFont fontAt96Dpi(const QFont& font);
