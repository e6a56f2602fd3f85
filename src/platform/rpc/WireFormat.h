#pragma once
// The application-server protocol: messages, their msgpack encoding and the length-prefixed
// frames that carry them. Shared by the client (RpcClient) and the server (RpcServer).
//
// A frame is a 4-byte big-endian body length followed by one msgpack array:
//   Hello   [1, id, version, secret]              first frame of every connection
//   Create  [2, id, progId]                       create a server object, reply value = handle
//   Invoke  [3, id, handle, name, kind, [args]]   kind: 0 method, 1 property get, 2 property put
//   Release [4, 0, handle]                        no reply
//   Reply   [5, id, ok, value, [args]]            ok false: value is the error message;
//                                                  args: the call's arguments after the call
// Values are msgpack nil (Null), bool, int (Integer), float64 (Double), str (String),
// bin (Bytes), and extension types for Empty (1), Int64 (2, 8 bytes), Date (3, 8-byte double),
// Dispatch (4, 8-byte handle + class name) and arrays (an array whose first element is
// extension 5 holding the bounds as 32-bit low/high pairs, then the elements, last index
// running fastest). Numbers inside extensions are big-endian.

#include "platform/Dispatch.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vyk::rpc {

inline constexpr std::uint32_t kProtocolVersion = 1;
inline constexpr std::size_t kFrameHeaderBytes = 4;

// Raised for bytes that are not a well-formed message; the connection that sent them is closed.
class ProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Translates automation objects to the handles that travel in their place. The server hands
// out handles for its own objects; the client turns them into proxies.
class HandleTable {
public:
    virtual ~HandleTable();
    virtual std::uint64_t handleOf(const DispatchPtr& object) = 0;
    virtual DispatchPtr objectOf(std::uint64_t handle, const std::string& className) = 0;
};

enum class MsgType : std::uint8_t { Hello = 1, Create = 2, Invoke = 3, Release = 4, Reply = 5 };

struct Message {
    MsgType type = MsgType::Reply;
    std::uint64_t id = 0;
    std::uint32_t version = 0;       // Hello
    std::uint64_t handle = 0;        // Invoke, Release
    std::string text;                // Hello: secret; Create: ProgID; Invoke: member name
    InvokeKind kind = InvokeKind::Method;  // Invoke
    bool ok = false;                 // Reply
    Variant value;                   // Reply: result, handle or error message
    std::vector<Variant> args;       // Invoke, Reply
};

// The whole frame (header included). Dispatch values need a handle table; without one they
// raise DispatchError. The frame is written into buffer (cleared first), so that a caller can
// hand back the buffer of an earlier frame and keep its memory.
std::string encodeFrame(const Message& message, HandleTable* handles = nullptr, std::string buffer = {});

// The body length announced by a frame header (the first kFrameHeaderBytes bytes).
std::uint32_t frameBodyLength(const char* header);

// Decodes one frame body; raises ProtocolError when it is not a well-formed message or, with
// maxElements > 0, when it holds more values (arrays and their elements counted) than that.
Message decodeBody(const char* data, std::size_t size, HandleTable* handles = nullptr, std::size_t maxElements = 0);

}  // namespace vyk::rpc
