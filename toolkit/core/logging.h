#pragma once
// The toolkit core's log, for what it keeps from the user on purpose (why a
// file could not be replaced). Debug messages, off by default as Qt's own are;
// QT_LOGGING_RULES="tavolan.*.debug=true" shows them.

#include <QLoggingCategory>

namespace tavolan {

Q_DECLARE_LOGGING_CATEGORY(log_toolkit_core)

}  // namespace tavolan
