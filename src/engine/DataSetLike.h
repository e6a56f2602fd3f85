#pragma once

#include <string>
#include <vector>

namespace vyk {
class Variant;
}

// The cursor a report walks. A client dataset implements it; the engine only needs field
// names, a movable cursor with a record number (to notice a step back) and field values.
class TDataSetLike {
public:
    virtual ~TDataSetLike() = default;

    virtual std::string name() const = 0;
    virtual std::vector<std::string> fieldNames() const = 0;
    virtual bool isActive() const = 0;
    virtual int recordCount() const = 0;
    // 1-based position of the cursor; 0 when the dataset is empty. The engine notices a step
    // back from a before-print handler by this number going down.
    virtual int recNo() const = 0;
    virtual void first() = 0;
    // On the last record next() sets eof and stays on that record; on the first record
    // prior() sets bof and stays. The engine relies on both to print group footers on the
    // last record of their group.
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual bool hasField(const std::string& field) const = 0;
    // Value of the current record; raises std::out_of_range for an unknown field.
    virtual vyk::Variant fieldValue(const std::string& field) const = 0;
    // The text a data text prints: the value's text, unless the dataset formats its fields
    // itself (a client dataset's get-text hooks).
    virtual std::string fieldText(const std::string& field) const;
};
