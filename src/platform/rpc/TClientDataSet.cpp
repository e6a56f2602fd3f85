/*
 * Keeps a dataset in memory, filled from a remote provider and written back to it. Open asks the
 * provider for a data packet through requestFromProvider, and load turns the packet into fields
 * and records that a cursor with bof and eof flags walks. Edit and Append copy values into
 * buffer_, and Post writes the buffer back, saving an Unchanged row's original values the first
 * time it changes. Delete keeps the originals of rows loaded from the provider in deleted_.
 * ApplyUpdates sends deletions, modifications and inserts as one delta and merges the log when the
 * provider reports no errors. Navigation and ApplyUpdates post any pending edit first.
 */
#include "platform/rpc/TClientDataSet.h"

#include "platform/DataPacket.h"
#include "platform/Dispatch.h"
#include "platform/rpc/TField.h"
#include "platform/rpc/TSocketConnection.h"
#include "platform/rpc/UpdateDelta.h"

#include <algorithm>
#include <cctype>

namespace vyk {

namespace {

std::vector<std::string> splitNames(std::string_view names)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // Uses <= so that the text after the last ';' is read too. "A; B;" yields A and B; the empty
    // part at the end is dropped, and empty input yields no names.
    while (start <= names.size()) {
        const std::size_t end = std::min(names.find(';', start), names.size());
        std::string_view part = names.substr(start, end - start);
        // Only spaces are trimmed; tabs stay part of the name.
        while (!part.empty() && part.front() == ' ')
            part.remove_prefix(1);
        while (!part.empty() && part.back() == ' ')
            part.remove_suffix(1);
        if (!part.empty())
            out.emplace_back(part);
        start = end + 1;
    }
    return out;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    // substr clamps, so a prefix longer than the text fails the comparison, and an empty prefix
    // matches anything.
    return text.substr(0, prefix.size()) == prefix;
}

// One field value against one key value, as Locate compares them.
bool valueMatches(const Variant& field, const Variant& key, LocateOptions options)
{
    const bool fieldNull = field.isNull() || field.isEmpty();
    const bool keyNull = key.isNull() || key.isEmpty();
    // Null and empty count as one case: two null values match, and one null value never matches.
    if (fieldNull || keyNull)
        return fieldNull && keyNull;
    if (field.isNumeric() && key.isNumeric())
        return field.toDouble() == key.toDouble();
    if (field.kind() == VarKind::Date || key.kind() == VarKind::Date) {
        try {
            // If either value is a date, both are converted; a value that cannot convert gives a
            // mismatch rather than an error.
            return field.toDate() == key.toDate();
        } catch (const VariantError&) {
            return false;
        }
    }
    std::string a = VarToStr(field);
    std::string b = VarToStr(key);
    if (options.caseInsensitive) {
        a = foldName(a);
        b = foldName(b);
    }
    // With partialKey, "Smi" matches "Smith". Case folding happens first, so both options combine.
    return options.partialKey ? startsWith(a, b) : a == b;
}

}  // namespace

TClientDataSet::TClientDataSet(QObject* owner) : QObject(owner) {}

TClientDataSet::~TClientDataSet() = default;

std::string TClientDataSet::label() const
{
    const std::string name = objectName().toStdString();
    // An unnamed dataset uses the class name in its error messages.
    return name.empty() ? "TClientDataSet" : name;
}

// ---- opening

Variant TClientDataSet::requestFromProvider(const char* method, std::vector<Variant> args) const
{
    if (providerName_.isEmpty())
        throw DatabaseError(label() + ": Missing provider name");
    if (!remoteServer_)
        throw DatabaseError(label() + ": Missing remote server");
    Variant server = remoteServer_->appServer();
    if (server.isEmpty()) {
        // Connects the remote server on demand when it has no application-server object yet.
        remoteServer_->setConnected(true);
        server = remoteServer_->appServer();
    }
    // The provider name goes before the method's own arguments; AS_GetRecords, for example,
    // receives provider, command text and params.
    args.insert(args.begin(), Variant(providerName_.toStdString()));
    return server.toDispatch()->callRef(method, args);
}

void TClientDataSet::Open()
{
    // Open does nothing on an active dataset, so fetching again needs Close first.
    if (Active())
        return;
    const Variant packet = requestFromProvider("AS_GetRecords", {commandText_.toStdString(), params_});
    try {
        load(DataPacket::fromVariant(packet));
    } catch (const VariantError& e) {
        throw DatabaseError(label() + ": " + e.what());
    }
}

void TClientDataSet::setData(const Variant& packet)
{
    // Close drops the old records but keeps the fields, so load can match them by name.
    Close();
    load(DataPacket::fromVariant(packet));
}

void TClientDataSet::load(const DataPacket& packet)
{
    // Fields of the same name survive a reopen with their hooks; the others are new.
    std::vector<std::unique_ptr<TField>> fields;
    for (std::size_t i = 0; i < packet.fields.size(); ++i) {
        const FieldDef& def = packet.fields[i];
        const int index = static_cast<int>(i);
        // Fields match by folded name, so case differences between packets do not matter.
        auto kept = std::find_if(fields_.begin(), fields_.end(), [&](const std::unique_ptr<TField>& f) {
            return f && foldName(f->FieldName()) == foldName(def.name);
        });
        if (kept != fields_.end()) {
            (*kept)->redefine(index, def.type, def.size, def.displayLabel);
            fields.push_back(std::move(*kept));
        } else {
            fields.push_back(std::make_unique<TField>(*this, index, def.name, def.type, def.size, def.displayLabel));
        }
    }
    // Fields whose names are no longer in the packet are destroyed here.
    fields_ = std::move(fields);
    records_.clear();
    records_.reserve(packet.rows.size());
    for (const auto& row : packet.rows)
        records_.push_back({row, {}, Record::Status::Unchanged});
    deleted_.clear();
    // The state is set before First because First requires an active dataset.
    state_ = DataSetState::Browse;
    First();
}

void TClientDataSet::Close()
{
    records_.clear();
    deleted_.clear();
    // Fields are not cleared, so their hooks survive until the next load.
    buffer_.clear();
    state_ = DataSetState::Inactive;
    cursor_ = 0;
    bof_ = eof_ = true;
}

Variant TClientDataSet::Data() const
{
    requireActive();
    DataPacket packet;
    // Pending values in buffer_ are not included, and neither are deleted rows.
    for (const auto& f : fields_)
        packet.fields.push_back({f->FieldName(), f->DataType(), f->Size(), f->DisplayLabel()});
    for (const Record& r : records_)
        packet.rows.push_back(r.values);
    return packet.toVariant();
}

// ---- fields

TField& TClientDataSet::Fields(int index) const
{
    if (index < 0 || index >= FieldCount())
        throw DatabaseError(label() + ": Field index out of range");
    return *fields_[static_cast<std::size_t>(index)];
}

TField* TClientDataSet::FindField(std::string_view name) const
{
    const std::string key = foldName(name);
    for (const auto& f : fields_)
        if (foldName(f->FieldName()) == key)
            return f.get();
    return nullptr;
}

TField& TClientDataSet::FieldByName(std::string_view name) const
{
    if (TField* f = FindField(name))
        return *f;
    throw DatabaseError(label() + ": Field '" + std::string(name) + "' not found");
}

const Variant& TClientDataSet::valueAt(int column) const
{
    const auto c = static_cast<std::size_t>(column);
    // In edit or insert mode reads come from buffer_, so they see unposted changes. at raises
    // std::out_of_range for a bad column.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return buffer_.at(c);
    requireRecord();
    return records_[static_cast<std::size_t>(cursor_)].values.at(c);
}

void TClientDataSet::setValueAt(int column, Variant value)
{
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        throw DatabaseError(label() + ": Dataset not in edit or insert mode");
    buffer_.at(static_cast<std::size_t>(column)) = std::move(value);
}

// ---- cursor

void TClientDataSet::requireActive() const
{
    if (!Active())
        throw DatabaseError(label() + ": Cannot perform this operation on a closed dataset");
}

void TClientDataSet::requireRecord() const
{
    requireActive();
    if (records_.empty())
        throw DatabaseError(label() + ": No current record");
}

void TClientDataSet::postIfEditing()
{
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        Post();
}

void TClientDataSet::First()
{
    requireActive();
    postIfEditing();
    cursor_ = 0;
    bof_ = true;
    eof_ = records_.empty();
}

void TClientDataSet::Last()
{
    requireActive();
    postIfEditing();
    // On an empty dataset the cursor is 0 and both bof and eof are true.
    cursor_ = std::max(0, RecordCount() - 1);
    bof_ = records_.empty();
    eof_ = true;
}

void TClientDataSet::Next()
{
    requireActive();
    postIfEditing();
    bof_ = false;
    // At the last record the cursor stays put and only eof is set; Prior handles the first record
    // the same way.
    if (cursor_ + 1 < RecordCount())
        ++cursor_;
    else
        eof_ = true;
}

void TClientDataSet::Prior()
{
    requireActive();
    postIfEditing();
    eof_ = false;
    if (cursor_ > 0)
        --cursor_;
    else
        bof_ = true;
}

void TClientDataSet::setRecNo(int recNo)
{
    requireRecord();
    postIfEditing();
    // RecNo is 1-based and clamped. In a 5-record set, 0 goes to the first record and 99 to the
    // fifth (cursor 4). requireRecord guarantees at least one record, so the range 1..RecordCount
    // is never empty.
    cursor_ = std::clamp(recNo, 1, RecordCount()) - 1;
    bof_ = eof_ = false;
}

bool TClientDataSet::matches(const Record& r, const std::vector<int>& columns, const std::vector<Variant>& keys,
                             LocateOptions options) const
{
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!valueMatches(r.values[static_cast<std::size_t>(columns[i])], keys[i], options))
            return false;
    return true;
}

bool TClientDataSet::Locate(std::string_view keyFields, const Variant& keyValues, LocateOptions options)
{
    requireActive();
    postIfEditing();
    std::vector<int> columns;
    for (const std::string& name : splitNames(keyFields))
        columns.push_back(FieldByName(name).Index());
    if (columns.empty())
        throw DatabaseError(label() + ": Locate needs at least one key field");
    std::vector<Variant> keys;
    // A single key field takes a plain value; otherwise the key must be a one-dimensional array
    // with one element per field.
    if (columns.size() == 1 && !keyValues.isArray())
        keys.push_back(keyValues);
    else if (keyValues.isArray() && keyValues.array().dimCount() == 1)
        keys = keyValues.array().elements();
    if (keys.size() != columns.size())
        throw DatabaseError(label() + ": Locate needs one value per key field");
    // Searches from the first record. The cursor moves only on a hit, so a miss leaves it where it
    // was.
    for (std::size_t r = 0; r < records_.size(); ++r) {
        if (matches(records_[r], columns, keys, options)) {
            cursor_ = static_cast<int>(r);
            bof_ = eof_ = false;
            return true;
        }
    }
    return false;
}

// ---- editing

void TClientDataSet::Edit()
{
    requireRecord();
    // Has no effect in Edit or Insert mode, so buffer_ is not overwritten.
    if (state_ != DataSetState::Browse)
        return;
    buffer_ = records_[static_cast<std::size_t>(cursor_)].values;
    state_ = DataSetState::Edit;
}

void TClientDataSet::Append()
{
    requireActive();
    postIfEditing();
    // The new row starts with one null per field.
    buffer_.assign(fields_.size(), Variant::null());
    state_ = DataSetState::Insert;
}

void TClientDataSet::Post()
{
    if (state_ == DataSetState::Insert) {
        // An appended record goes to the end whatever the cursor position, and it is marked
        // Inserted.
        records_.push_back({std::move(buffer_), {}, Record::Status::Inserted});
        cursor_ = RecordCount() - 1;
        bof_ = eof_ = false;
    } else if (state_ == DataSetState::Edit) {
        Record& r = records_[static_cast<std::size_t>(cursor_)];
        // The original is saved only on the first real change to an Unchanged row. A Modified row
        // keeps its first original, an Inserted row stays Inserted, and posting identical values
        // leaves the row Unchanged.
        if (r.status == Record::Status::Unchanged && r.values != buffer_) {
            r.original = r.values;
            r.status = Record::Status::Modified;
        }
        r.values = std::move(buffer_);
    } else {
        throw DatabaseError(label() + ": Dataset not in edit or insert mode");
    }
    buffer_.clear();
    state_ = DataSetState::Browse;
}

void TClientDataSet::Cancel()
{
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        buffer_.clear();
        state_ = DataSetState::Browse;
    }
}

void TClientDataSet::Delete()
{
    requireRecord();
    // A pending edit or insert is discarded, not posted.
    Cancel();
    Record& r = records_[static_cast<std::size_t>(cursor_)];
    // An Inserted row never reached the provider, so it leaves nothing in deleted_.
    if (r.status == Record::Status::Modified)
        deleted_.push_back(std::move(r.original));
    else if (r.status == Record::Status::Unchanged)
        deleted_.push_back(std::move(r.values));
    records_.erase(records_.begin() + cursor_);
    // The cursor keeps its position, which now holds the next record, or steps back when the last
    // record went. Deleting the fifth of five records (cursor 4) leaves the cursor at 3.
    cursor_ = std::min(cursor_, std::max(0, RecordCount() - 1));
    bof_ = records_.empty();
    eof_ = records_.empty();
}

int TClientDataSet::ChangeCount() const
{
    const auto changed = std::count_if(records_.begin(), records_.end(),
                                       [](const Record& r) { return r.status != Record::Status::Unchanged; });
    // Deleted rows count along with every Modified or Inserted one.
    return static_cast<int>(changed + static_cast<std::ptrdiff_t>(deleted_.size()));
}

int TClientDataSet::ApplyUpdates()
{
    requireActive();
    postIfEditing();
    // With nothing changed, the provider is not called.
    if (ChangeCount() == 0)
        return 0;
    UpdateDelta delta;
    for (const auto& f : fields_)
        delta.fields.push_back({f->FieldName(), f->DataType(), f->Size(), f->DisplayLabel()});
    // Deletions go first, then modifications and inserts in record order, each carrying the values
    // it needs.
    for (const auto& original : deleted_)
        delta.changes.push_back({UpdateDelta::Kind::Deleted, original, {}});
    for (const Record& r : records_) {
        if (r.status == Record::Status::Modified)
            delta.changes.push_back({UpdateDelta::Kind::Modified, r.original, r.values});
        else if (r.status == Record::Status::Inserted)
            delta.changes.push_back({UpdateDelta::Kind::Inserted, {}, r.values});
    }
    const Variant answer = requestFromProvider("AS_ApplyUpdates", {delta.toVariant()});
    // An empty or null answer counts as zero errors.
    const int errors = answer.isEmpty() || answer.isNull() ? 0 : answer.toInt();
    // When errors are reported the change log is kept, so the same changes can be sent again.
    if (errors == 0)
        MergeChangeLog();
    return errors;
}

void TClientDataSet::MergeChangeLog()
{
    for (Record& r : records_) {
        // The current values become the new baseline for later changes.
        r.status = Record::Status::Unchanged;
        r.original.clear();
    }
    deleted_.clear();
}

}  // namespace vyk
