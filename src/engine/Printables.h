#pragma once

#include <functional>
#include <vector>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QStringList>

#include "engine/PageContent.h"

class TDataSetLike;
class TQRPrintable;

// What a control may ask of the running report while it prints.
class TPrintContext {
public:
    virtual ~TPrintContext() = default;
    // The dataset of that name, or the report's dataset for an empty name; null when unknown.
    virtual TDataSetLike* dataSet(const QString& name) const = 0;
    // Text result of an expression on the current records; raises TExprError.
    virtual QString evaluate(const QString& expression) = 0;
};

// Print hook of a text control: may rewrite the text about to be printed.
using TPrintTextHook = std::function<void(TQRPrintable* control, QString& text)>;

// Base of every control placed on a band. Positions are 96-dpi dots relative to the band.
// A disabled control never prints.
class TQRPrintable : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Left READ left WRITE setLeft)
    Q_PROPERTY(int Top READ top WRITE setTop)
    Q_PROPERTY(int Width READ width WRITE setWidth)
    Q_PROPERTY(int Height READ height WRITE setHeight)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(bool Transparent READ isTransparent WRITE setTransparent)

public:
    explicit TQRPrintable(QObject* parent = nullptr);

    int left() const { return left_; }
    void setLeft(int v) { left_ = v; }
    int top() const { return top_; }
    void setTop(int v) { top_ = v; }
    int width() const { return width_; }
    void setWidth(int v) { width_ = v; }
    int height() const { return height_; }
    void setHeight(int v) { height_ = v; }
    void setGeometry(int left, int top, int width, int height);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool v) { enabled_ = v; }
    int tag() const { return tag_; }
    void setTag(int v) { tag_ = v; }
    QString hint() const { return hint_; }
    void setHint(const QString& v) { hint_ = v; }
    QColor color() const { return color_; }
    void setColor(const QColor& v) { color_ = v; }
    bool isTransparent() const { return transparent_; }
    void setTransparent(bool v) { transparent_ = v; }

    // The items this control prints for the current record, relative to the band's top-left.
    // The band's stretch is taken from how far they reach below the band's design height.
    virtual void prepareItems(TPrintContext& context, std::vector<TPageItem>& out) = 0;

protected:
    QColor background() const { return transparent_ ? QColor() : color_; }

private:
    int left_ = 0, top_ = 0, width_ = 65, height_ = 17;
    bool enabled_ = true;
    int tag_ = 0;
    QString hint_;
    QColor color_ = Qt::white;
    bool transparent_ = true;
};

// A control that prints one text: font, alignment, word wrap with stretch, automatic size and
// the on-print hook that may rewrite the text.
class TQRCustomText : public TQRPrintable {
    Q_OBJECT
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(int Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool WordWrap READ wordWrap WRITE setWordWrap)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool AutoStretch READ autoStretch WRITE setAutoStretch)

public:
    explicit TQRCustomText(QObject* parent = nullptr);

    QFont font() const { return font_; }
    void setFont(const QFont& f) { font_ = f; }
    int alignment() const { return alignment_; }
    void setAlignment(int a) { alignment_ = a; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v) { wordWrap_ = v; }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool v) { autoSize_ = v; }
    bool autoStretch() const { return autoStretch_; }
    void setAutoStretch(bool v) { autoStretch_ = v; }

    TPrintTextHook onPrint;

    void prepareItems(TPrintContext& context, std::vector<TPageItem>& out) override;
    // The text before the on-print hook.
    virtual QString printText(TPrintContext& context) = 0;

private:
    QFont font_;
    int alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap_ = false;
    bool autoSize_ = false;
    bool autoStretch_ = false;
};

class TQRLabel : public TQRCustomText {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    explicit TQRLabel(QObject* parent = nullptr) : TQRCustomText(parent) {}
    QString caption() const { return caption_; }
    void setCaption(const QString& c) { caption_ = c; }
    QString printText(TPrintContext&) override { return caption_; }

private:
    QString caption_;
};

// Text of a dataset field on the current record.
class TQRDBText : public TQRCustomText {
    Q_OBJECT
    Q_PROPERTY(QString DataSet READ dataSetName WRITE setDataSetName)
    Q_PROPERTY(QString DataField READ dataField WRITE setDataField)
public:
    explicit TQRDBText(QObject* parent = nullptr) : TQRCustomText(parent) {}
    QString dataSetName() const { return dataSet_; }
    void setDataSetName(const QString& n) { dataSet_ = n; }
    QString dataField() const { return dataField_; }
    void setDataField(const QString& f) { dataField_ = f; }
    QString printText(TPrintContext& context) override;

private:
    QString dataSet_;
    QString dataField_;
};

// Data text with a print-time text type (0 none, 1 date, 2 percent, 3 Chinese amount,
// 4 asterisks, 5 dictionary). Setting the type calls the type-changed hook so that the owner
// can bind the matching on-print rule.
class TVyQRDBText : public TQRDBText {
    Q_OBJECT
    Q_PROPERTY(int TextType READ textType WRITE setTextType)
    Q_PROPERTY(QString DictionaryText READ dictionaryText WRITE setDictionaryText)
public:
    explicit TVyQRDBText(QObject* parent = nullptr) : TQRDBText(parent) {}
    int textType() const { return textType_; }
    void setTextType(int t);
    QString dictionaryText() const { return dictionaryText_; }
    void setDictionaryText(const QString& t) { dictionaryText_ = t; }

    std::function<void(TVyQRDBText*)> onTextTypeChanged;

private:
    int textType_ = 0;
    QString dictionaryText_;
};

class TQRMemo : public TQRCustomText {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ lines WRITE setLines)
public:
    explicit TQRMemo(QObject* parent = nullptr);
    QStringList lines() const { return lines_; }
    void setLines(const QStringList& l) { lines_ = l; }
    QString printText(TPrintContext&) override { return lines_.join('\n'); }

private:
    QStringList lines_;
};

// Result of an expression on the current record.
class TQRExpr : public TQRCustomText {
    Q_OBJECT
    Q_PROPERTY(QString Expression READ expression WRITE setExpression)
public:
    explicit TQRExpr(QObject* parent = nullptr) : TQRCustomText(parent) {}
    QString expression() const { return expression_; }
    void setExpression(const QString& e) { expression_ = e; }
    QString printText(TPrintContext& context) override;

private:
    QString expression_;
};

class TQRImage : public TQRPrintable {
    Q_OBJECT
    Q_PROPERTY(QImage Picture READ picture WRITE setPicture)
    Q_PROPERTY(bool AutoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch)
public:
    explicit TQRImage(QObject* parent = nullptr) : TQRPrintable(parent) {}
    QImage picture() const { return picture_; }
    void setPicture(const QImage& p) { picture_ = p; }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool v) { autoSize_ = v; }
    bool stretch() const { return stretch_; }
    void setStretch(bool v) { stretch_ = v; }
    void prepareItems(TPrintContext& context, std::vector<TPageItem>& out) override;

private:
    QImage picture_;
    bool autoSize_ = false;
    bool stretch_ = false;
};

class TQRShape : public TQRPrintable {
    Q_OBJECT
    Q_PROPERTY(int Shape READ shape WRITE setShape)
    Q_PROPERTY(int PenWidth READ penWidth WRITE setPenWidth)
    Q_PROPERTY(QColor BrushColor READ brushColor WRITE setBrushColor)
public:
    explicit TQRShape(QObject* parent = nullptr) : TQRPrintable(parent) {}
    int shape() const { return shape_; }
    void setShape(int s) { shape_ = s; }
    int penWidth() const { return penWidth_; }
    void setPenWidth(int w) { penWidth_ = w; }
    QColor brushColor() const { return brushColor_; }
    void setBrushColor(const QColor& c) { brushColor_ = c; }
    void prepareItems(TPrintContext& context, std::vector<TPageItem>& out) override;

private:
    int shape_ = TPageItem::Rectangle;
    int penWidth_ = 1;
    QColor brushColor_;
};
