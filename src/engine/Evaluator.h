#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vyk {
class Variant;
}
class TDataSetLike;

// A prepared expression that cannot be parsed or refers to something unknown. position is
// the 1-based character position where the problem was found.
class TExprError : public std::runtime_error {
public:
    TExprError(const std::string& message, int position);
    int position() const { return position_; }

private:
    int position_;
};

// Values of the report functions an expression may call.
struct TReportFunctions {
    std::function<int()> pageNumber;
    std::function<int()> columnNumber;
    std::function<std::string()> reportTitle;
};

// Expression evaluator of the report: field references ("ClientDataSet1.TJ001" or a bare
// field name), numbers, strings in single or double quotes, + - * /, comparisons
// (= <> < <= > >=), AND, OR, NOT, parentheses, and the functions PAGENUMBER, COLUMNNUMBER and
// REPORTTITLE. Prepare parses once; the value is computed on the datasets' current records.
class TQREvaluator {
public:
    struct Node;

    TQREvaluator();
    ~TQREvaluator();
    TQREvaluator(const TQREvaluator&) = delete;
    TQREvaluator& operator=(const TQREvaluator&) = delete;

    void setDataSets(std::vector<TDataSetLike*> dataSets) { dataSets_ = std::move(dataSets); }
    void setFunctions(TReportFunctions functions) { functions_ = std::move(functions); }

    void prepare(const std::string& expression);  // raises TExprError
    void unprepare();
    bool isPrepared() const { return root_ != nullptr; }

    vyk::Variant value() const;
    std::string resultText() const;

    // Text of a value as a printed result: whole numbers without decimals, others shortest.
    static std::string textOf(const vyk::Variant& v);

private:
    std::vector<TDataSetLike*> dataSets_;
    TReportFunctions functions_;
    std::unique_ptr<Node> root_;
};
