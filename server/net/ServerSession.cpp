/*
 * Turns each frame body from one client into at most one reply: handle() decodes it and passes it
 * to hello() until the secret matches, then to dispatch(). As the wire format's HandleTable, the
 * session numbers server objects in two maps kept in step: objects_ by handle and handles_ by
 * address. Each entry counts the proxies the client holds. reply() keeps the sent values in sent_
 * and borrows spare_ as the frame buffer, and recycle() hands both back once the frame has gone
 * out.
 */
#include "net/ServerSession.h"


namespace vyk::rpc {

namespace {

// Stands in for an object handle the client sent that this session does not know (released
// already, or never handed out): any use of it fails with a clear message.
class StaleObject : public Dispatch {
public:
    explicit StaleObject(std::uint64_t handle) : handle_(handle) {}
    // Every call, property read or write fails the same way, so a request naming a stale handle
    // still decodes and only its use is refused.
    Variant invoke(std::string_view, InvokeKind, std::vector<Variant>&) override
    {
        throw DispatchError("Object handle " + std::to_string(handle_) + " is not valid in this session");
    }
    std::string className() const override { return "StaleObject"; }

private:
    std::uint64_t handle_;
};

bool sameSecret(const std::string& a, const std::string& b)
{
    // Compared in constant time so that the answer time tells nothing about the secret.
    unsigned char diff = a.size() == b.size() ? 0 : 1;
    // With equal lengths b is compared with a; otherwise diff already holds 1 and a is walked
    // against itself, so the loop length follows a alone. Example: "abc" and "abd" leave diff =
    // 'c' ^ 'd' = 7, so the answer is false.
    const std::string& walk = a.size() == b.size() ? b : a;
    for (std::size_t i = 0; i < walk.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ walk[i]);
    return diff == 0;
}

}  // namespace

ServerSession::ServerSession(std::string secret, std::size_t maxElements)
    : secret_(std::move(secret)), maxElements_(maxElements)
{
}

ServerSession::~ServerSession() = default;

std::uint64_t ServerSession::handleOf(const DispatchPtr& object)
{
    // The same object always gets the same handle, but each hand-out raises its proxy count, so an
    // object sent twice stays until both proxies are released.
    const auto found = handles_.find(object.get());
    std::uint64_t handle;
    if (found != handles_.end()) {
        handle = found->second;
    } else {
        handle = nextHandle_++;
        handles_.emplace(object.get(), handle);
        objects_[handle].object = object;
    }
    ++objects_[handle].proxies;
    return handle;
}

DispatchPtr ServerSession::objectOf(std::uint64_t handle, const std::string&)
{
    const auto found = objects_.find(handle);
    // Decoding never fails on an unknown handle; the placeholder raises only when invoked.
    if (found == objects_.end())
        return std::make_shared<StaleObject>(handle);
    return found->second.object;
}

void ServerSession::release(std::uint64_t handle)
{
    const auto found = objects_.find(handle);
    // Unknown handles are ignored. With proxies at 2, the first release only lowers the count and
    // the second erases the entry from both maps.
    if (found == objects_.end() || --found->second.proxies > 0)
        return;
    handles_.erase(found->second.object.get());
    objects_.erase(found);
}

std::string ServerSession::reply(std::uint64_t id, bool ok, Variant value, std::vector<Variant> args)
{
    sent_.type = MsgType::Reply;
    sent_.id = id;
    sent_.ok = ok;
    sent_.value = std::move(value);
    sent_.args = std::move(args);
    // spare_ is moved out here and stays empty until recycle() gives a buffer back.
    return encodeFrame(sent_, this, std::move(spare_));
}

void ServerSession::recycle(std::string buffer)
{
    // Only a larger buffer replaces the spare, so the biggest reply so far sets the capacity kept
    // for later ones.
    if (buffer.capacity() > spare_.capacity())
        spare_ = std::move(buffer);
    sent_ = Message();
}

ServerSession::Outcome ServerSession::handle(const char* body, std::size_t size)
{
    Message request;
    try {
        request = decodeBody(body, size, this, maxElements_);
    } catch (const std::exception& e) {
        // Id 0 because no request id could be read; the connection closes after this reply.
        return {reply(0, false, std::string(e.what())), true};
    }
    if (!authenticated_)
        return hello(request);
    try {
        return dispatch(request);
    } catch (const std::exception& e) {
        // Also reached when the result cannot be encoded (a value of another connection's object).
        return {reply(request.id, false, std::string(e.what())), false};
    }
}

ServerSession::Outcome ServerSession::hello(const Message& request)
{
    if (request.type != MsgType::Hello)
        return {reply(request.id, false, std::string("Authentication required")), true};
    if (request.version != kProtocolVersion)
        return {reply(request.id, false,
                      "Protocol version " + std::to_string(request.version) + " not supported (server speaks "
                          + std::to_string(kProtocolVersion) + ")"),
                true};
    if (!sameSecret(request.text, secret_))
        return {reply(request.id, false, std::string("Authentication failed")), true, true};
    // Reached only after type, version and secret all match; each refusal above closes the
    // connection, and only the wrong secret sets refusedSecret.
    authenticated_ = true;
    return {reply(request.id, true, int(kProtocolVersion)), false};
}

ServerSession::Outcome ServerSession::dispatch(Message& request)
{
    switch (request.type) {
    case MsgType::Create:
        return {reply(request.id, true, Variant(ClassRegistry::instance().create(request.text))), false};
    case MsgType::Invoke: {
        const auto found = objects_.find(request.handle);
        if (found == objects_.end())
            return {reply(request.id, false,
                          "Object handle " + std::to_string(request.handle) + " is not valid in this session"),
                    false};
        // Held here: a call that releases the object's last proxy must not free it mid-call.
        const DispatchPtr target = found->second.object;
        Variant result = target->invoke(request.text, request.kind, request.args);
        // The arguments return with the result so that by-reference arguments changed by the call
        // reach the client.
        return {reply(request.id, true, std::move(result), std::move(request.args)), false};
    }
    case MsgType::Release:
        release(request.handle);
        // A release gets no reply and keeps the connection open.
        return {};
    case MsgType::Hello:
        return {reply(request.id, false, std::string("Already authenticated")), false};
    case MsgType::Reply:
        break;
    }
    // A Reply sent by the client ends here: no answer, and the connection is closed.
    return {{}, true};
}

}  // namespace vyk::rpc
