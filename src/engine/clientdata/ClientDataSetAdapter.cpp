/*
 * Forwards each dataset call of the report engine to a client dataset. Cursor moves are skipped
 * while the dataset is closed. Field reads look the field up first and throw out_of_range naming
 * the field and the dataset when it is missing, even when there is no current record; with no
 * record the value reads null and the text empty.
 */
#include "engine/clientdata/ClientDataSetAdapter.h"

#include "platform/rpc/TClientDataSet.h"
#include "platform/rpc/TField.h"

#include <stdexcept>

namespace {

// The dataset name is passed in only so that the error message can name it.
vyk::TField& knownField(const vyk::TClientDataSet& dataSet, const std::string& field, const std::string& name)
{
    vyk::TField* found = dataSet.FindField(field);
    if (!found)
        throw std::out_of_range("Field '" + field + "' not found in " + name);
    return *found;
}

}  // namespace

std::string TClientDataSetAdapter::name() const { return dataSet_.objectName().toStdString(); }

std::vector<std::string> TClientDataSetAdapter::fieldNames() const
{
    std::vector<std::string> names;
    // Field order follows the dataset's own field indexes.
    for (int i = 0; i < dataSet_.FieldCount(); ++i)
        names.push_back(dataSet_.Fields(i).FieldName());
    return names;
}

bool TClientDataSetAdapter::isActive() const { return dataSet_.Active(); }

int TClientDataSetAdapter::recordCount() const { return dataSet_.RecordCount(); }

int TClientDataSetAdapter::recNo() const { return dataSet_.RecNo(); }

void TClientDataSetAdapter::first()
{
    if (dataSet_.Active())
        dataSet_.First();
}

void TClientDataSetAdapter::next()
{
    if (dataSet_.Active())
        dataSet_.Next();
}

void TClientDataSetAdapter::prior()
{
    if (dataSet_.Active())
        dataSet_.Prior();
}

bool TClientDataSetAdapter::eof() const { return dataSet_.Eof(); }

bool TClientDataSetAdapter::bof() const { return dataSet_.Bof(); }

bool TClientDataSetAdapter::hasField(const std::string& field) const { return dataSet_.FindField(field) != nullptr; }

// A record needs an open dataset that is not empty.
bool TClientDataSetAdapter::hasRecord() const { return dataSet_.Active() && !dataSet_.IsEmpty(); }

vyk::Variant TClientDataSetAdapter::fieldValue(const std::string& field) const
{
    const vyk::TField& f = knownField(dataSet_, field, name());
    // The lookup comes before the record check, so an unknown field throws on a closed dataset
    // too.
    return hasRecord() ? f.Value() : vyk::Variant::null();
}

std::string TClientDataSetAdapter::fieldText(const std::string& field) const
{
    const vyk::TField& f = knownField(dataSet_, field, name());
    return hasRecord() ? f.DisplayText() : std::string();
}
