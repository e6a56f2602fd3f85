#pragma once
// TfrmTarn52: the option form of the outsourced-processing inspection-return slip. It offers the
// report's conditions (source document kind, document type, source numbers, return dates and
// suppliers), chooses the layout class by source kind, fills the condition array and builds the
// statement through the slip query.

#include "report/VROptF.h"

class TComboBox;
class TF2Button;
class TMemo;
class TSelectPanel;

namespace vyk::report {
class TTarn52Query;
}

class TfrmTarn52 : public TfrmVROpt {
    Q_OBJECT

public:
    explicit TfrmTarn52(TComponent* owner = nullptr, QWidget* parent = nullptr);

    TLabel* lbl3;
    TComboBox* cbo1;
    TLabel* lblTJ002;
    TEdit* edtTJ002;
    TF2Button* btnTJ002;
    TLabel* txtTJ002;
    TSelectPanel* splTJ003;
    TLabel* lblTJ002C;
    TEdit* edTJ002C;
    TF2Button* btnTJ002C;
    TLabel* lblTJ002C1;
    TSelectPanel* splTJ003C;
    TSelectPanel* splTJ005;
    TSelectPanel* splTJ001;
    TMemo* memLNG;

    QString RemTJ002, RemTJ002C;
    bool Creating = false;

    // The layout classes of the two source kinds.
    static const char* const ReceiptFormatClass;
    static const char* const ArrivalFormatClass;

    void SetupOptions() override;
    bool FillConditionValues(vyk::Variant& Values, int OwnCount) override;
    bool FillConditionFields(vyk::Variant& Fields, int OwnCount) override;
    void BeforeSchemeValue(QObject* Component, QString& Value) override;
    void AfterSchemeValue(QObject* Component, QString& Value) override;
    void BuildSQL(int Mode, const vyk::Variant& Conditions, std::string& SQL) override;
    void F2Action(int Key, QWidget* Control) override;

    bool CheckReceiptKind();
    bool CheckArrivalKind();
    bool ArrivalChosen() const;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    virtual void cbo1Change(QObject* Sender);
    virtual void edtTJ002Enter(QObject* Sender);
    virtual void edtTJ002Exit(QObject* Sender);
    virtual void edtTJ002Change(QObject* Sender);
    virtual void edTJ002CEnter(QObject* Sender);
    virtual void edTJ002CExit(QObject* Sender);
    virtual void edTJ002CChange(QObject* Sender);
    virtual void splTJ001Exit(QObject* Sender);

private:
    vyk::report::TTarn52Query& SlipQuery();
    void createControls();
    void layoutConditions();
    void applySourceRule();
    bool checkKind(TEdit* edit, TLabel* name, const vyk::Variant& classes);
    void kindExit(TEdit* edit, TLabel* name, QString& remembered, bool active);
    bool putKindCondition(TEdit* edit, TLabel* caption, TSelectPanel* numbers, vyk::Variant& values);
    void pickKind(TEdit* edit, TLabel* name, QString& remembered, const QString& kind, const vyk::Variant& filter);
    bool validSupplier(const QString& code);
};
