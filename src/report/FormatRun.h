#pragma once
// How a report run opens its data in the format form: the statement rebuilt by the layout's SQL
// builder when the layout has extended fields, the fall-back to the plain statement, and the
// messages of the outcome. Widget-free: the option form hands in its format form through
// TFormatStage and its message boxes through TRunPrompts.

#include <functional>
#include <string>
#include <vector>

namespace vyk::report {

class TReportQuery;

// Result of opening a format: 1 report ready, 0 no data, -1 failure.
enum TFormatResult { frFailed = -1, frNoData = 0, frReady = 1 };

// What opening the data needs of a format form.
class TFormatStage {
public:
    virtual ~TFormatStage() = default;
    // 1 rows came back, 0 none, -1 failure.
    virtual int OpenReportData(const std::string& sql) = 0;
    virtual bool HasExtendedFields() = 0;
    // The six pieces: select, from, order by, group by, where, join.
    virtual bool CheckRelations(const std::vector<std::string>& pieces) = 0;
    // Select, from, 0, order by, group by, where, join; then the field wizard runs.
    virtual void ApplyRelations(const std::vector<std::string>& pieces) = 0;
    virtual void RunFieldWizard() = 0;
    virtual std::string ExtendSQL(const std::string& sql) = 0;
    virtual void DisableAddedControls() = 0;
};

// The message boxes of a run, answered by the option form (or a test).
struct TRunPrompts {
    // A coded message: type letter, six-digit number and its arguments.
    std::function<void(const std::string& type, const std::string& number,
                       const std::vector<std::string>& args)>
        CodedMessage;
    // An error box with OK.
    std::function<void(const std::string& text)> ShowError;
    // A warning box with Yes and No; true for Yes.
    std::function<bool(const std::string& text)> AskYesNo;
};

struct TFormatRunSettings {
    bool SQLBuilderOn = true;
    bool SQLBuilderEnabled = true;
    std::string ServerAddress, ServerPort;  // the arguments of the failure message
};

extern const char* const kExtendedFieldsFailed;
extern const char* const kRunWithoutExtendedFields;

// Opens the data of a run with sql and shows the message of the outcome ("E" "000025" with the
// server address and port on failure, "W" "000006" without rows). Exceptions of the stage become
// -1. The caller frees the format unless the result is frReady.
TFormatResult OpenFormatData(TFormatStage& stage, const TReportQuery& pieces, const std::string& sql,
                             const TFormatRunSettings& settings, const TRunPrompts& prompts);

// The base name of page i of count pages: FileName followed by i, left-padded with "0" to the
// number of digits of count.
std::string PageFileName(const std::string& fileName, int page, int count);

}  // namespace vyk::report
