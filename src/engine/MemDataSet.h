/*
 * Rows are appended whole and read through a cursor moved by first, next and prior, with eof and
 * bof flags as TDataSetLike requires.
 */
#pragma once

#include "engine/DataSetLike.h"

#include <string>
#include <vector>

#include "platform/Variant.h"

// A dataset held in memory: named columns, rows of Variants. Field names compare without
// regard to case, as the data-aware controls name them.
class TMemDataSet : public TDataSetLike {
public:
    TMemDataSet(std::string name, std::vector<std::string> fields);

    // Throws std::invalid_argument unless there is one value per field.
    void appendRow(std::vector<vyk::Variant> values);
    // Only reported back by isActive; the cursor and field reads ignore it.
    void setActive(bool active) { active_ = active; }

    std::string name() const override { return name_; }
    std::vector<std::string> fieldNames() const override { return fields_; }
    bool isActive() const override { return active_; }
    int recordCount() const override { return static_cast<int>(rows_.size()); }
    int recNo() const override;
    void first() override;
    void next() override;
    void prior() override;
    bool eof() const override { return eof_; }
    bool bof() const override { return bof_; }
    bool hasField(const std::string& field) const override;
    vyk::Variant fieldValue(const std::string& field) const override;

private:
    int fieldIndex(const std::string& field) const;

    std::string name_;
    std::vector<std::string> fields_;
    std::vector<std::vector<vyk::Variant>> rows_;
    // Zero-based index of the current row; it stays on the last row after next runs past the end,
    // so fieldValue keeps returning that row.
    int pos_ = 0;
    // Both flags start true because an empty set is at both ends; the first appended row clears
    // eof through first.
    bool eof_ = true;
    bool bof_ = true;
    bool active_ = true;
};
