#pragma once
// The Font property of a control: name, size in points or height in pixels, style set,
// character set and colour. Changes are applied to the owning widget at once.

#include "platform/vcl/VclTypes.h"

#include <QFont>
#include <QObject>

class TFont : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name WRITE SetName)
    Q_PROPERTY(int Size READ Size WRITE SetSize)
    Q_PROPERTY(int Height READ Height WRITE SetHeight)
    Q_PROPERTY(TFontStyles Style READ Style WRITE SetStyle)
    Q_PROPERTY(int Charset READ Charset WRITE SetCharset)
    Q_PROPERTY(int Color READ Color WRITE SetColor)

public:
    enum TFontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
    Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
    Q_FLAG(TFontStyles)

    // Character sets the forms use.
    static constexpr int DEFAULT_CHARSET = 1;
    static constexpr int GB2312_CHARSET = 134;
    static constexpr int CHINESEBIG5_CHARSET = 136;
    // Pixels per inch that Height and Size are converted with.
    static constexpr int PixelsPerInch = 96;

    explicit TFont(QObject* parent = nullptr);

    QString Name() const { return name_; }
    void SetName(const QString& name);
    int Size() const { return size_; }
    void SetSize(int points);
    // Negative: character height in pixels without internal leading, as the original stores it.
    int Height() const;
    void SetHeight(int height);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    int Charset() const { return charset_; }
    void SetCharset(int charset);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    void Assign(const TFont& other);
    QFont toQFont(const QFont& base) const;

Q_SIGNALS:
    void changed();

private:
    QString name_ = QStringLiteral("Noto Sans CJK SC");
    int size_ = 9;
    TFontStyles style_;
    int charset_ = DEFAULT_CHARSET;
    TColor color_ = clWindowText;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFont::TFontStyles)
