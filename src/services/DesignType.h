#pragma once
// Which configuration object a converter or language controller reads: the client's or the
// application server's.

#include <QObject>

namespace vyk {
Q_NAMESPACE

enum TDesignType { dtClient, dtServer };
Q_ENUM_NS(TDesignType)

}  // namespace vyk
