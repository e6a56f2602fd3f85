#pragma once
// The changes a client dataset sends to its provider with AS_ApplyUpdates(providerName, delta).
// The delta is a data packet (see platform/DataPacket.h) whose first field is "RowStatus"
// (type "string") followed by the dataset's own fields; its rows are the deleted records first,
// then the modified and inserted ones in record order:
//   a modified record: ["original", values before the change...], then ["modified", values after]
//   an inserted record: ["inserted", values...]
//   a deleted record:   ["deleted", values as last fetched...]
// Every row carries all columns, so the provider can find the record by its original key even
// when the change renames that key. The provider applies the delta as one transaction and
// answers the number of rows it could not apply (0: all applied) or raises for the whole batch.

#include "platform/DataPacket.h"

#include <string>
#include <vector>

namespace vyk {

struct UpdateDelta {
    static constexpr const char* kStatusField = "RowStatus";
    enum class Kind { Modified, Inserted, Deleted };

    struct Change {
        Kind kind = Kind::Modified;
        std::vector<Variant> original;  // Modified, Deleted
        std::vector<Variant> current;   // Modified, Inserted
    };

    std::vector<FieldDef> fields;  // the dataset's fields, without the status field
    std::vector<Change> changes;

    Variant toVariant() const;
    // Raises VariantError when the value is not a delta of the shape above.
    static UpdateDelta fromVariant(const Variant& delta);
};

}  // namespace vyk
