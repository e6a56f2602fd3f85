/*
 * Holds a control's band-relative geometry; the default measured bottom is the control's top plus
 * its design height.
 */
#include "engine/Printable.h"

TQRPrintable::TQRPrintable(QObject* parent) : QObject(parent) {}

void TQRPrintable::setGeometry(int left, int top, int width, int height)
{
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}


double TQRPrintable::measureBottom(TPrintContext&)
{
    return top_ + height_;
}
