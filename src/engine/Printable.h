#pragma once

#include <functional>
#include <vector>
#include <QColor>
#include <QObject>
#include <QString>

struct TPageItem;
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
    // A problem that does not stop the run (a value a barcode cannot encode, a clipped band);
    // the report keeps it in lastError().
    virtual void reportProblem(const QString& message) = 0;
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
    // How far below the band's top this control reaches for the current record, measured
    // without running any print hook, so that a band can be placed before it prints.
    virtual double measureBottom(TPrintContext& context);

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

