/*
 * Variant holds one value in a union tagged by kind_. The owning members (string, byte string,
 * shared pointer, heap array pointer) are built with placement new in copyFrom and moveFrom and
 * torn down by destroy, which always leaves the value Empty; so every assignment runs destroy,
 * then moveFrom. Conversions switch on the kind, parse text through the helpers in the unnamed
 * namespace and end in conversionError, which throws VariantError. VariantArray keeps one or two
 * dimensions in a flat vector, last index fastest, with its own bounds per dimension; the Var*
 * functions wrap both classes.
 */
#include "Variant.h"

#include "Dispatch.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <sstream>

namespace vyk {

namespace {

std::string_view trimmed(std::string_view s)
{
    // Only space, tab, CR and LF are stripped, so "  12\r\n" parses as 12.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

[[noreturn]] void conversionError(VarKind from, const char* to)
{
    // Has no return, so every conversion that falls out of its switch throws. The kind comes from
    // kindName, so Bytes is reported as AnsiString.
    throw VariantError(std::string("Could not convert variant of type (") + kindName(from)
                       + ") into type (" + to + ")");
}

bool parseInt64(std::string_view text, std::int64_t& out)
{
    text = trimmed(text);
    // from_chars does not take a leading '+', so it is dropped here. Blanks after the sign are
    // still rejected, because from_chars does not skip them.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be consumed, so "12abc" and "" fail; values beyond the int64 range fail
    // through ec.
    return ec == std::errc() && p == end && !text.empty();
}

bool parseDouble(std::string_view text, double& out)
{
    text = trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    const auto* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out, std::chars_format::general);
    // isfinite turns away "inf" and "nan", which the general format would otherwise accept;
    // "1e400" fails through ec.
    return ec == std::errc() && p == end && !text.empty() && std::isfinite(out);
}

bool equalsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto la = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i])));
        const auto lb = static_cast<char>(std::tolower(static_cast<unsigned char>(b[i])));
        if (la != lb)
            return false;
    }
    return true;
}

std::string formatDouble(double v)
{
    char buf[40];
    // %.15g keeps up to 15 significant digits and drops trailing zeros: 0.1 prints "0.1", 2.0
    // prints "2", 1e20 prints "1e+20".
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

constexpr std::chrono::sys_days kEpoch =
    std::chrono::sys_days(std::chrono::year(1899) / std::chrono::December / 30);

// The calendar a date may lie in: 0100/01/01 up to the end of 9999/12/31, as the platform's
// dates allow; beyond it (or for NaN) the day count does not fit the calendar arithmetic.
constexpr double kFirstDay = -657434, kEndDay = 2958466;

// Half-open range, so every fraction of the last day is inside and the day after it is not.
bool inCalendar(double days) { return days >= kFirstDay && days < kEndDay; }

std::string formatDate(DateTime d)
{
    using namespace std::chrono;
    if (!inCalendar(d.days))
        throw VariantError("Date " + formatDouble(d.days) + " lies outside the years 100 to 9999");
    // floor rather than truncation keeps negative values right. For example, -0.25 gives whole -1,
    // which is 1899/12/29, and a fraction of 0.75, which is 18:00:00.
    const double whole = std::floor(d.days);
    const year_month_day ymd(kEpoch + days(static_cast<long>(whole)));
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d/%02u/%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    std::string out = buf;
    // The time is rounded to the nearest second. Exact midnight prints the date alone, and so does
    // a fraction within half a second of the next midnight, because it rounds to 86400.
    const long secs = std::lround((d.days - whole) * 86400.0);
    if (secs > 0 && secs < 86400) {
        std::snprintf(buf, sizeof buf, " %02ld:%02ld:%02ld", secs / 3600, secs / 60 % 60, secs % 60);
        out += buf;
    }
    return out;
}

// Reads "yyyy/mm/dd", "yyyy-mm-dd" or either with " hh:mm[:ss]".
bool parseDate(std::string_view text, DateTime& out)
{
    using namespace std::chrono;
    text = trimmed(text);
    int y = 0;
    unsigned m = 0, d = 0, hh = 0, mm = 0, ss = 0;
    char s1 = 0, s2 = 0;
    std::string buf(text);
    char tail[2] = {};
    // n counts the fields filled: 5 for a bare date, 7 with hh:mm, 8 with seconds. n of 6 (an hour
    // with no minutes) and 9 (text after the seconds) are rejected.
    const int n = std::sscanf(buf.c_str(), "%4d%c%2u%c%2u %2u:%2u:%2u%1s", &y, &s1, &m, &s2, &d, &hh,
                              &mm, &ss, tail);
    // Both separators must be the same, so "2024/01-05" fails.
    if (n < 5 || n == 6 || n == 9 || s1 != s2 || (s1 != '/' && s1 != '-'))
        return false;
    const year_month_day ymd{year(y), month(m), day(d)};
    // ok() rejects impossible days such as 2023/02/29. As an example, "1900/01/01 12:00" is 2 days
    // after the epoch plus 0.5, giving 2.5.
    if (!ymd.ok() || hh > 23 || mm > 59 || ss > 59)
        return false;
    out.days = static_cast<double>((sys_days(ymd) - kEpoch).count())
               + (hh * 3600.0 + mm * 60.0 + ss) / 86400.0;
    return true;
}


}  // namespace

const char* kindName(VarKind kind)
{
    switch (kind) {
    case VarKind::Empty: return "Empty";
    case VarKind::Null: return "Null";
    case VarKind::Integer: return "Integer";
    case VarKind::Double: return "Double";
    case VarKind::Date: return "Date";
    case VarKind::String: return "String";
    case VarKind::Dispatch: return "Dispatch";
    case VarKind::Boolean: return "Boolean";
    case VarKind::Int64: return "Int64";
    // Bytes carries the name AnsiString, the same name used in the messages of asBytes.
    case VarKind::Bytes: return "AnsiString";
    case VarKind::Array: return "Array";
    }
    return "Unknown";
}

Variant::Variant() noexcept : kind_(VarKind::Empty), l_(0) {}
Variant::Variant(bool v) noexcept : kind_(VarKind::Boolean), b_(v) {}
Variant::Variant(int v) noexcept : kind_(VarKind::Integer), i_(v) {}
Variant::Variant(std::int64_t v) noexcept : kind_(VarKind::Int64), l_(v) {}
Variant::Variant(long long v) noexcept : kind_(VarKind::Int64), l_(static_cast<std::int64_t>(v)) {}
Variant::Variant(double v) noexcept : kind_(VarKind::Double), d_(v) {}
Variant::Variant(DateTime v) noexcept : kind_(VarKind::Date), date_(v) {}
Variant::Variant(const char* v) : kind_(VarKind::String), s_(v ? v : "") {}
Variant::Variant(std::string v) noexcept : kind_(VarKind::String), s_(std::move(v)) {}
Variant::Variant(std::string_view v) : kind_(VarKind::String), s_(v) {}
Variant::Variant(ByteString v) noexcept : kind_(VarKind::Bytes), bytes_(std::move(v)) {}
Variant::Variant(DispatchPtr v) noexcept : kind_(VarKind::Dispatch), disp_(std::move(v)) {}
Variant::Variant(VariantArray v) : kind_(VarKind::Array), arr_(new VariantArray(std::move(v))) {}

// Starting as Empty gives copyFrom raw storage to build into with placement new.
Variant::Variant(const Variant& other) : kind_(VarKind::Empty), l_(0) { copyFrom(other); }
Variant::Variant(Variant&& other) noexcept : kind_(VarKind::Empty), l_(0) { moveFrom(std::move(other)); }

Variant& Variant::operator=(const Variant& other)
{
    if (this != &other) {
        // The copy is made before destroy, so a copy that throws while allocating leaves this
        // value unchanged.
        Variant copy(other);
        destroy();
        moveFrom(std::move(copy));
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept
{
    if (this != &other) {
        destroy();
        moveFrom(std::move(other));
    }
    return *this;
}

Variant::~Variant() { destroy(); }

Variant Variant::null()
{
    // No constructor makes Null; this is the only way to get one.
    Variant v;
    v.kind_ = VarKind::Null;
    return v;
}

void Variant::destroy() noexcept
{
    // Only the four owning kinds need their destructor run. Resetting to Empty makes a second
    // destroy do nothing.
    switch (kind_) {
    case VarKind::String: s_.~basic_string(); break;
    case VarKind::Bytes: bytes_.~ByteString(); break;
    case VarKind::Dispatch: disp_.~shared_ptr(); break;
    case VarKind::Array: delete arr_; break;
    default: break;
    }
    kind_ = VarKind::Empty;
    l_ = 0;
}

void Variant::copyFrom(const Variant& other)
{
    switch (other.kind_) {
    case VarKind::String: new (&s_) std::string(other.s_); break;
    case VarKind::Bytes: new (&bytes_) ByteString(other.bytes_); break;
    case VarKind::Dispatch: new (&disp_) DispatchPtr(other.disp_); break;
    // Arrays are deep-copied, so each Variant owns its VariantArray.
    case VarKind::Array: arr_ = new VariantArray(*other.arr_); break;
    case VarKind::Boolean: b_ = other.b_; break;
    case VarKind::Integer: i_ = other.i_; break;
    case VarKind::Int64: l_ = other.l_; break;
    case VarKind::Double: d_ = other.d_; break;
    case VarKind::Date: date_ = other.date_; break;
    case VarKind::Empty:
    case VarKind::Null: l_ = 0; break;
    }
    kind_ = other.kind_;
}

void Variant::moveFrom(Variant&& other) noexcept
{
    switch (other.kind_) {
    case VarKind::String: new (&s_) std::string(std::move(other.s_)); break;
    case VarKind::Bytes: new (&bytes_) ByteString(std::move(other.bytes_)); break;
    case VarKind::Dispatch: new (&disp_) DispatchPtr(std::move(other.disp_)); break;
    case VarKind::Array:
        // The pointer changes hands and the source is set to Empty directly; calling destroy on it
        // would delete the array now owned here.
        arr_ = other.arr_;
        other.arr_ = nullptr;
        other.kind_ = VarKind::Empty;
        kind_ = VarKind::Array;
        return;
    case VarKind::Boolean: b_ = other.b_; break;
    case VarKind::Integer: i_ = other.i_; break;
    case VarKind::Int64: l_ = other.l_; break;
    case VarKind::Double: d_ = other.d_; break;
    case VarKind::Date: date_ = other.date_; break;
    case VarKind::Empty:
    case VarKind::Null: l_ = 0; break;
    }
    kind_ = other.kind_;
    // Leaves the source Empty once its contents have been moved out.
    other.destroy();
}

bool Variant::isNumeric() const noexcept
{
    return kind_ == VarKind::Integer || kind_ == VarKind::Int64 || kind_ == VarKind::Double;
}

std::string Variant::toString() const
{
    switch (kind_) {
    case VarKind::Empty:
    case VarKind::Null: return {};
    // Writes "True" and "False", which toBool reads back without regard to case.
    case VarKind::Boolean: return b_ ? "True" : "False";
    case VarKind::Integer: return std::to_string(i_);
    case VarKind::Int64: return std::to_string(l_);
    case VarKind::Double: return formatDouble(d_);
    // formatDate throws for a day count outside the calendar.
    case VarKind::Date: return formatDate(date_);
    case VarKind::String: return s_;
    // The legacy bytes come back as they are, not decoded.
    case VarKind::Bytes: return bytes_.bytes;
    case VarKind::Dispatch:
    case VarKind::Array: break;
    }
    // Only Dispatch and Array reach here; Null gives "" above.
    conversionError(kind_, "String");
}

std::int64_t Variant::toInt64() const
{
    switch (kind_) {
    case VarKind::Empty: return 0;
    // True counts as -1, as the platform's booleans do.
    case VarKind::Boolean: return b_ ? -1 : 0;
    case VarKind::Integer: return i_;
    case VarKind::Int64: return l_;
    case VarKind::Double:
    case VarKind::Date: {
        const double d = kind_ == VarKind::Double ? d_ : date_.days;
        // Rounds half to even, as the platform's integer conversion does.
        const double r = std::nearbyint(d);
        // 9.2233720368547758e18 is 2^63. The upper end is excluded because 2^63 does not fit in
        // int64; NaN and infinity fail isfinite.
        if (!std::isfinite(r) || r < -9.2233720368547758e18 || r >= 9.2233720368547758e18)
            break;
        return static_cast<std::int64_t>(r);
    }
    case VarKind::String:
    case VarKind::Bytes: {
        const std::string& text = kind_ == VarKind::String ? s_ : bytes_.bytes;
        std::int64_t v = 0;
        // Trying the integer parse first keeps full 64-bit precision for long digit strings. Only
        // text such as "12.7" or "1e3" takes the double path, giving 13 and 1000.
        if (parseInt64(text, v))
            return v;
        double d = 0;
        // Staying below 9.2e18 keeps the rounded cast in range. Null, Dispatch and Array fall to
        // default and raise.
        if (parseDouble(text, d) && std::fabs(d) < 9.2e18)
            return static_cast<std::int64_t>(std::nearbyint(d));
        break;
    }
    default: break;
    }
    conversionError(kind_, "Int64");
}

std::int32_t Variant::toInt() const
{
    try {
        // A failed toInt64 and a value outside 32 bits are both reported as a failed Integer
        // conversion; 3000000000 raises.
        const std::int64_t v = toInt64();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            return static_cast<std::int32_t>(v);
    } catch (const VariantError&) {
    }
    conversionError(kind_, "Integer");
}

double Variant::toDouble() const
{
    switch (kind_) {
    case VarKind::Empty: return 0;
    case VarKind::Boolean: return b_ ? -1 : 0;
    case VarKind::Integer: return i_;
    case VarKind::Int64: return static_cast<double>(l_);
    case VarKind::Double: return d_;
    // A date gives its raw day count, so noon on the epoch day is 0.5.
    case VarKind::Date: return date_.days;
    case VarKind::String:
    case VarKind::Bytes: {
        double d = 0;
        // Text in exponent form is accepted, so "1e3" gives 1000.0.
        if (parseDouble(kind_ == VarKind::String ? s_ : bytes_.bytes, d))
            return d;
        break;
    }
    default: break;
    }
    conversionError(kind_, "Double");
}

bool Variant::toBool() const
{
    switch (kind_) {
    case VarKind::Empty: return false;
    case VarKind::Boolean: return b_;
    case VarKind::Integer: return i_ != 0;
    case VarKind::Int64: return l_ != 0;
    case VarKind::Double: return d_ != 0;
    case VarKind::String:
    case VarKind::Bytes: {
        const std::string& text = kind_ == VarKind::String ? s_ : bytes_.bytes;
        // Text is trimmed before the word check: "TRUE" and " false " convert, "0.0" is false,
        // "yes" raises. Null, Date, Dispatch and Array raise.
        const auto t = trimmed(text);
        if (equalsNoCase(t, "true"))
            return true;
        if (equalsNoCase(t, "false"))
            return false;
        double d = 0;
        if (parseDouble(t, d))
            return d != 0;
        break;
    }
    default: break;
    }
    conversionError(kind_, "Boolean");
}

DateTime Variant::toDate() const
{
    switch (kind_) {
    // Empty becomes day 0, which is 1899/12/30.
    case VarKind::Empty: return {};
    case VarKind::Date: return date_;
    case VarKind::Integer:
    case VarKind::Int64:
    case VarKind::Double: {
        // Numbers become dates only inside the calendar range, so 3e6 raises instead of giving a
        // date formatDate cannot print.
        if (!inCalendar(toDouble()))
            break;
        return DateTime{toDouble()};
    }
    case VarKind::String:
    case VarKind::Bytes: {
        DateTime d;
        // Empty text fails parseDate and raises, unlike the Empty kind above.
        if (parseDate(kind_ == VarKind::String ? s_ : bytes_.bytes, d))
            return d;
        break;
    }
    default: break;
    }
    conversionError(kind_, "Date");
}

DispatchPtr Variant::toDispatch() const
{
    // Returns another shared owner of the same object. Empty gives a null pointer; every other
    // kind raises.
    if (kind_ == VarKind::Dispatch)
        return disp_;
    if (kind_ == VarKind::Empty)
        return nullptr;
    conversionError(kind_, "Dispatch");
}

const std::string& Variant::asString() const
{
    if (kind_ != VarKind::String)
        conversionError(kind_, "String");
    return s_;
}

const ByteString& Variant::asBytes() const
{
    if (kind_ != VarKind::Bytes)
        conversionError(kind_, "AnsiString");
    return bytes_;
}

VariantArray& Variant::array()
{
    if (kind_ != VarKind::Array)
        throw VariantError("Variant is not an array");
    return *arr_;
}

const VariantArray& Variant::array() const
{
    if (kind_ != VarKind::Array)
        throw VariantError("Variant is not an array");
    return *arr_;
}

// array() raises for a non-array. VariantArray::offset raises for an index outside the bounds or a
// dimension count that does not match.
Variant& Variant::operator[](int i) { return array().at(i); }
const Variant& Variant::operator[](int i) const { return array().at(i); }
Variant& Variant::at(int i, int j) { return array().at(i, j); }
const Variant& Variant::at(int i, int j) const { return array().at(i, j); }

std::string Variant::debugString() const
{
    switch (kind_) {
    case VarKind::Empty: return "Empty";
    case VarKind::Null: return "Null";
    case VarKind::Boolean: return b_ ? "true" : "false";
    case VarKind::Integer: return std::to_string(i_);
    case VarKind::Int64: return std::to_string(l_) + "L";
    case VarKind::Double: {
        std::string s = formatDouble(d_);
        // Adds ".0" to integral doubles so 2.0 shows as "2.0", not as an integer. The 'e' and 'n'
        // cover exponent forms, inf and nan.
        if (s.find_first_of(".en") == std::string::npos)
            s += ".0";
        return s;
    }
    // Dates outside the calendar show their raw day count instead of throwing.
    case VarKind::Date: return "Date(" + (inCalendar(date_.days) ? formatDate(date_) : formatDouble(date_.days)) + ")";
    case VarKind::String: return "\"" + s_ + "\"";
    case VarKind::Bytes: {
        std::string out = "bytes\"";
        for (unsigned char c : bytes_.bytes) {
            // Printable ASCII other than quote and backslash is kept; every other byte is shown in
            // hex, so byte 0xD6 appears as \xd6.
            if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
                out += static_cast<char>(c);
            } else {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02x", c);
                out += buf;
            }
        }
        return out + "\"";
    }
    case VarKind::Dispatch: return "Dispatch(" + (disp_ ? disp_->className() : std::string("nil")) + ")";
    case VarKind::Array: {
        const VariantArray& a = *arr_;
        auto boundsPrefix = [](const VariantArray::Bound& b) {
            // Bounds are shown only when the low bound is not 0: an array bounded 1..3 prints as
            // "[1..3: a, b, c]".
            return b.low == 0 ? std::string() : std::to_string(b.low) + ".." + std::to_string(b.high) + ": ";
        };
        std::string out = "[";
        out += boundsPrefix(a.bounds()[0]);
        // Appending piece by piece keeps GCC 12's -Wrestrict false positive on
        // `const char* + std::string` out of optimised builds.
        auto appendItem = [&out](bool first, const Variant& item) {
            if (!first)
                out += ", ";
            out += item.debugString();
        };
        if (a.dimCount() == 1) {
            for (int i = a.lowBound(1); i <= a.highBound(1); ++i)
                appendItem(i == a.lowBound(1), a.at(i));
        } else {
            for (int i = a.lowBound(1); i <= a.highBound(1); ++i) {
                // Each row gets its own brackets and the second dimension's bounds prefix.
                out += i == a.lowBound(1) ? "[" : ", [";
                out += boundsPrefix(a.bounds()[1]);
                for (int j = a.lowBound(2); j <= a.highBound(2); ++j)
                    appendItem(j == a.lowBound(2), a.at(i, j));
                out += "]";
            }
        }
        return out + "]";
    }
    }
    return "?";
}

bool operator==(const Variant& a, const Variant& b)
{
    // Without a Double on either side, both values compare as int64, so Integer 5 equals Int64 5
    // exactly. With a Double, both are compared as double, so Integer 1 equals 1.0. Boolean is not
    // numeric, so true does not equal -1.
    if (a.isNumeric() && b.isNumeric()) {
        if (a.kind_ != VarKind::Double && b.kind_ != VarKind::Double)
            return a.toInt64() == b.toInt64();
        return a.toDouble() == b.toDouble();
    }
    if (a.kind_ != b.kind_)
        return false;
    switch (a.kind_) {
    case VarKind::Empty:
    case VarKind::Null: return true;
    case VarKind::Boolean: return a.b_ == b.b_;
    // Dates must match to the exact fraction of a day.
    case VarKind::Date: return a.date_ == b.date_;
    case VarKind::String: return a.s_ == b.s_;
    case VarKind::Bytes: return a.bytes_ == b.bytes_;
    // Dispatch values compare by pointer identity, not by object contents.
    case VarKind::Dispatch: return a.disp_ == b.disp_;
    // Arrays are equal when the bounds and every element match, with elements compared recursively
    // through this operator.
    case VarKind::Array: return *a.arr_ == *b.arr_;
    default: return false;
    }
}

VariantArray::VariantArray(std::vector<Bound> bounds) : bounds_(std::move(bounds))
{
    // Only one or two dimensions are allowed. A bound with high equal to low - 1 is an empty
    // dimension; anything lower raises. The size is the product of the counts: {1,3},{0,1} gives 6
    // items.
    if (bounds_.empty() || bounds_.size() > 2)
        throw VariantError("Variant array must have one or two dimensions");
    std::size_t n = 1;
    for (const Bound& b : bounds_) {
        if (b.count() < 0)
            throw VariantError("Variant array bounds are invalid");
        n *= static_cast<std::size_t>(b.count());
    }
    items_.resize(n);
}

int VariantArray::lowBound(int dim) const
{
    if (dim < 1 || dim > dimCount())
        throw VariantError("Variant array dimension out of range");
    return bounds_[static_cast<std::size_t>(dim - 1)].low;
}

int VariantArray::highBound(int dim) const
{
    if (dim < 1 || dim > dimCount())
        throw VariantError("Variant array dimension out of range");
    return bounds_[static_cast<std::size_t>(dim - 1)].high;
}

int VariantArray::count(int dim) const { return highBound(dim) - lowBound(dim) + 1; }

std::size_t VariantArray::offset(int i) const
{
    if (dimCount() != 1 || i < bounds_[0].low || i > bounds_[0].high)
        throw VariantError("Variant or safe array index out of bounds");
    // Offset from the low bound: with bounds 1..3, index 2 is item 1.
    return static_cast<std::size_t>(i - bounds_[0].low);
}

std::size_t VariantArray::offset(int i, int j) const
{
    if (dimCount() != 2 || i < bounds_[0].low || i > bounds_[0].high || j < bounds_[1].low
        || j > bounds_[1].high)
        throw VariantError("Variant or safe array index out of bounds");
    // Last index fastest: with bounds 1..3 and 0..1, (2,1) is item 1*2+1 = 3.
    return static_cast<std::size_t>(i - bounds_[0].low) * static_cast<std::size_t>(bounds_[1].count())
           + static_cast<std::size_t>(j - bounds_[1].low);
}

Variant& VariantArray::at(int i) { return items_[offset(i)]; }
const Variant& VariantArray::at(int i) const { return items_[offset(i)]; }
Variant& VariantArray::at(int i, int j) { return items_[offset(i, j)]; }
const Variant& VariantArray::at(int i, int j) const { return items_[offset(i, j)]; }

void VariantArray::redim(int high)
{
    if (bounds_.empty())
        throw VariantError("Variant is not an array");
    Bound& last = bounds_.back();
    // high may be low - 1 to empty the dimension; anything lower raises.
    if (high < last.low - 1)
        throw VariantError("Variant array bounds are invalid");
    if (dimCount() == 1) {
        last.high = high;
        items_.resize(static_cast<std::size_t>(last.count()));
        return;
    }
    // Two dimensions: rows keep their elements, each row cut or padded.
    const Bound old = last;
    // The storage is rebuilt with the new row width, and the first keep elements of each row are
    // moved into it. For example, two rows narrowing from 0..2 to 0..1 give keep 2, and element
    // (r,c) moves from r*3+c to r*2+c.
    std::vector<Variant> items(static_cast<std::size_t>(bounds_[0].count() * (high - old.low + 1)));
    const int keep = std::min(old.count(), high - old.low + 1);
    for (int r = 0; r < bounds_[0].count(); ++r)
        for (int c = 0; c < keep; ++c)
            items[static_cast<std::size_t>(r * (high - old.low + 1) + c)] =
                std::move(items_[static_cast<std::size_t>(r * old.count() + c)]);
    last.high = high;
    items_ = std::move(items);
}

Variant VarArrayCreate(std::initializer_list<int> bounds)
{
    const std::vector<int> b(bounds);
    // The values are {low, high} pairs: {0,4} gives five Empty elements.
    if (b.size() == 2)
        return Variant(VariantArray({{b[0], b[1]}}));
    if (b.size() == 4)
        return Variant(VariantArray({{b[0], b[1]}, {b[2], b[3]}}));
    throw VariantError("VarArrayCreate takes one or two pairs of bounds");
}

Variant VarArrayOf(std::vector<Variant> items)
{
    // An empty list gives bounds 0..-1, which is an Array with no elements.
    VariantArray a({{0, static_cast<int>(items.size()) - 1}});
    // The vector replaced has the same size as the bound's count, so the bounds and elements stay
    // consistent.
    a.elements() = std::move(items);
    return Variant(std::move(a));
}

Variant VarArrayOf(std::initializer_list<Variant> items) { return VarArrayOf(std::vector<Variant>(items)); }

bool VarIsArray(const Variant& v) { return v.isArray(); }
bool VarIsEmpty(const Variant& v) { return v.isEmpty(); }
bool VarIsNull(const Variant& v) { return v.isNull(); }

// A non-array reports 0 dimensions here, while the two bound helpers below raise for it.
int VarArrayDimCount(const Variant& v) { return v.isArray() ? v.array().dimCount() : 0; }
int VarArrayLowBound(const Variant& v, int dim) { return v.array().lowBound(dim); }
int VarArrayHighBound(const Variant& v, int dim) { return v.array().highBound(dim); }

int VarTypeCode(const Variant& v)
{
    switch (v.kind()) {
    case VarKind::Empty: return 0;
    case VarKind::Null: return 1;
    case VarKind::Integer: return 3;
    case VarKind::Double: return 5;
    case VarKind::Date: return 7;
    case VarKind::String: return 8;
    case VarKind::Dispatch: return 9;
    case VarKind::Boolean: return 11;
    case VarKind::Int64: return 20;
    case VarKind::Bytes: return 256;
    // The array flag 0x2000 combined with 12, the element code for variants.
    case VarKind::Array: return 0x2000 | 12;
    }
    return 0;
}

std::string VarToStr(const Variant& v)
{
    // Arrays and Dispatch give "" here instead of raising as toString does.
    return v.isArray() || v.kind() == VarKind::Dispatch ? std::string() : v.toString();
}

std::ostream& operator<<(std::ostream& os, const Variant& v) { return os << v.debugString(); }
void PrintTo(const Variant& v, std::ostream* os) { *os << v.debugString(); }

}  // namespace vyk
