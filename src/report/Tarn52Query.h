#pragma once
// The statement of the outsourced-processing inspection-return slip: returns (MOCTJ) with the
// receipt lines (MOCTI) or arrival lines (MOCCD, MOCCC) they return, the receipt header, the
// supplier and the creating user, in both dialects, from the option form's conditions (mode 0)
// or from the host's document keys (mode 1).

#include "report/ReportQuery.h"

namespace vyk::report {

// The source document kind chosen on the option form (the index of its source list).
enum class TSlipSource { Receipt = 0, Arrival = 1 };

class TTarn52Query : public TReportQuery {
public:
    TTarn52Query();

    // Mode 0: Conditions is the values array, elements 1 to 4 the document type condition, the
    // source numbers, the return dates and the suppliers. Mode 1: Conditions holds the keys
    // TJ002, TJ003, TJ004 and TJ005 in this order; a missing or empty key adds no condition.
    void BuildSQL(int Mode, const Variant& Conditions, std::string& SQL) override;
    // The base's filters, then SQL := SELECT + FROM + JOIN + WHERE + ORDER BY.
    void FinishSQL(std::string& SQL) override;

    TSlipSource Source = TSlipSource::Receipt;

private:
    // The dialect's pieces and the start of its WHERE text.
    std::string SetDialectPieces();
    void AddFormConditions(std::string& where, const Variant& conditions);
    static void AddKeyConditions(std::string& where, const Variant& keys);
};

}  // namespace vyk::report
