#pragma once
// An in-memory table filled by a provider of the application server: fields with names, types,
// sizes and display labels; rows; a cursor; Locate; editing with a change log that
// ApplyUpdates sends back to the provider. The server object may be remote or in-process.

#include "platform/Variant.h"

#include <QObject>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vyk {

class TField;
class TSocketConnection;
struct DataPacket;

// Raised for dataset misuse: unknown field, no current record, wrong state.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class DataSetState { Inactive, Browse, Edit, Insert };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // a text key matches the start of the field's text
};

class TClientDataSet : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString ProviderName READ providerName WRITE setProviderName)
    Q_PROPERTY(QString CommandText READ commandText WRITE setCommandText)
    Q_PROPERTY(bool Active READ Active WRITE setActive)
    Q_PROPERTY(int RecordCount READ RecordCount)
    Q_PROPERTY(int RecNo READ RecNo WRITE setRecNo)

public:
    explicit TClientDataSet(QObject* owner = nullptr);
    ~TClientDataSet() override;

    // Where the data come from: AS_GetRecords(ProviderName, CommandText, Params) on the
    // connection's application server.
    TSocketConnection* RemoteServer() const { return remoteServer_; }
    void setRemoteServer(TSocketConnection* connection) { remoteServer_ = connection; }
    QString providerName() const { return providerName_; }
    void setProviderName(const QString& name) { providerName_ = name; }
    QString commandText() const { return commandText_; }
    void setCommandText(const QString& text) { commandText_ = text; }
    const Variant& Params() const { return params_; }
    void setParams(Variant params) { params_ = std::move(params); }

    // Opening fetches from the provider; raises DatabaseError without provider or server and
    // DispatchError when the server refuses. Closing drops the rows and the change log.
    void Open();
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    void setActive(bool on) { on ? Open() : Close(); }
    DataSetState State() const { return state_; }

    // The whole content as a data packet, and loading one directly (opens the dataset).
    Variant Data() const;
    void setData(const Variant& packet);

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int index) const;
    TField* FindField(std::string_view name) const;  // case-insensitive; nullptr when absent
    TField& FieldByName(std::string_view name) const;  // raises DatabaseError when absent

    // Cursor. RecNo counts from 1; moving while editing posts the edit first.
    int RecordCount() const { return static_cast<int>(records_.size()); }
    bool IsEmpty() const { return records_.empty(); }
    int RecNo() const { return IsEmpty() ? 0 : cursor_ + 1; }
    void setRecNo(int recNo);
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    void First();
    void Last();
    void Next();
    void Prior();

    // Finds the first record whose fields (names separated by ";") hold the values (one value,
    // or an array of one value per field) and makes it current; false leaves the cursor.
    bool Locate(std::string_view keyFields, const Variant& keyValues, LocateOptions options = {});

    void Edit();
    void Append();
    void Post();
    void Cancel();
    void Delete();

    // Changes not yet applied (edited, inserted and deleted records).
    int ChangeCount() const;
    // Sends the change log to the provider; on success (no failed rows) the log is merged into
    // the data. Returns the number of rows the provider could not apply. Raises like Open().
    int ApplyUpdates();
    // Accepts the changes as the new original data without sending them.
    void MergeChangeLog();

    // Used by TField: the current record's value (the edit buffer while editing).
    const Variant& valueAt(int column) const;
    void setValueAt(int column, Variant value);

private:
    struct Record {
        enum class Status { Unchanged, Modified, Inserted };
        std::vector<Variant> values;
        std::vector<Variant> original;  // as fetched, kept from the first change on
        Status status = Status::Unchanged;
    };
    void load(const DataPacket& packet);
    Variant requestFromProvider(const char* method, std::vector<Variant> args) const;
    void requireActive() const;
    void requireRecord() const;
    void postIfEditing();
    bool matches(const Record& r, const std::vector<int>& columns, const std::vector<Variant>& keys,
                 LocateOptions options) const;
    std::string label() const;

    TSocketConnection* remoteServer_ = nullptr;
    QString providerName_;
    QString commandText_;
    Variant params_;
    DataSetState state_ = DataSetState::Inactive;
    std::vector<std::unique_ptr<TField>> fields_;
    std::vector<Record> records_;
    std::vector<std::vector<Variant>> deleted_;  // original values of deleted fetched records
    std::vector<Variant> buffer_;                // the record being edited or inserted
    int cursor_ = 0;
    bool bof_ = true;
    bool eof_ = true;
};

}  // namespace vyk
