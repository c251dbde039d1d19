#pragma once
// The graph widgets' log, for what they keep from the user on purpose (a
// sound plugin missing or refused, and why). Debug messages, off by default as
// Qt's own are; QT_LOGGING_RULES="tavolan.*.debug=true" shows them.

#include <QLoggingCategory>

namespace tavolan {

Q_DECLARE_LOGGING_CATEGORY(log_graph)

}  // namespace tavolan
