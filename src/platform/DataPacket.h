#pragma once
// The data a provider sends to a client dataset, as one Variant so that it crosses the
// automation boundary (in-process or over the wire) unchanged:
//   [fields, rows]
//   fields: 1-dim array from 0, one entry per column: [name, type, size, displayLabel]
//           type is one of "string", "integer", "int64", "float", "date", "boolean", "blob"
//   rows:   2-dim array [0..rowCount-1, 0..fieldCount-1], or Empty when there are no rows
// Dates travel as `yyyymmdd` text where the database keeps them as text, as the ERP does.

#include "platform/Variant.h"

#include <string>
#include <vector>

namespace vyk {

struct FieldDef {
    std::string name;
    std::string type = "string";
    int size = 0;
    std::string displayLabel;
    friend bool operator==(const FieldDef&, const FieldDef&) = default;
};

struct DataPacket {
    std::vector<FieldDef> fields;
    std::vector<std::vector<Variant>> rows;  // each row has fields.size() values

    Variant toVariant() const;
    // Raises VariantError when the value is not a packet of the shape above.
    static DataPacket fromVariant(const Variant& packet);
};

}  // namespace vyk
