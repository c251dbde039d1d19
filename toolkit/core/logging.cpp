/*
 * Defines the log category its header declares.
 */
#include "toolkit/core/logging.h"

namespace tavolan {

// QtInfoMsg is the lowest level enabled by default.
Q_LOGGING_CATEGORY(log_toolkit_core, "tavolan.toolkit.core", QtInfoMsg)

}  // namespace tavolan
