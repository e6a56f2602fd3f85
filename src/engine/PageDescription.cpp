/*
 * Keeps a report's page geometry as seven integers in tenths of a millimetre and converts them to
 * and from the report's unit. Paper and unit codes are checked against their Q_ENUM names, and a
 * paper code found in the fixed table also sets the stored length and width.
 */
#include "engine/PageDescription.h"

#include <cmath>
#include <stdexcept>
#include <QMetaEnum>

namespace {

// One fixed paper: code is a PaperSize value, and length and width are portrait, in tenths of a
// millimetre.
struct PaperDims {
    int code;
    int length;  // tenths of a millimetre
    int width;
};

// Portrait sizes of the papers whose dimensions are fixed.
constexpr PaperDims kPapers[] = {
    {1, 2794, 2159}, {2, 2794, 2159}, {3, 4318, 2794}, {4, 2794, 4318}, {5, 3556, 2159},
    {6, 2159, 1397}, {7, 2667, 1842}, {8, 4200, 2970}, {9, 2970, 2100}, {10, 2970, 2100},
    {11, 2100, 1480}, {12, 3640, 2570}, {13, 2570, 1820}, {14, 3302, 2159}, {15, 2750, 2150},
    {16, 3556, 2540}, {17, 4318, 2794}, {18, 2794, 2159}, {19, 2254, 984}, {20, 2413, 1048},
    {21, 2635, 1143}, {22, 2794, 1207}, {23, 2921, 1270}, {24, 5588, 4318}, {25, 8636, 5588},
    {26, 11176, 8636}};

// Guards stored and setStored, and through them value and setValue.
void checkIndex(int index)
{
    if (index < 0 || index >= TPageDescription::ValueCount)
        throw std::out_of_range("page value index " + std::to_string(index) + " out of range 0..6");
}

}  // namespace

// Margins of 100 tenths (10 mm), no column space, and the length and width the table lists for
// Letter, the default paperSize_.
TPageDescription::TPageDescription() : values_{100, 2794, 100, 2159, 100, 100, 0} {}

QString TPageDescription::paperSizeName(int code)
{
    return QString::fromLatin1(QMetaEnum::fromType<PaperSize>().valueToKey(code));
}

QString TPageDescription::unitName(int unit)
{
    return QString::fromLatin1(QMetaEnum::fromType<Unit>().valueToKey(unit));
}

void TPageDescription::setPaperSize(int code)
{
    // valueToKey gives null for a code outside PaperSize, which reads as an empty name, so an
    // unknown code throws before anything changes.
    if (paperSizeName(code).isEmpty())
        throw std::out_of_range("unknown paper size " + std::to_string(code));
    paperSize_ = static_cast<PaperSize>(code);
    // Codes absent from the table, such as Default and Custom, keep the current length and width.
    for (const PaperDims& p : kPapers)
        if (p.code == code) {
            values_[Length] = p.length;
            values_[Width] = p.width;
        }
}

void TPageDescription::setUnit(int unit)
{
    if (unitName(unit).isEmpty())
        throw std::out_of_range("unknown unit " + std::to_string(unit));
    unit_ = static_cast<Unit>(unit);
}

int TPageDescription::stored(int index) const
{
    checkIndex(index);
    return values_[static_cast<std::size_t>(index)];
}

void TPageDescription::setStored(int index, int tenthsMm)
{
    checkIndex(index);
    values_[static_cast<std::size_t>(index)] = tenthsMm;
}

double TPageDescription::value(int index) const
{
    return fromTenths(stored(index), unit_);
}

void TPageDescription::setValue(int index, double inUnit)
{
    setStored(index, toTenths(inUnit, unit_));
}

double TPageDescription::fromTenths(int tenthsMm, Unit unit)
{
    switch (unit) {
    case MM: return tenthsMm / 10.0;
    case Inches: return tenthsMm / 254.0;
    // Example: 254 tenths (one inch) is 96 pixels, 10 characters or 1 inch.
    case Pixels: return tenthsMm * 96.0 / 254.0;
    case Characters: return tenthsMm * 10.0 / 254.0;
    case Native: return tenthsMm;
    }
    // Reached only for a Unit value outside the enumerators; the stored value is returned
    // unchanged.
    return tenthsMm;
}

int TPageDescription::toTenths(double inUnit, Unit unit)
{
    switch (unit) {
    // Rounds to the nearest tenth, so values do not round-trip exactly: 1 pixel is 2.65 tenths,
    // stored as 3, and read back as 1.13 pixels.
    case MM: return static_cast<int>(std::lround(inUnit * 10.0));
    case Inches: return static_cast<int>(std::lround(inUnit * 254.0));
    case Pixels: return static_cast<int>(std::lround(inUnit * 254.0 / 96.0));
    case Characters: return static_cast<int>(std::lround(inUnit * 25.4));
    case Native: return static_cast<int>(std::lround(inUnit));
    }
    return static_cast<int>(std::lround(inUnit));
}

int TPageDescription::tenthsToDots(int tenthsMm, int dpi)
{
    // Example: 2794 tenths at 96 dpi gives 2794 * 96 / 254 = 1056 dots.
    return static_cast<int>(std::lround(tenthsMm * dpi / 254.0));
}
