#pragma once
// The tagged value passed between host, plug-in and application server: the stand-in for the
// OLE Variant and SafeArray of the original platform.

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vyk {

class Dispatch;
using DispatchPtr = std::shared_ptr<Dispatch>;

// Kinds of value. Numbers in comments are the OLE type codes that callers test for
// (see VarTypeCode): text is wide (8), legacy-code-page bytes are ANSI (256).
enum class VarKind {
    Empty,     // 0, Unassigned
    Null,      // 1
    Integer,   // 3, 32-bit
    Double,    // 5
    Date,      // 7, days since 1899-12-30, time as fraction
    String,    // 8, UTF-8 text
    Dispatch,  // 9, an automation object
    Boolean,   // 11
    Int64,     // 20
    Bytes,     // 256, text still in a legacy code page
    Array,     // 0x2000 | 12
};

// A date as the platform counts it: whole days since 1899-12-30, the time of day as fraction.
struct DateTime {
    double days = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// Text still in a legacy code page (GB2312, BIG5, CP437): raw bytes, no encoding assumed.
struct ByteString {
    std::string bytes;
    friend bool operator==(const ByteString&, const ByteString&) = default;
};

// Raised when a value cannot be converted to the kind asked for, or an array index is out of
// its bounds. Callers guard conversions exactly where a bad value may arrive.
class VariantError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class VariantArray;

class Variant {
public:
    Variant() noexcept;
    Variant(bool v) noexcept;
    Variant(int v) noexcept;
    Variant(std::int64_t v) noexcept;
    Variant(long long v) noexcept;
    Variant(double v) noexcept;
    Variant(DateTime v) noexcept;
    Variant(const char* v);
    Variant(std::string v) noexcept;
    Variant(std::string_view v);
    Variant(ByteString v) noexcept;
    Variant(DispatchPtr v) noexcept;
    Variant(VariantArray v);
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    static Variant null();

    VarKind kind() const noexcept { return kind_; }
    bool isEmpty() const noexcept { return kind_ == VarKind::Empty; }
    bool isNull() const noexcept { return kind_ == VarKind::Null; }
    bool isArray() const noexcept { return kind_ == VarKind::Array; }
    bool isText() const noexcept { return kind_ == VarKind::String || kind_ == VarKind::Bytes; }
    bool isNumeric() const noexcept;

    // Conversions raise VariantError when the value does not convert. Empty converts to the
    // kind's zero ("" for text); Null converts to "" as text and raises for every other kind.
    std::string toString() const;
    std::int32_t toInt() const;
    std::int64_t toInt64() const;
    double toDouble() const;
    bool toBool() const;
    DateTime toDate() const;
    DispatchPtr toDispatch() const;

    // The stored value without conversion; raise VariantError for another kind.
    const std::string& asString() const;
    const ByteString& asBytes() const;

    // Array access; raise VariantError when this is no array or the index is out of bounds.
    VariantArray& array();
    const VariantArray& array() const;
    Variant& operator[](int i);
    const Variant& operator[](int i) const;
    Variant& at(int i, int j);
    const Variant& at(int i, int j) const;

    // Readable form for logs and test failures: Empty, Null, 12, 1.5, true, "text",
    // bytes"..", Date(2024-01-05), Dispatch(Class), [a, b] and [1..2: ...] for other bounds,
    // [[..], [..]] for two dimensions.
    std::string debugString() const;

    // Numeric kinds compare by value; every other kind only equals the same kind and value.
    friend bool operator==(const Variant& a, const Variant& b);

private:
    void destroy() noexcept;
    void copyFrom(const Variant& other);
    void moveFrom(Variant&& other) noexcept;

    VarKind kind_;
    union {
        bool b_;
        std::int32_t i_;
        std::int64_t l_;
        double d_;
        DateTime date_;
        std::string s_;
        ByteString bytes_;
        DispatchPtr disp_;
        VariantArray* arr_;
    };
};

// An array of one or two dimensions with its own lower and upper bound per dimension.
class VariantArray {
public:
    struct Bound {
        int low = 0;
        int high = -1;
        int count() const { return high - low + 1; }
        friend bool operator==(const Bound&, const Bound&) = default;
    };

    VariantArray() = default;
    explicit VariantArray(std::vector<Bound> bounds);

    int dimCount() const { return static_cast<int>(bounds_.size()); }
    int lowBound(int dim = 1) const;
    int highBound(int dim = 1) const;
    int count(int dim = 1) const;
    const std::vector<Bound>& bounds() const { return bounds_; }

    Variant& at(int i);
    const Variant& at(int i) const;
    Variant& at(int i, int j);
    const Variant& at(int i, int j) const;

    // Changes the high bound of the last dimension, keeping the elements that still fit.
    void redim(int high);

    // Elements in storage order: the last index runs fastest.
    std::vector<Variant>& elements() { return items_; }
    const std::vector<Variant>& elements() const { return items_; }

    friend bool operator==(const VariantArray&, const VariantArray&) = default;

private:
    std::size_t offset(int i) const;
    std::size_t offset(int i, int j) const;

    std::vector<Bound> bounds_;
    std::vector<Variant> items_;
};

// The platform's array and variant helpers under their familiar names.
Variant VarArrayCreate(std::initializer_list<int> bounds);  // {lo, hi} or {lo1, hi1, lo2, hi2}
Variant VarArrayOf(std::initializer_list<Variant> items);   // one dimension, from 0
Variant VarArrayOf(std::vector<Variant> items);
bool VarIsArray(const Variant& v);
bool VarIsEmpty(const Variant& v);
bool VarIsNull(const Variant& v);
int VarArrayDimCount(const Variant& v);
int VarArrayLowBound(const Variant& v, int dim);
int VarArrayHighBound(const Variant& v, int dim);
int VarTypeCode(const Variant& v);  // the OLE type code of the kind (see VarKind)
std::string VarToStr(const Variant& v);  // text of a scalar, "" for Empty and Null

const char* kindName(VarKind kind);
std::ostream& operator<<(std::ostream& os, const Variant& v);
// Lets GoogleTest print values in failure messages.
void PrintTo(const Variant& v, std::ostream* os);

}  // namespace vyk
