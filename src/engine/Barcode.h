#pragma once

#include <functional>
#include <QFont>
#include <QString>

#include "engine/Printable.h"

class TVyQRDBBarcode;

// Invalid-character hook: gives the replacement for a character the barcode type cannot encode.
using TBarcodeInvalidChar = std::function<void(TVyQRDBBarcode* barcode, QString& replacement)>;

// Data-bound barcode drawn with libzint. Without a data field the sample text prints.
// Barcode types (our codes): 0 Code 128, 1 Code 39, 2 Code 93, 3 Codabar, 7 Interleaved 2 of 5,
// 12 EAN, 13 UPC-A, 22 ITF-14, 30 QR Code; other values print as Code 128.
// Text positions: 0..2 above the bars (left, centre, right), 3..5 below.
class TVyQRDBBarcode : public TQRPrintable {
    Q_OBJECT
    Q_PROPERTY(QString DataSource READ dataSource WRITE setDataSource)
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(int TextShow READ textShow WRITE setTextShow)
    Q_PROPERTY(TextPlace TextPosition READ textPosition WRITE setTextPosition)
    Q_PROPERTY(bool AutoWidth READ autoWidth WRITE setAutoWidth)
    Q_PROPERTY(Symbology BarcodeType READ barcodeType WRITE setBarcodeType)
    Q_PROPERTY(QFont Font READ font WRITE setFont)

public:
    // Written into layouts by these names.
    enum Symbology { Code128 = 0, Code39 = 1, Code93 = 2, Codabar = 3, Interleaved2of5 = 7, EAN = 12,
                     UPCA = 13, ITF14 = 22, QRCode = 30 };
    Q_ENUM(Symbology)
    enum TextPlace { AboveLeft, AboveCentre, AboveRight, BelowLeft, BelowCentre, BelowRight };
    Q_ENUM(TextPlace)

    explicit TVyQRDBBarcode(QObject* parent = nullptr);

    QString dataSource() const { return dataSource_; }
    void setDataSource(const QString& name) { dataSource_ = name; }
    QString dataField() const { return dataField_; }
    void setDataField(const QString& f) { dataField_ = f; }
    QString text() const { return text_; }
    void setText(const QString& t) { text_ = t; }
    int textShow() const { return textShow_; }
    void setTextShow(int v) { textShow_ = v; }
    TextPlace textPosition() const { return textPosition_; }
    void setTextPosition(int v) { textPosition_ = static_cast<TextPlace>(v); }
    bool autoWidth() const { return autoWidth_; }
    void setAutoWidth(bool v) { autoWidth_ = v; }
    Symbology barcodeType() const { return barcodeType_; }
    void setBarcodeType(int t) { barcodeType_ = static_cast<Symbology>(t); }
    QFont font() const { return font_; }
    void setFont(const QFont& f) { font_ = f; }

    TBarcodeInvalidChar onInvalidChar;

    // The text with every character the type cannot encode replaced through the hook; without a
    // hook such characters are left out and collected in dropped.
    QString encodableText(const QString& text, QString* dropped = nullptr);
    void prepareItems(TPrintContext& context, std::vector<TPageItem>& out) override;

private:
    QString dataSource_;
    QString dataField_;
    QString text_ = QStringLiteral("1234");
    int textShow_ = 1;
    TextPlace textPosition_ = BelowRight;
    bool autoWidth_ = false;
    Symbology barcodeType_ = Code128;
    QFont font_;
};
