#pragma once

#include <array>
#include <QObject>
#include <QString>

// Paper size and margins of a report. The seven values are stored in tenths of a millimetre
// (index 0 top margin, 1 page length, 2 bottom margin, 3 page width, 4 left margin, 5 right
// margin, 6 column space) and read back in the report's unit.
class TPageDescription {
    Q_GADGET

public:
    // Units and papers are written into layouts by these names.
    enum Unit { MM = 0, Inches = 1, Pixels = 2, Characters = 3, Native = 4 };
    Q_ENUM(Unit)
    enum PaperSize { Default, Letter, LetterSmall, Tabloid, Ledger, Legal, Statement, Executive,
                     A3, A4, A4Small, A5, B4, B5, Folio, Quarto, qr10X14, qr11X17, Note, Env9,
                     Env10, Env11, Env12, Env14, CSheet, DSheet, ESheet, Custom };
    Q_ENUM(PaperSize)
    enum Value { TopMargin = 0, Length = 1, BottomMargin = 2, Width = 3, LeftMargin = 4,
                 RightMargin = 5, ColumnSpace = 6 };
    static constexpr int ValueCount = 7;

    TPageDescription();

    PaperSize paperSize() const { return paperSize_; }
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
    PaperSize paperSize_ = Letter;
    Unit unit_ = MM;
    std::array<int, ValueCount> values_;
};
