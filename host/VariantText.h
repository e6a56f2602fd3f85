#pragma once
// The text form of Variant values in vyhost scripts and output.
//
//   "text"          a string; \" \\ \r \n \t are escapes
//   word            a bare word that is no number or keyword is a string too (SDTest60)
//   12  -5          an integer (Int64 when it does not fit 32 bits)
//   1.5  2e3        a double
//   true  false     a Boolean
//   null  empty     Null and Empty (Unassigned)
//   [a, b, [c]]     an array from index 0; commas between elements are optional
//   @1[a, b]        an array whose first index is 1
//
// Output uses the same forms (strings always quoted), so a printed value reads back as the same
// value; dates print as date(<days>), automation objects as dispatch(<class>) and arrays of two
// dimensions as rows, [[a, b], [c, d]]: these three are output only.

#include "platform/Variant.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vyhost {

// Raised for text that is no value; the message names the position.
class VariantSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// All values of a text, in order. Errors count columns from `firstColumn` (the column of the
// text's first character in its line).
std::vector<vyk::Variant> ParseVariants(std::string_view text, std::size_t firstColumn = 1);

std::string FormatVariant(const vyk::Variant& value);

// Text with control characters and backslashes written as escapes, for one-line output.
std::string EscapeText(std::string_view text);

}  // namespace vyhost
