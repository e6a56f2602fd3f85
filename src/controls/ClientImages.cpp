/*
 * Builds one process-wide image list on first use, with a 16x16 slot for each number from 0 to 47,
 * painted from a table of drawing functions. Lookups treat an empty slot as missing and fall back
 * to image 0. ClientGlyph turns an image into a button glyph strip, and ClientImageHint returns
 * the matching hint.
 */
#include "controls/ClientImages.h"

#include "platform/vcl/Buttons.h"
#include "platform/vcl/ImageList.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSize = 16;
constexpr int kImageCount = 48;

void drawEllipsis(QPainter& p)
{
    p.setBrush(QColor(40, 40, 40));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(3.5 + i * 4.5, 11.5), 1.5, 1.5);
}

void drawEraser(QPainter& p)
{
    p.translate(8, 8);
    p.rotate(-40);
    p.setPen(QPen(QColor(90, 60, 20), 1));
    p.setBrush(QColor(240, 160, 60));
    p.drawRect(QRectF(-6, -3, 8, 6));
    p.setBrush(QColor(230, 230, 240));
    p.drawRect(QRectF(2, -3, 4, 6));
}

void drawMagnifier(QPainter& p)
{
    p.setPen(QPen(QColor(30, 60, 140), 2));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
    p.setPen(QPen(QColor(60, 40, 20), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 10), QPointF(14, 14));
}

void drawCheck(QPainter& p)
{
    QPainterPath tick;
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    p.setPen(QPen(QColor(20, 140, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
}

void drawCross(QPainter& p)
{
    p.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
}

// Paints on a transparent, antialiased pixmap so the button background shows through.
QPixmap picture(void (*draw)(QPainter&))
{
    QPixmap pm(kSize, kSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    return pm;
}

struct Entry {
    int index;
    void (*draw)(QPainter&);
    const char* hint;
};

// Pairs each image number with its painter and hint. Numbers not listed here leave an empty slot.
const Entry kEntries[] = {
    {0, drawEllipsis, "开窗"},
    {4, drawEraser, "清除"},
    {8, drawMagnifier, "开窗查询"},
    {9, drawCheck, "确定"},
    {47, drawCross, "删除"},
};

// A linear search of the table; returns nullptr for a number it does not hold.
const Entry* entryOf(int index)
{
    for (const Entry& e : kEntries)
        if (e.index == index)
            return &e;
    return nullptr;
}

} // namespace

const TImageList& ClientImageList()
{
    // The static lambda runs once; the list is created with no owner and never deleted.
    static TImageList* const list = [] {
        auto* l = new TImageList(nullptr);
        l->setObjectName(QStringLiteral("ClientImages"));
        // Every number up to the last one is a slot, so that numbers stay fixed; slots without
        // a picture are empty.
        for (int i = 0; i < kImageCount; ++i) {
            const Entry* e = entryOf(i);
            l->Add(e ? picture(e->draw) : QPixmap());
        }
        return l;
    }();
    return *list;
}

bool ClientImageExists(int index)
{
    return !ClientImageList().GetBitmap(index).isNull();
}

QPixmap ClientImage(int index)
{
    return ClientImageList().GetBitmap(ClientImageExists(index) ? index : 0);
}

// With numGlyphs 2 on a 16x16 image, the strip is 32x16: the image, then its greyed form. A
// numGlyphs of 1 or less returns the plain image.
QPixmap ClientGlyph(int index, int numGlyphs)
{
    const QPixmap image = ClientImage(index);
    if (numGlyphs <= 1)
        return image;
    QPixmap strip(image.width() * numGlyphs, image.height());
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    p.drawPixmap(0, 0, image);
    const QPixmap grey = GreyedGlyph(image);
    for (int i = 1; i < numGlyphs; ++i)
        p.drawPixmap(i * image.width(), 0, grey);
    return strip;
}

QString ClientImageHint(int index)
{
    const Entry* e = entryOf(ClientImageExists(index) ? index : 0);
    return e ? QString::fromUtf8(e->hint) : QString();
}
