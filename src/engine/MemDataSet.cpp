/*
 * Implements the in-memory dataset: rows are checked against the column count before they are
 * stored, a cursor index with eof and bof flags moves over them, and field values are read from
 * the current row by case-insensitive column name.
 */
#include "engine/MemDataSet.h"

#include <stdexcept>
#include <strings.h>

std::string TDataSetLike::fieldText(const std::string& field) const
{
    return vyk::VarToStr(fieldValue(field));
}

TMemDataSet::TMemDataSet(std::string name, std::vector<std::string> fields)
    : name_(std::move(name)), fields_(std::move(fields))
{
}

void TMemDataSet::appendRow(std::vector<vyk::Variant> values)
{
    if (values.size() != fields_.size())
        throw std::invalid_argument("row of " + std::to_string(values.size()) + " values for "
                                    + std::to_string(fields_.size()) + " fields");
    rows_.push_back(std::move(values));
    // The first row positions the cursor, which turns eof false.
    if (rows_.size() == 1)
        first();
}

int TMemDataSet::recNo() const
{
    return rows_.empty() ? 0 : pos_ + 1;
}

void TMemDataSet::first()
{
    pos_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
}

void TMemDataSet::next()
{
    bof_ = false;
    // At the last row the cursor does not move; only eof is set.
    if (pos_ + 1 < static_cast<int>(rows_.size()))
        ++pos_;
    else
        eof_ = true;
}

void TMemDataSet::prior()
{
    eof_ = false;
    if (pos_ > 0)
        --pos_;
    else
        bof_ = true;
    // An empty set stays at eof, as first leaves it.
    if (rows_.empty())
        eof_ = true;
}

int TMemDataSet::fieldIndex(const std::string& field) const
{
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (strcasecmp(fields_[i].c_str(), field.c_str()) == 0)
            return static_cast<int>(i);
    return -1;
}

bool TMemDataSet::hasField(const std::string& field) const
{
    return fieldIndex(field) >= 0;
}

vyk::Variant TMemDataSet::fieldValue(const std::string& field) const
{
    const int i = fieldIndex(field);
    if (i < 0)
        throw std::out_of_range("Field '" + field + "' not found in " + name_);
    // A known field on an empty set reads as a null Variant instead of throwing.
    if (rows_.empty())
        return vyk::Variant::null();
    return rows_[static_cast<std::size_t>(pos_)][static_cast<std::size_t>(i)];
}
