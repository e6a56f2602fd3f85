#pragma once
// A client dataset seen through the report engine's dataset interface. The adapter holds no
// rows of its own: the report walks the dataset's cursor, so a form that moves the dataset or
// reopens it prints what the dataset holds then.

#include "engine/DataSetLike.h"

namespace vyk {
class TClientDataSet;
}

class TClientDataSetAdapter : public TDataSetLike {
public:
    explicit TClientDataSetAdapter(vyk::TClientDataSet& dataSet) : dataSet_(dataSet) {}

    // The dataset's component name, by which data texts and expressions name it.
    std::string name() const override;
    std::vector<std::string> fieldNames() const override;
    bool isActive() const override;
    int recordCount() const override;
    int recNo() const override;
    // A closed dataset has no cursor to move: the moves do nothing and it reads as empty.
    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override;
    bool bof() const override;
    bool hasField(const std::string& field) const override;
    // Null while the dataset has no current record.
    vyk::Variant fieldValue(const std::string& field) const override;
    // The field's display text, through its get-text hook when the form set one.
    std::string fieldText(const std::string& field) const override;

private:
    bool hasRecord() const;

    vyk::TClientDataSet& dataSet_;
};
