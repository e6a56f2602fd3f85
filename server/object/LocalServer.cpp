#include "server/object/LocalServer.h"

#include "server/object/ServerObjects.h"

namespace vyk::server {

DispatchPtr CreateLocalServerObject(std::string_view progId)
{
    // A registration made earlier (a test database, the host's own choice) is kept.
    if (!ClassRegistry::instance().contains(progId))
        registerServerObjects(defaultEmbeddedConfig());
    return CreateOleObject(progId);
}

}  // namespace vyk::server
