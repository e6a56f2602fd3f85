#pragma once

#include <functional>
#include <vector>
#include <QObject>
#include <QString>

class TQRPrintable;
class TQRBand;

// Band events. Before-print may veto the band by clearing printBand; after-print tells
// whether the band printed and how many dots its word-wrapping controls stretched it.
using TBandBeforePrint = std::function<void(TQRBand* band, bool& printBand)>;
using TBandAfterPrint = std::function<void(TQRBand* band, bool printed, int stretch)>;

// A horizontal strip of the report holding printable controls (its QObject children).
class TQRBand : public QObject {
    Q_OBJECT
    Q_PROPERTY(BandType BandType READ bandType WRITE setBandType)
    Q_PROPERTY(int Height READ height WRITE setHeight)
    Q_PROPERTY(int Tag READ tag WRITE setTag)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(QObject* ChildBand READ childBandObject)

public:
    enum BandType { Title, PageHeader, ColumnHeader, GroupHeader, Detail, GroupFooter, Summary,
                    PageFooter, Child };
    Q_ENUM(BandType)

    explicit TQRBand(int type = Detail, QObject* parent = nullptr);

    BandType bandType() const { return type_; }
    void setBandType(int t) { type_ = static_cast<BandType>(t); }
    int height() const { return height_; }
    void setHeight(int h) { height_ = h; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    QString hint() const { return hint_; }
    void setHint(const QString& h) { hint_ = h; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool e) { enabled_ = e; }

    // The child band printed right after this one whenever this one prints.
    TQRBand* childBand() const { return child_; }
    QObject* childBandObject() const;
    // The controls in creation order.
    std::vector<TQRPrintable*> controls() const;

    TBandBeforePrint beforePrint;
    TBandAfterPrint afterPrint;

private:
    friend class TQRChildBand;
    BandType type_;
    int height_ = 40;
    int tag_ = 0;
    QString hint_;
    bool enabled_ = true;
    TQRBand* child_ = nullptr;
};

// Group header: a group breaks when the evaluated expression changes between records; its
// footer band prints when the group ends.
class TQRGroup : public TQRBand {
    Q_OBJECT
    Q_PROPERTY(QString Expression READ expression WRITE setExpression)
    Q_PROPERTY(QObject* FooterBand READ footerBandObject)
    Q_PROPERTY(bool KeepWithFirstDetail READ keepWithFirstDetail WRITE setKeepWithFirstDetail)
public:
    explicit TQRGroup(QObject* parent = nullptr) : TQRBand(GroupHeader, parent) {}
    QString expression() const { return expression_; }
    void setExpression(const QString& e) { expression_ = e; }
    // When set, the header starts a new page unless its first detail line fits below it.
    bool keepWithFirstDetail() const { return keepWithFirstDetail_; }
    void setKeepWithFirstDetail(bool v) { keepWithFirstDetail_ = v; }
    TQRBand* footerBand() const { return footer_; }
    void setFooterBand(TQRBand* f) { footer_ = f; }
    QObject* footerBandObject() const;

private:
    QString expression_;
    TQRBand* footer_ = nullptr;
    bool keepWithFirstDetail_ = false;
};

class TQRChildBand : public TQRBand {
    Q_OBJECT
    Q_PROPERTY(QObject* ParentBand READ parentBandObject)
    Q_PROPERTY(bool KeepWithParent READ keepWithParent WRITE setKeepWithParent)
public:
    explicit TQRChildBand(QObject* parent = nullptr) : TQRBand(Child, parent) {}
    TQRBand* parentBand() const { return parentBand_; }
    // When set, the parent starts a new page unless this band fits below it.
    bool keepWithParent() const { return keepWithParent_; }
    void setKeepWithParent(bool v) { keepWithParent_ = v; }
    // Links this band as the child of p (replacing p's former child).
    void setParentBand(TQRBand* p);
    QObject* parentBandObject() const;

private:
    TQRBand* parentBand_ = nullptr;
    bool keepWithParent_ = false;
};
