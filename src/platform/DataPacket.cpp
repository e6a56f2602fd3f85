/*
 * Converts a DataPacket to and from the nested Variant arrays laid out in its header. toVariant
 * packs each field definition into a four-element array and copies the rows into one
 * two-dimensional grid. fromVariant checks the shape, reads each definition by offset from its
 * array's low bound, and copies the grid back row by row.
 */
#include "platform/DataPacket.h"

namespace vyk {

Variant DataPacket::toVariant() const
{
    std::vector<Variant> defs;
    defs.reserve(fields.size());
    for (const FieldDef& f : fields)
        defs.push_back(VarArrayOf({f.name, f.type, f.size, f.displayLabel}));

    Variant data;
    // With no rows or no fields, data stays a default Variant and no grid is sent; fromVariant
    // then returns the definitions only.
    if (!rows.empty() && !fields.empty()) {
        const int cols = static_cast<int>(fields.size());
        data = VarArrayCreate({0, static_cast<int>(rows.size()) - 1, 0, cols - 1});
        auto& items = data.array().elements();
        // k advances by one per value, so values fill the flat element store row by row and,
        // within a row, column by column.
        std::size_t k = 0;
        for (const auto& row : rows) {
            // A row of the wrong width stops the whole conversion; the rows already copied are
            // dropped with the partly built data.
            if (row.size() != fields.size())
                throw VariantError("Data packet row has " + std::to_string(row.size()) + " values for "
                                   + std::to_string(cols) + " fields");
            for (const Variant& v : row)
                items[k++] = v;
        }
    }
    return VarArrayOf({VarArrayOf(std::move(defs)), std::move(data)});
}

DataPacket DataPacket::fromVariant(const Variant& packet)
{
    if (!packet.isArray() || packet.array().dimCount() != 1 || packet.array().count() != 2)
        throw VariantError("Data packet must be an array of fields and rows");
    DataPacket out;
    const VariantArray& defs = packet[packet.array().lowBound()].array();
    for (const Variant& d : defs.elements()) {
        const VariantArray& a = d.array();
        if (a.dimCount() != 1 || a.count() < 4)
            throw VariantError("Data packet field definition must have four elements");
        const int lo = a.lowBound();
        out.fields.push_back({a.at(lo).toString(), a.at(lo + 1).toString(), a.at(lo + 2).toInt(),
                              a.at(lo + 3).toString()});
    }
    // Both parts are found relative to the outer array's low bound, so an array that does not
    // start at 0 reads the same way.
    const Variant& data = packet[packet.array().lowBound() + 1];
    if (data.isEmpty() || data.isNull())
        return out;
    const VariantArray& grid = data.array();
    if (grid.dimCount() != 2 || grid.count(2) != static_cast<int>(out.fields.size()))
        throw VariantError("Data packet rows do not match its fields");
    for (int r = grid.lowBound(1); r <= grid.highBound(1); ++r) {
        std::vector<Variant> row;
        row.reserve(out.fields.size());
        for (int c = grid.lowBound(2); c <= grid.highBound(2); ++c)
            row.push_back(grid.at(r, c));
        out.rows.push_back(std::move(row));
    }
    return out;
}

}  // namespace vyk
