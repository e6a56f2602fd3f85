#pragma once
// The format form's SQL builder: the counter that names controls added in the designer, the
// layout's data-field list, and the relation and extension operations the form passes on to
// it. This builder knows no relation tables, so it never reports relation data or extended
// fields: the report's statement is run as the option form built it.

#include <QObject>
#include <QString>
#include <QStringList>

class TVRSQLBuilder : public QObject {
    Q_OBJECT
    Q_PROPERTY(int MaxComponentNum READ MaxComponentNum WRITE SetMaxComponentNum)
    Q_PROPERTY(QString OwnerFmtClass READ OwnerFmtClass WRITE SetOwnerFmtClass)
    Q_PROPERTY(QString DataFieldList READ DataFieldList WRITE SetDataFieldList)

public:
    explicit TVRSQLBuilder(QObject* parent = nullptr) : QObject(parent) {}

    int MaxComponentNum() const { return maxComponentNum_; }
    void SetMaxComponentNum(int n) { maxComponentNum_ = n; }
    QString OwnerFmtClass() const { return ownerFmtClass_; }
    void SetOwnerFmtClass(const QString& name) { ownerFmtClass_ = name; }
    // The layout's data fields: data field, char 3, hint, char 3 for each data text.
    QString DataFieldList() const { return dataFieldList_; }
    void SetDataFieldList(const QString& list) { dataFieldList_ = list; }

    // The option form's five report texts (base select list, base join, group, order, and the
    // report's table list), kept as the base pieces of the statement.
    void InitVRInfo(const QStringList& fiveTexts);
    const QStringList& VRInfo() const { return vrInfo_; }

    bool IsSQLNull() const { return true; }
    bool HasRelationData() const { return false; }
    bool HasExtendedFields() const { return false; }
    // Nothing to check or apply without relation tables.
    bool CheckRelations(const QStringList&) const { return false; }
    void ApplyRelations(const QStringList&) {}

    QString BaseSelect() const { return piece(0); }
    QString BaseJoin() const { return piece(1); }
    QString GetSQLGroup() const { return piece(2); }
    QString GetSQLOrder() const { return piece(3); }
    // Without extended fields the extended pieces are the base pieces.
    QString GetExtendedSelect() const { return BaseSelect(); }
    QString GetExtendedJoin() const { return BaseJoin(); }
    QString GetExtendedGroup() const { return GetSQLGroup(); }
    QString GetExtendedOrder() const { return GetSQLOrder(); }

private:
    QString piece(int index) const { return index < vrInfo_.size() ? vrInfo_[index] : QString(); }

    int maxComponentNum_ = 0;
    QString ownerFmtClass_ = QStringLiteral("TfrmVRBaseFmt");
    QString dataFieldList_;
    QStringList vrInfo_;
};
