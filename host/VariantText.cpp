/*
 * Turns script text into Variant values and values back into text. ParseVariants runs a
 * recursive-descent Parser with one cursor over a string_view: the first character of each value
 * picks its kind, arrays recurse through parseValue, and every syntax error throws
 * VariantSyntaxError naming the cursor's column. FormatVariant writes values in the same syntax,
 * so scalars, strings and one-dimensional arrays print in a form the parser reads back. EscapeText
 * supplies the escaping shared by quoted output and the SQL trace.
 */
#include "VariantText.h"

#include "platform/Dispatch.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <limits>

using vyk::Variant;
using vyk::VarKind;

namespace vyhost {

namespace {

// One Parser serves one text: pos_ only moves forward, and each parse method starts on its value's
// first character and leaves pos_ just past that value.
class Parser {
public:
    Parser(std::string_view text, std::size_t firstColumn) : text_(text), firstColumn_(firstColumn) {}

    std::vector<Variant> ParseAll()
    {
        std::vector<Variant> values;
        // Commas count as whitespace, so "a,,b" and ", a b" both give two values, and a text of
        // only separators gives none.
        for (skipSeparators(); pos_ < text_.size(); skipSeparators())
            values.push_back(parseValue());
        return values;
    }

private:
    [[noreturn]] void fail(const std::string& what) const
    {
        // Columns count from firstColumn, so with the default 1 an error on the third character
        // reports column 3; after the text's end it reports one past the last character.
        throw VariantSyntaxError(what + " at column " + std::to_string(pos_ + firstColumn_));
    }

    void skipSeparators()
    {
        while (pos_ < text_.size() && (std::isspace(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == ','))
            ++pos_;
    }

    Variant parseValue()
    {
        const char c = text_[pos_];
        if (c == '"')
            return parseQuoted();
        if (c == '[')
            return parseArray(0);
        if (c == '@')
            return parseBasedArray();
        if (c == ']')
            fail("unexpected ']'");
        return parseWord();
    }

    // Only the five escapes below are accepted; a backslash as the last character ends the loop
    // and is reported as an unterminated string.
    Variant parseQuoted()
    {
        std::string out;
        for (++pos_; pos_ < text_.size(); ++pos_) {
            char c = text_[pos_];
            if (c == '"') {
                ++pos_;
                return Variant(std::move(out));
            }
            if (c == '\\') {
                if (++pos_ == text_.size())
                    break;
                switch (text_[pos_]) {
                case 'r': c = '\r'; break;
                case 'n': c = '\n'; break;
                case 't': c = '\t'; break;
                case '"': c = '"'; break;
                case '\\': c = '\\'; break;
                default: fail("unknown escape");
                }
            }
            out += c;
        }
        fail("unterminated string");
    }

    // "@-2[x]" gives low -2. "@[" fails because from_chars finds no digits, "@1 [" fails because
    // the bound must touch the bracket, and a bound beyond int fails with result_out_of_range.
    Variant parseBasedArray()
    {
        ++pos_;
        const std::size_t start = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-')
            ++pos_;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        int low = 0;
        const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, low);
        if (ec != std::errc() || end != text_.data() + pos_ || pos_ >= text_.size() || text_[pos_] != '[')
            fail("expected @<first index>[");
        return parseArray(low);
    }

    Variant parseArray(int low)
    {
        ++pos_;
        std::vector<Variant> items;
        for (skipSeparators(); pos_ < text_.size() && text_[pos_] != ']'; skipSeparators())
            items.push_back(parseValue());
        if (pos_ >= text_.size())
            fail("missing ']'");
        ++pos_;
        // The bounds run from low over as many slots as there are items, so "@1[a, b]" spans 1..2.
        // Nested brackets become array elements, not a second dimension: "[[1, 2], [3, 4]]" is one
        // dimension holding two arrays.
        vyk::VariantArray array({{low, low + static_cast<int>(items.size()) - 1}});
        array.elements() = std::move(items);
        return Variant(std::move(array));
    }

    Variant parseWord()
    {
        const std::size_t start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (std::isspace(static_cast<unsigned char>(c)) || c == ',' || c == '[' || c == ']' || c == '"')
                break;
            ++pos_;
        }
        return WordValue(text_.substr(start, pos_ - start));
    }

    // The word is never empty, since parseValue only reaches parseWord on a character parseWord
    // does not stop at, so word.front() is defined. "3000000000" parses as an integer but exceeds
    // 2147483647, so it becomes Int64; "1.5" stops the integer parse at '.', so end != last and it
    // falls through to the double.
    static Variant WordValue(std::string_view word)
    {
        if (word == "true")
            return Variant(true);
        if (word == "false")
            return Variant(false);
        if (word == "null")
            return Variant::null();
        if (word == "empty")
            return Variant();
        const char* first = word.data();
        const char* last = word.data() + word.size();
        std::int64_t whole = 0;
        if (auto [end, ec] = std::from_chars(first, last, whole); ec == std::errc() && end == last) {
            if (whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max())
                return Variant(static_cast<int>(whole));
            return Variant(whole);
        }
        // Only number-shaped words are doubles: "inf" and "nan" stay words.
        const bool numeric = std::isdigit(static_cast<unsigned char>(word.front()))
                             || (word.size() > 1 && word.front() == '-'
                                 && std::isdigit(static_cast<unsigned char>(word[1])));
        double real = 0;
        // The shape check keeps words like "inf", "nan" and "-x" as strings even though from_chars
        // would accept the first two.
        if (auto [end, ec] = std::from_chars(first, last, real); numeric && ec == std::errc() && end == last)
            return Variant(real);
        return Variant(std::string(word));
    }

    std::string_view text_;
    std::size_t firstColumn_;
    std::size_t pos_ = 0;
};

// A failed to_chars yields an empty string. Shortest round-trip output prints 2.0 as "2", so ".0"
// is appended and "2.0" reads back as a double; forms with e or n are left alone.
std::string FormatDouble(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // Keep a double recognisable as one when read back.
    if (text.find_first_of(".eEn") == std::string::npos)
        text += ".0";
    return text;
}

std::string FormatArray(const vyk::VariantArray& array)
{
    std::string out;
    // Rows follow the first index and the bounds themselves are not written, so a two-dimensional
    // array prints without its lower bounds.
    if (array.dimCount() == 2) {
        out = "[";
        for (int i = array.lowBound(1); i <= array.highBound(1); ++i) {
            out += i == array.lowBound(1) ? "[" : ", [";
            for (int j = array.lowBound(2); j <= array.highBound(2); ++j)
                out += (j == array.lowBound(2) ? "" : ", ") + FormatVariant(array.at(i, j));
            out += "]";
        }
        return out + "]";
    }
    // A first index of 0 needs no prefix, matching how the parser reads a plain "[".
    if (array.lowBound(1) != 0)
        out = "@" + std::to_string(array.lowBound(1));
    out += "[";
    for (int i = array.lowBound(1); i <= array.highBound(1); ++i)
        out += (i == array.lowBound(1) ? "" : ", ") + FormatVariant(array.at(i));
    return out + "]";
}

}  // namespace

std::vector<Variant> ParseVariants(std::string_view text, std::size_t firstColumn)
{
    return Parser(text, firstColumn).ParseAll();
}

// These are exactly the escapes parseQuoted accepts, so a quoted EscapeText result parses back to
// the same bytes; any other character is copied unchanged.
std::string EscapeText(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        default: out += c;
        }
    }
    return out;
}

std::string FormatVariant(const Variant& value)
{
    switch (value.kind()) {
    case VarKind::Empty: return "empty";
    case VarKind::Null: return "null";
    case VarKind::Boolean: return value.toBool() ? "true" : "false";
    case VarKind::Integer:
    // Integer and Int64 print alike, and the parser picks the kind from the magnitude, so a small
    // Int64 reads back as Integer.
    case VarKind::Int64: return std::to_string(value.toInt64());
    case VarKind::Double: return FormatDouble(value.toDouble());
    case VarKind::Date: return "date(" + FormatDouble(value.toDate().days) + ")";
    case VarKind::String: return "\"" + EscapeText(value.asString()) + "\"";
    // Bytes print like a string and therefore read back as a String value.
    case VarKind::Bytes: return "\"" + EscapeText(value.asBytes().bytes) + "\"";
    case VarKind::Dispatch: {
        const auto object = value.toDispatch();
        // A null dispatch prints as "dispatch()".
        return "dispatch(" + (object ? object->className() : std::string()) + ")";
    }
    case VarKind::Array: return FormatArray(value.array());
    }
    // Reached only for a kind the switch does not list; the text is then empty.
    return {};
}

}  // namespace vyhost
