#pragma once
// The server side of one client connection: the handshake state and the objects the client
// holds. Used by one worker at a time (a connection has at most one request in progress).

#include "platform/rpc/WireFormat.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

namespace vyk::rpc {

class ServerSession : public HandleTable {
public:
    // maxElements: the most values a request may hold (0: as many as its bytes allow).
    ServerSession(std::string secret, std::size_t maxElements = 0);
    ~ServerSession() override;

    struct Outcome {
        std::string reply;  // a whole frame, or empty when the request has no reply
        bool close = false;  // the connection must be closed after the reply is sent
        bool refusedSecret = false;  // a handshake with a wrong secret
    };
    // Handles one frame body. Never raises: malformed input gives an error reply that answers
    // no request (id 0) and close; failed calls give an error reply.
    Outcome handle(const char* body, std::size_t size);

    bool authenticated() const { return authenticated_; }
    // Called once a reply has gone out: takes back its buffer for the next reply (large replies
    // then cost no fresh pages) and frees the values it carried, which is left until now so
    // that the client receives a large answer without waiting for that.
    void recycle(std::string buffer);

    std::uint64_t handleOf(const DispatchPtr& object) override;
    DispatchPtr objectOf(std::uint64_t handle, const std::string& className) override;

private:
    Outcome dispatch(Message& request);
    Outcome hello(const Message& request);
    std::string reply(std::uint64_t id, bool ok, Variant value, std::vector<Variant> args = {});
    void release(std::uint64_t handle);

    struct Entry {
        DispatchPtr object;
        std::uint64_t proxies = 0;  // handles sent to the client and not yet released
    };
    std::string secret_;
    std::size_t maxElements_;
    std::string spare_;
    Message sent_;  // the last reply's values, freed by recycle()
    bool authenticated_ = false;
    std::uint64_t nextHandle_ = 1;
    std::map<std::uint64_t, Entry> objects_;
    std::unordered_map<const Dispatch*, std::uint64_t> handles_;
};

}  // namespace vyk::rpc
