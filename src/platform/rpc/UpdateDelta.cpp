/*
 * Converts an UpdateDelta to and from the data packet that carries it. toVariant puts the status
 * field first and turns each change into one row, or two rows for a modification. fromVariant
 * reverses this and pairs an "original" row with the "modified" row right after it. Rows keep the
 * order of the changes vector, and neither direction reorders them.
 */
#include "platform/rpc/UpdateDelta.h"

namespace vyk {

namespace {

// Builds one delta row with the status text in column 0, then the values unchanged, so column i+1
// holds field i.
std::vector<Variant> statusRow(const char* status, const std::vector<Variant>& values)
{
    std::vector<Variant> row;
    row.reserve(values.size() + 1);
    row.emplace_back(status);
    row.insert(row.end(), values.begin(), values.end());
    return row;
}

}  // namespace

Variant UpdateDelta::toVariant() const
{
    DataPacket packet;
    // The status field goes first so that fromVariant can strip it by position, pairing it with
    // column 0 of every row.
    packet.fields.push_back({kStatusField, "string", 10, kStatusField});
    packet.fields.insert(packet.fields.end(), fields.begin(), fields.end());
    for (const Change& c : changes) {
        switch (c.kind) {
        case Kind::Modified:
            // A modification is two adjacent rows, before then after, and fromVariant relies on
            // that adjacency.
            packet.rows.push_back(statusRow("original", c.original));
            packet.rows.push_back(statusRow("modified", c.current));
            break;
        case Kind::Inserted:
            packet.rows.push_back(statusRow("inserted", c.current));
            break;
        case Kind::Deleted:
            packet.rows.push_back(statusRow("deleted", c.original));
            break;
        }
    }
    return packet.toVariant();
}

UpdateDelta UpdateDelta::fromVariant(const Variant& value)
{
    DataPacket packet = DataPacket::fromVariant(value);
    if (packet.fields.empty() || packet.fields.front().name != kStatusField)
        throw VariantError(std::string("Delta must start with the field ") + kStatusField);
    UpdateDelta delta;
    // Field 0 is the status field checked above; the rest are the dataset's own fields.
    delta.fields.assign(packet.fields.begin() + 1, packet.fields.end());
    for (std::size_t i = 0; i < packet.rows.size(); ++i) {
        std::vector<Variant>& row = packet.rows[i];
        const std::string status = row.front().toString();
        // Values are moved out because packet is a local copy that is discarded afterwards.
        std::vector<Variant> values(std::make_move_iterator(row.begin() + 1), std::make_move_iterator(row.end()));
        if (status == "inserted") {
            delta.changes.push_back({Kind::Inserted, {}, std::move(values)});
        } else if (status == "deleted") {
            delta.changes.push_back({Kind::Deleted, std::move(values), {}});
        } else if (status == "original" && i + 1 < packet.rows.size()
                   && packet.rows[i + 1].front().toString() == "modified") {
            // Consumes the following "modified" row too, so the loop skips it. An "original" row
            // with no such follower, or a lone "modified" row, falls through to the error below.
            std::vector<Variant>& next = packet.rows[++i];
            delta.changes.push_back(
                {Kind::Modified, std::move(values),
                 std::vector<Variant>(std::make_move_iterator(next.begin() + 1), std::make_move_iterator(next.end()))});
        } else {
            throw VariantError("Delta row " + std::to_string(i) + " has an unexpected status '" + status + "'");
        }
    }
    return delta;
}

}  // namespace vyk
