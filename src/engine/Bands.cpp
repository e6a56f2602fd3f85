/*
 * Implements the band links: the child, footer and parent pointers are exposed as QObject pointers
 * for the properties, and a band's controls are its printable children.
 */
#include "engine/Bands.h"

#include "engine/Printable.h"

TQRBand::TQRBand(int type, QObject* parent) : QObject(parent), type_(static_cast<BandType>(type)) {}

QObject* TQRBand::childBandObject() const
{
    return child_;
}

std::vector<TQRPrintable*> TQRBand::controls() const
{
    std::vector<TQRPrintable*> result;
    for (QObject* o : children())
        if (auto* p = qobject_cast<TQRPrintable*>(o))
            result.push_back(p);
    return result;
}

QObject* TQRGroup::footerBandObject() const
{
    return footer_;
}

void TQRChildBand::setParentBand(TQRBand* p)
{
    // Clears the old parent's link only if it still points here, so a newer child there is kept.
    if (parentBand_ && parentBand_->child_ == this)
        parentBand_->child_ = nullptr;
    parentBand_ = p;
    if (p)
        p->child_ = this;
}

QObject* TQRChildBand::parentBandObject() const
{
    return parentBand_;
}
