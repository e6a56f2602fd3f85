/*
 * Declares the shared text control and its label, data text, memo and expression kinds. Subclasses
 * only decide where the text comes from through printText, while item building, auto size and
 * stretch live in the base. The Q_PROPERTY entries make font, alignment, wrap, size, stretch and
 * each kind's own source reachable by name through Qt's meta-object system. A label returns its
 * caption, a memo its lines joined by newlines, a data text a field of the current record and an
 * expression whatever the print context evaluates.
 */
#pragma once

#include <QFont>
#include <QStringList>

#include "engine/Printable.h"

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

    // Called by prepareItems only when set, after printText and before sizing, so auto size and
    // stretch measure the text it leaves.
    TPrintTextHook onPrint;

    void prepareItems(TPrintContext& context, std::vector<TPageItem>& out) override;
    // Returns the control's top plus its stretched height when it stretches, or plus its designed
    // height otherwise.
    double measureBottom(TPrintContext& context) override;
    // The text before the on-print hook.
    virtual QString printText(TPrintContext& context) = 0;

private:
    // Stretch needs both flags: auto stretch on a text that does not wrap changes nothing.
    bool stretches() const { return wordWrap_ && autoStretch_; }
    double stretchedHeight(const QString& text) const;

    QFont font_;
    // Qt alignment flags combined; the text is ORed with TextWordWrap when measured.
    int alignment_ = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap_ = false;
    bool autoSize_ = false;
    // Wrap, size and stretch are all off until the design or a subclass turns them on; a memo
    // turns wrap on in its constructor.
    bool autoStretch_ = false;
};

class TQRLabel : public TQRCustomText {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
public:
    explicit TQRLabel(QObject* parent = nullptr) : TQRCustomText(parent) {}
    QString caption() const { return caption_; }
    void setCaption(const QString& c) { caption_ = c; }
    // The print context is not used: a caption prints the same on every record.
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
    // Throws when a dataset is named but the print context cannot find it.
    QString printText(TPrintContext& context) override;

private:
    QString dataSet_;
    QString dataField_;
};

class TQRMemo : public TQRCustomText {
    Q_OBJECT
    Q_PROPERTY(QStringList Lines READ lines WRITE setLines)
public:
    explicit TQRMemo(QObject* parent = nullptr);
    QStringList lines() const { return lines_; }
    void setLines(const QStringList& l) { lines_ = l; }
    // An empty list prints as an empty text, and a single line prints without a trailing newline.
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
    // Evaluation and its errors belong to the print context.
    QString printText(TPrintContext& context) override;

private:
    QString expression_;
};

