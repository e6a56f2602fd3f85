#pragma once
// Sheets with known marks for the picture and preview tests.

#include "engine/PageContent.h"
#include "engine/QRPrinter.h"
#include "engine/QuickRep.h"

// A Letter sheet (816 x 1056 dots at 96 dpi) with a black square of 96 dots whose top-left
// corner is at (x, y).
inline TPageContent sheetWithSquare(double x, double y)
{
    TPageContent sheet;
    sheet.widthDots = 816;
    sheet.heightDots = 1056;
    TPageItem box;
    box.kind = TPageItem::Shape;
    box.rect = QRectF(x, y, 96, 96);
    box.graphics().brush = QBrush(Qt::black);
    box.graphics().pen = QPen(Qt::NoPen);
    sheet.items.push_back(box);
    return sheet;
}

// A Letter report with 10 mm margins whose store holds `sheets` sheets, each with the square.
inline void fillStore(TQuickRep& rep, int sheets, double x = 200, double y = 300)
{
    for (int i = 0; i < sheets; ++i)
        rep.printer()->addPage(sheetWithSquare(x, y));
}
