#pragma once

#include <array>
#include <QString>

// Paper size and margins of a report. The seven values are stored in tenths of a millimetre
// (index 0 top margin, 1 page length, 2 bottom margin, 3 page width, 4 left margin, 5 right
// margin, 6 column space) and read back in the report's unit.
class TPageDescription {
public:
    enum Unit { MM = 0, Inches = 1, Pixels = 2, Characters = 3, Native = 4 };
    enum Value { TopMargin = 0, Length = 1, BottomMargin = 2, Width = 3, LeftMargin = 4,
                 RightMargin = 5, ColumnSpace = 6 };
    static constexpr int ValueCount = 7;

    TPageDescription();

    int paperSize() const { return paperSize_; }
    void setPaperSize(int code);          // chooses the stored length and width of known papers
    static QString paperSizeName(int code);  // "Letter", "A4", ...; empty when unknown
    static QString unitName(int unit);       // "MM", "Inches", "Pixels", "Characters", "Native"

    Unit unit() const { return unit_; }
    void setUnit(int unit);

    int stored(int index) const;              // tenths of a millimetre
    void setStored(int index, int tenthsMm);
    double value(int index) const;            // in the report's unit
    void setValue(int index, double inUnit);

    // Conversions of a stored length (tenths of a millimetre) to and from a unit. Pixels are
    // 96 per inch; characters are 10 per inch; native is the stored value itself.
    static double fromTenths(int tenthsMm, Unit unit);
    static int toTenths(double inUnit, Unit unit);
    static int tenthsToDots(int tenthsMm, int dpi = 96);

private:
    int paperSize_ = 1;
    Unit unit_ = MM;
    std::array<int, ValueCount> values_;
};
