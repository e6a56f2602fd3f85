/*
 * Encodes Message values as length-prefixed msgpack frames and decodes frame bodies back into
 * them. encodeFrame packs the message array through packVariant, which recurses into arrays and
 * asks the HandleTable for a handle for each automation object. It then writes the body length
 * into the 4-byte header reserved at the start of the buffer. decodeBody can first count values
 * against a budget with ElementCounter, then unpacks with limits scaled to the frame size and a
 * depth cap. It finally checks each message's field count and types and raises ProtocolError for
 * any fault. Without a handle table, Dispatch values are refused in both directions.
 */
#include "platform/rpc/WireFormat.h"

#include <msgpack.hpp>

#include <bit>
#include <cstring>
#include <limits>

namespace vyk::rpc {

HandleTable::~HandleTable() = default;

namespace {

// Extension type codes on the wire; the decoder refuses any other code, so both ends must agree on
// these values.
enum ExtType : std::int8_t { ExtEmpty = 1, ExtInt64 = 2, ExtDate = 3, ExtDispatch = 4, ExtBounds = 5 };

// Nesting deeper than this is refused: arrays of arrays are a few levels at most.
constexpr std::size_t kMaxDepth = 64;

// msgpack writes straight into the frame string, which starts with room for the header.
struct FrameBuffer {
    // assign both clears the passed buffer and writes the zeroed header placeholder while keeping
    // the buffer's capacity for reuse; encodeFrame overwrites those four bytes last.
    explicit FrameBuffer(std::string buffer) : bytes(std::move(buffer)) { bytes.assign(kFrameHeaderBytes, '\0'); }
    void write(const char* data, std::size_t size) { bytes.append(data, size); }
    std::string bytes;
};
using Packer = msgpack::packer<FrameBuffer>;

// Writes the most significant byte first, so 0x0102 becomes 00 00 00 00 00 00 01 02.
void putBigEndian64(char* out, std::uint64_t v)
{
    for (int i = 7; i >= 0; --i) {
        out[i] = static_cast<char>(v & 0xffu);
        v >>= 8;
    }
}

// The unsigned char cast keeps bytes above 0x7f from sign-extending into the high bits.
std::uint64_t getBigEndian64(const char* in)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | static_cast<unsigned char>(in[i]);
    return v;
}

void putBigEndian32(char* out, std::uint32_t v)
{
    for (int i = 3; i >= 0; --i) {
        out[i] = static_cast<char>(v & 0xffu);
        v >>= 8;
    }
}

// Big-endian read: bytes 00 00 01 02 give 258.
std::uint32_t getBigEndian32(const char* in)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = (v << 8) | static_cast<unsigned char>(in[i]);
    return v;
}

// Writes header then body; an extension of size 0, as used for Empty, has no body bytes.
void packExt(Packer& pk, ExtType type, const char* data, std::uint32_t size)
{
    pk.pack_ext(size, type);
    pk.pack_ext_body(data, size);
}

void packVariant(Packer& pk, const Variant& v, HandleTable* handles);

// Example: a 2 by 3 array with bounds 0..1 and 0..2 becomes a msgpack array of 7, a 16-byte bounds
// extension followed by the 6 elements in the order elements() holds them.
void packArray(Packer& pk, const VariantArray& a, HandleTable* handles)
{
    const auto& items = a.elements();
    pk.pack_array(static_cast<std::uint32_t>(items.size() + 1));
    std::string bounds(a.bounds().size() * 8, '\0');
    for (std::size_t i = 0; i < a.bounds().size(); ++i) {
        // Negative bounds travel as their two's-complement bits and come back through the int32
        // cast in unpackArray.
        putBigEndian32(bounds.data() + i * 8, static_cast<std::uint32_t>(a.bounds()[i].low));
        putBigEndian32(bounds.data() + i * 8 + 4, static_cast<std::uint32_t>(a.bounds()[i].high));
    }
    packExt(pk, ExtBounds, bounds.data(), static_cast<std::uint32_t>(bounds.size()));
    for (const Variant& item : items)
        packVariant(pk, item, handles);
}

void packDispatch(Packer& pk, const DispatchPtr& object, HandleTable* handles)
{
    // A null object is sent as Empty, so the receiver gets an Empty value rather than a null
    // Dispatch.
    if (!object) {
        packExt(pk, ExtEmpty, nullptr, 0);
        return;
    }
    if (!handles)
        throw DispatchError("Automation objects cannot be sent on this channel");
    const std::string name = object->className();
    // The body is the 8-byte handle followed by the class name bytes with no terminator; the
    // decoder takes everything after byte 8 as the name.
    std::string body(8 + name.size(), '\0');
    putBigEndian64(body.data(), handles->handleOf(object));
    std::memcpy(body.data() + 8, name.data(), name.size());
    packExt(pk, ExtDispatch, body.data(), static_cast<std::uint32_t>(body.size()));
}

void packVariant(Packer& pk, const Variant& v, HandleTable* handles)
{
    char raw[8];
    switch (v.kind()) {
    case VarKind::Empty:
        packExt(pk, ExtEmpty, nullptr, 0);
        return;
    case VarKind::Null:
        pk.pack_nil();
        return;
    case VarKind::Boolean:
        v.toBool() ? pk.pack_true() : pk.pack_false();
        return;
    case VarKind::Integer:
        // msgpack may pick a shorter encoding for small values, and the decoder reads any of them
        // back as Integer.
        pk.pack_int32(v.toInt());
        return;
    case VarKind::Int64:
        // Int64 goes through its own extension even when small, so the decoder can tell it from
        // Integer and the kind survives the round trip.
        putBigEndian64(raw, static_cast<std::uint64_t>(v.toInt64()));
        packExt(pk, ExtInt64, raw, 8);
        return;
    case VarKind::Double:
        pk.pack_double(v.toDouble());
        return;
    case VarKind::Date:
        // The date's double is sent bit for bit, so the decoded value has exactly the same bits.
        putBigEndian64(raw, std::bit_cast<std::uint64_t>(v.toDate().days));
        packExt(pk, ExtDate, raw, 8);
        return;
    case VarKind::String: {
        const std::string& s = v.asString();
        pk.pack_str(static_cast<std::uint32_t>(s.size()));
        pk.pack_str_body(s.data(), static_cast<std::uint32_t>(s.size()));
        return;
    }
    case VarKind::Bytes: {
        const std::string& s = v.asBytes().bytes;
        pk.pack_bin(static_cast<std::uint32_t>(s.size()));
        pk.pack_bin_body(s.data(), static_cast<std::uint32_t>(s.size()));
        return;
    }
    case VarKind::Dispatch:
        packDispatch(pk, v.toDispatch(), handles);
        return;
    case VarKind::Array:
        packArray(pk, v.array(), handles);
        return;
    }
    // Reached only for a kind outside the cases above.
    throw DispatchError("Variant kind cannot be sent");
}

void packArgs(Packer& pk, const std::vector<Variant>& args, HandleTable* handles)
{
    // The argument count comes first, then each value; asArgs reads the same shape back.
    pk.pack_array(static_cast<std::uint32_t>(args.size()));
    for (const Variant& a : args)
        packVariant(pk, a, handles);
}

// ---- decoding

[[noreturn]] void malformed(const std::string& what) { throw ProtocolError("Malformed message: " + what); }

Variant unpackVariant(const msgpack::object& o, HandleTable* handles);

Variant unpackArray(const msgpack::object_array& a, HandleTable* handles)
{
    // The first element must be the bounds extension even for an empty array, so a plain msgpack
    // array is never a valid value.
    if (a.size == 0 || a.ptr[0].type != msgpack::type::EXT || a.ptr[0].via.ext.type() != ExtBounds)
        malformed("array without bounds");
    const msgpack::object_ext& ext = a.ptr[0].via.ext;
    const std::uint32_t dims = ext.size / 8;
    // Refuses more than two dimensions, and a bounds size that is not whole low/high pairs.
    if (ext.size % 8 != 0 || dims > 2)
        malformed("array bounds");
    std::vector<VariantArray::Bound> bounds;
    // No dimensions means an array with no elements; otherwise count becomes the product of the
    // dimension lengths.
    std::int64_t count = dims == 0 ? 0 : 1;
    for (std::uint32_t i = 0; i < dims; ++i) {
        const auto low = static_cast<std::int32_t>(getBigEndian32(ext.data() + i * 8));
        const auto high = static_cast<std::int32_t>(getBigEndian32(ext.data() + i * 8 + 4));
        // Computed in 64 bits so high - low cannot overflow. Low 1 and high 3 give 3 elements;
        // high one below low gives 0, an empty dimension; anything lower is refused.
        const std::int64_t n = std::int64_t(high) - low + 1;
        if (n < 0 || n > std::numeric_limits<std::int32_t>::max())
            malformed("array bounds");
        bounds.push_back({low, high});
        count *= n;
    }
    // Checked before anything is allocated: the bounds must describe exactly the elements sent.
    if (count != std::int64_t(a.size) - 1)
        malformed("array bounds do not match its elements");
    VariantArray out = dims == 0 ? VariantArray() : VariantArray(std::move(bounds));
    auto& items = out.elements();
    // The count check above keeps i - 1 within the product of the bounds, so each slot filled here
    // is one the bounds describe.
    for (std::uint32_t i = 1; i < a.size; ++i)
        items[i - 1] = unpackVariant(a.ptr[i], handles);
    return Variant(std::move(out));
}

Variant unpackExt(const msgpack::object_ext& ext, HandleTable* handles)
{
    switch (ext.type()) {
    case ExtEmpty:
        return {};
    case ExtInt64:
        if (ext.size != 8)
            malformed("Int64 value");
        return Variant(static_cast<std::int64_t>(getBigEndian64(ext.data())));
    case ExtDate:
        if (ext.size != 8)
            malformed("Date value");
        return Variant(DateTime{std::bit_cast<double>(getBigEndian64(ext.data()))});
    case ExtDispatch: {
        if (ext.size < 8)
            malformed("object handle");
        if (!handles)
            malformed("object handle on a channel without objects");
        // The name is the bytes after the handle and may be empty; the table decides what object
        // the handle and name yield.
        return Variant(handles->objectOf(getBigEndian64(ext.data()), std::string(ext.data() + 8, ext.size - 8)));
    }
    default:
        malformed("unknown value type " + std::to_string(ext.type()));
    }
}

Variant unpackVariant(const msgpack::object& o, HandleTable* handles)
{
    switch (o.type) {
    case msgpack::type::NIL:
        return Variant::null();
    case msgpack::type::BOOLEAN:
        return Variant(o.via.boolean);
    case msgpack::type::POSITIVE_INTEGER:
        // Only values within int32 are accepted as Integer, so 2147483648 sent as a plain integer
        // is refused; larger values must arrive as the Int64 extension.
        if (o.via.u64 <= std::uint64_t(std::numeric_limits<std::int32_t>::max()))
            return Variant(static_cast<int>(o.via.u64));
        malformed("integer out of range");
    case msgpack::type::NEGATIVE_INTEGER:
        if (o.via.i64 >= std::numeric_limits<std::int32_t>::min())
            return Variant(static_cast<int>(o.via.i64));
        malformed("integer out of range");
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64:
        // Both float widths become Double.
        return Variant(o.via.f64);
    case msgpack::type::STR:
        return Variant(std::string(o.via.str.ptr, o.via.str.size));
    case msgpack::type::BIN:
        return Variant(ByteString{std::string(o.via.bin.ptr, o.via.bin.size)});
    case msgpack::type::EXT:
        return unpackExt(o.via.ext, handles);
    case msgpack::type::ARRAY:
        return unpackArray(o.via.array, handles);
    // The encoder never produces maps, so they fall through to the refusal below.
    case msgpack::type::MAP:
        break;
    }
    malformed("unexpected value type");
}

std::uint64_t asUnsigned(const msgpack::object& o, const char* what)
{
    // Negative integers are refused here too, since msgpack marks them NEGATIVE_INTEGER.
    if (o.type != msgpack::type::POSITIVE_INTEGER)
        malformed(what);
    return o.via.u64;
}

std::string asText(const msgpack::object& o, const char* what)
{
    if (o.type != msgpack::type::STR)
        malformed(what);
    return std::string(o.via.str.ptr, o.via.str.size);
}

std::vector<Variant> asArgs(const msgpack::object& o, HandleTable* handles)
{
    if (o.type != msgpack::type::ARRAY)
        malformed("argument list");
    std::vector<Variant> args;
    args.reserve(o.via.array.size);
    for (std::uint32_t i = 0; i < o.via.array.size; ++i)
        args.push_back(unpackVariant(o.via.array.ptr[i], handles));
    return args;
}

void expectFields(const msgpack::object_array& a, std::uint32_t n, const char* what)
{
    if (a.size != n)
        malformed(std::string(what) + " field count");
}

// Counts the values of a body without building them, so that a frame holding more values than
// the budget is refused before its decoding allocates anything: decoded, a one-byte nil costs
// about sixty bytes.
class ElementCounter : public msgpack::null_visitor {
public:
    explicit ElementCounter(std::size_t budget) : budget_(budget) {}
    // Returning false stops the parse once nesting passes kMaxDepth.
    bool start_array(std::uint32_t) { return ++depth_ <= kMaxDepth; }
    bool end_array() { --depth_; return true; }
    bool start_map(std::uint32_t) { return ++depth_ <= kMaxDepth; }
    bool end_map() { --depth_; return true; }
    // Each array item, map key and map value counts as one value, on top of the root.
    bool start_array_item() { return count(); }
    bool start_map_key() { return count(); }
    bool start_map_value() { return count(); }
    bool overBudget() const { return over_; }

private:
    // Too deep stops the count too; the decoder then refuses the nesting.
    bool count()
    {
        // Example: with budget 3, the body [1, 2, 3] counts the root and then three items, and the
        // third item brings the count to 4, which is over.
        over_ = ++elements_ > budget_;
        return !over_;
    }
    std::size_t budget_;
    std::size_t elements_ = 1;  // the root
    std::size_t depth_ = 0;
    bool over_ = false;
};

void checkElementBudget(const char* data, std::size_t size, std::size_t budget)
{
    ElementCounter counter(budget);
    std::size_t offset = 0;
    try {
        // Parsing stops as soon as count returns false, so a large frame is not walked past the
        // budget.
        msgpack::parse(data, size, offset, counter);
    } catch (const std::exception&) {
        // Malformed bytes: the decoder that follows says what is wrong with them.
    }
    if (counter.overBudget())
        throw ProtocolError("Message holds more than " + std::to_string(budget) + " values");
}

// Strings and binaries are referenced in place instead of copied into the zone: the frame
// outlives the decoded object tree.
bool referenceInPlace(msgpack::type::object_type, std::size_t, void*) { return true; }

}  // namespace

std::string encodeFrame(const Message& m, HandleTable* handles, std::string buffer)
{
    FrameBuffer buf(std::move(buffer));
    Packer pk(buf);
    switch (m.type) {
    case MsgType::Hello:
        // Fields are written in the order decodeBody reads them; a change on one side must be
        // matched on the other.
        pk.pack_array(4);
        pk.pack(std::uint8_t(m.type)).pack(m.id).pack(m.version).pack(m.text);
        break;
    case MsgType::Create:
        pk.pack_array(3);
        pk.pack(std::uint8_t(m.type)).pack(m.id).pack(m.text);
        break;
    case MsgType::Invoke:
        pk.pack_array(6);
        // The kind goes as its integer, and decodeBody refuses values above PropertyPut.
        pk.pack(std::uint8_t(m.type)).pack(m.id).pack(m.handle).pack(m.text).pack(int(m.kind));
        packArgs(pk, m.args, handles);
        break;
    case MsgType::Release:
        pk.pack_array(3);
        pk.pack(std::uint8_t(m.type)).pack(m.id).pack(m.handle);
        break;
    case MsgType::Reply:
        pk.pack_array(5);
        pk.pack(std::uint8_t(m.type)).pack(m.id).pack(m.ok);
        packVariant(pk, m.value, handles);
        packArgs(pk, m.args, handles);
        break;
    }
    // The body length leaves out the 4-byte header placeholder written by FrameBuffer.
    const std::size_t body = buf.bytes.size() - kFrameHeaderBytes;
    if (body > std::numeric_limits<std::uint32_t>::max())
        throw DispatchError("Message too large to send");
    // Example: a 10-byte body gives the header 00 00 00 0A.
    putBigEndian32(buf.bytes.data(), static_cast<std::uint32_t>(body));
    return std::move(buf.bytes);
}

std::uint32_t frameBodyLength(const char* header) { return getBigEndian32(header); }

Message decodeBody(const char* data, std::size_t size, HandleTable* handles, std::size_t maxElements)
{
    if (maxElements > 0)
        checkElementBudget(data, size, maxElements);
    // Limits scaled to the frame: every element takes at least one byte, so a count larger than
    // the frame is a lie that must not reach an allocation.
    const auto cap = static_cast<std::size_t>(std::min<std::size_t>(size, 0xffffffffu));
    // Array, map, string, binary and extension sizes are each capped at the frame size, and depth
    // at kMaxDepth.
    const msgpack::unpack_limit limit(cap, cap, cap, cap, cap, kMaxDepth);
    msgpack::object_handle oh;
    try {
        std::size_t offset = 0;
        // Strings in the object tree point into data; they are copied into Variants and the
        // Message before oh goes out of scope.
        oh = msgpack::unpack(data, size, offset, referenceInPlace, nullptr, limit);
        if (offset != size)
            malformed("trailing bytes");
    } catch (const ProtocolError&) {
        // Rethrown as is so that the trailing-bytes error does not get a second "Malformed
        // message" prefix.
        throw;
    } catch (const std::exception& e) {
        // Library errors, including limit violations, become ProtocolError.
        malformed(e.what());
    }
    const msgpack::object& root = oh.get();
    if (root.type != msgpack::type::ARRAY || root.via.array.size < 3)
        malformed("not a message");
    const msgpack::object_array& a = root.via.array;
    Message m;
    // Type and id are read before the switch checks the field count, so both must be unsigned
    // integers in any message.
    const std::uint64_t type = asUnsigned(a.ptr[0], "message type");
    m.id = asUnsigned(a.ptr[1], "message id");
    switch (type) {
    case std::uint64_t(MsgType::Hello):
        expectFields(a, 4, "Hello");
        m.version = static_cast<std::uint32_t>(asUnsigned(a.ptr[2], "protocol version"));
        m.text = asText(a.ptr[3], "secret");
        break;
    case std::uint64_t(MsgType::Create):
        expectFields(a, 3, "Create");
        m.text = asText(a.ptr[2], "ProgID");
        break;
    case std::uint64_t(MsgType::Invoke): {
        expectFields(a, 6, "Invoke");
        m.handle = asUnsigned(a.ptr[2], "object handle");
        m.text = asText(a.ptr[3], "member name");
        const std::uint64_t kind = asUnsigned(a.ptr[4], "invoke kind");
        if (kind > std::uint64_t(InvokeKind::PropertyPut))
            malformed("invoke kind");
        m.kind = static_cast<InvokeKind>(kind);
        m.args = asArgs(a.ptr[5], handles);
        break;
    }
    case std::uint64_t(MsgType::Release):
        expectFields(a, 3, "Release");
        m.handle = asUnsigned(a.ptr[2], "object handle");
        break;
    case std::uint64_t(MsgType::Reply):
        expectFields(a, 5, "Reply");
        // ok must be a msgpack boolean; an integer 0 or 1 is refused.
        if (a.ptr[2].type != msgpack::type::BOOLEAN)
            malformed("reply status");
        m.ok = a.ptr[2].via.boolean;
        // value and args are decoded with the handle table, so a reply can carry object handles.
        m.value = unpackVariant(a.ptr[3], handles);
        m.args = asArgs(a.ptr[4], handles);
        break;
    default:
        malformed("unknown message type " + std::to_string(type));
    }
    // Assigned only here, once the switch has accepted the type as one of the five.
    m.type = static_cast<MsgType>(type);
    return m;
}

}  // namespace vyk::rpc
