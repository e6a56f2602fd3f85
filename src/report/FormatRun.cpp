/*
 * Opens the data of a report run through a TFormatStage and turns the result into one of three
 * outcomes, showing the matching message through TRunPrompts. With the SQL builder on,
 * openWithBuilder asks the stage for a rebuilt statement for layouts with extended fields. It
 * falls back to the plain statement when the rebuilt one is blank, or when the user agrees to
 * after an exception. OpenFormatData then picks the message from the result, unless
 * openWithBuilder has already shown one. PageFileName builds zero-padded per-page file names.
 */
#include "report/FormatRun.h"

#include "report/ReportQuery.h"
#include "services/LibStrs.h"

#include <exception>

namespace vyk::report {

const char* const kExtendedFieldsFailed = "此格式在做扩展栏位时，出现错误，你可以重新设计此扩展栏位!";
const char* const kRunWithoutExtendedFields =
    "此格式在做扩展栏位时，出现错误，你可以重新设计此扩展栏位，是否以不做扩展栏位方式运行？";

namespace {

// The outcome when a layout with extended fields runs: its rebuilt statement, or the plain one
// when nothing was rebuilt. A failed rebuilt statement ends the run without the server message.
struct Opened {
    // The value OpenReportData gave: frReady, frNoData or frFailed.
    int result;
    // True when an error box has already been shown, so OpenFormatData adds no coded message of
    // its own.
    bool reported;
};

Opened openWithBuilder(TFormatStage& stage, const TReportQuery& q, const std::string& sql,
                       const TRunPrompts& prompts)
{
    try {
        std::string rebuilt;
        if (stage.HasExtendedFields()) {
            // The relations are applied and the field wizard run only when CheckRelations accepts
            // the six pieces; ExtendSQL is asked in either case.
            if (stage.CheckRelations({q.SelectText, q.FromText, q.OrderByText, q.GroupByText, q.WhereText, q.JoinText})) {
                stage.ApplyRelations({q.SelectText, q.FromText, "0", q.OrderByText, q.GroupByText, q.WhereText, q.JoinText});
                stage.RunFieldWizard();
            }
            rebuilt = stage.ExtendSQL(sql);
        }
        // A blank rebuilt statement runs the plain sql. This includes a layout without extended
        // fields, where rebuilt stays empty.
        if (TrimBlanks(rebuilt).empty())
            return {stage.OpenReportData(sql), false};
        const int result = stage.OpenReportData(rebuilt);
        // Only the rebuilt statement's failure shows kExtendedFieldsFailed and marks it reported;
        // frNoData and frReady pass through unchanged.
        if (result == frFailed) {
            prompts.ShowError(kExtendedFieldsFailed);
            return {frFailed, true};
        }
        return {result, false};
    } catch (const std::exception&) {
        // An exception from any builder step, including opening the rebuilt statement, asks
        // whether to run without extended fields. No gives frFailed unreported, so the coded
        // failure message follows; Yes falls through to the plain statement.
        if (!prompts.AskYesNo(kRunWithoutExtendedFields))
            return {frFailed, false};
    }
    return {stage.OpenReportData(sql), false};
}

}  // namespace

TFormatResult OpenFormatData(TFormatStage& stage, const TReportQuery& pieces, const std::string& sql,
                             const TFormatRunSettings& settings, const TRunPrompts& prompts)
{
    Opened opened{frFailed, false};
    try {
        if (settings.SQLBuilderOn) {
            opened = openWithBuilder(stage, pieces, sql, prompts);
        } else {
            if (!settings.SQLBuilderEnabled)
                stage.DisableAddedControls();
            opened.result = stage.OpenReportData(sql);
        }
    } catch (const std::exception&) {
        // An exception here, for example from the plain statement opened after Yes, ends the run
        // as frFailed with no message.
        return frFailed;
    }
    if (opened.result == frReady)
        return frReady;
    if (opened.reported)
        return frFailed;
    if (opened.result == frNoData) {
        prompts.CodedMessage("W", "000006", {});
        return frNoData;
    }
    prompts.CodedMessage("E", "000025", {settings.ServerAddress, settings.ServerPort});
    return frFailed;
}

std::string PageFileName(const std::string& fileName, int page, int count)
{
    // Example: page 7 of 120 pages pads "7" to the three digits of "120", so "slip" gives
    // "slip007". A count below 1 counts as 1, which pads nothing, and a page number longer than
    // the count is not cut.
    const std::string digits = std::to_string(count < 1 ? 1 : count);
    std::string number = std::to_string(page);
    if (number.size() < digits.size())
        number.insert(0, digits.size() - number.size(), '0');
    return fileName + number;
}

}  // namespace vyk::report
