#pragma once
// Free helpers every part of the client calls: token cutting, padding, date strings and date
// arithmetic on the yyyymmdd texts the ERP database keeps, WHERE-clause fragments, data-permission
// conditions, code-page conversion of variant data and the general alert file. No state.
//
// Text is UTF-8. Where a width counts bytes (PadL) it counts the legacy code-page bytes, in which
// a Chinese character takes two. Separator searches cannot match across a character, since a
// UTF-8 sequence never starts inside another.

#include "platform/Variant.h"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vyk {

// Raised by UpdateDate when one of its decimal arguments is not a number.
class NumberConversionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Tokens and plain strings.
// The text without blanks and control characters at either end, as the ERP's Trim takes them.
std::string_view TrimBlanks(std::string_view s);
std::string GetToken(std::string_view s, std::string_view sep, int n);
std::string CutToken(std::string& s, std::string_view sep);
int NumToken(std::string_view s, std::string_view sep);
std::string SwapStr(std::string_view s, std::string_view oldText, std::string_view newText,
                    bool doTrim);
// args[0] is the width in legacy bytes, args[1] (optional) the fill character's code.
std::string PadL(std::string_view s, std::initializer_list<int> args);
std::string ZeroATfirst(std::int64_t value, int width);
bool IsLocalAddress(std::string_view s);
std::string GetCHTButtonCaption(std::string_view s);
double StrToExtDef(std::string_view s, double fallback);

// Variants.
Variant IIF(bool cond, const Variant& a, const Variant& b);
bool IsVarEmptyOrNull(const Variant& v);
int CompareFloat(double a, double b);
// Legacy-code-page text (Bytes) decoded with codePage into String, in scalars and arrays.
Variant VyStrToWideString(const Variant& v, int codePage);
// name #3 text(P[0]) #3 text(P[1]) ... text(P[n]) #3 where n = P[0].
std::string BLVariantToWideString(std::string_view name, const Variant& params);

// Dates: day numbers since 1899-12-30 (0 means no date) and yyyymmdd texts.
std::string DateToString(DateTime d, int kind, std::string_view sep);
std::string MonthToString(DateTime d, int kind, std::string_view sep);
DateTime TransDateIn(std::string_view s);
bool CheckDate(std::string_view s);
std::string IncDateString(const Variant& d, std::string_view unit, int n);
int DaysOfMonth(int year, int month);
// Raises NumberConversionError when n, mode or offset is read and is not a number.
std::string UpdateDate(std::string_view base, std::string_view n, std::string_view unit,
                       std::string_view mode, std::string_view offset);

// SQL fragments.
std::string SPSQLStr(std::string& where, std::string_view field, const Variant& value, int kind);
std::string MakeBasePower(const Variant& power, std::string_view dbName, std::string_view sqlText,
                          std::string_view excluded);
// A string literal: single quotes around text, inner single quotes doubled.
std::string QuotedSqlStr(std::string_view text);

// Alert files. The root is the registry "ClientPath", else "ServerPath" (with "/" separators
// and a trailing "/"); empty when neither is set or the registry cannot be read.
std::string AlertLogRoot();
// Appends "[YYYY/MM/DD hh:nn:ss:zzz] msg" to <root>/Log/Alert_<name>_<stamp>[.log]; false
// when the line could not be written. Never raises.
bool WriteToAlertFile(std::string_view name, std::string_view msg, std::string_view mode);

}  // namespace vyk
