/*
 * Defines the logging category the graph widgets write to, with info messages and above on by
 * default.
 */
#include "graph/widgets/logging.h"

namespace tavolan {

Q_LOGGING_CATEGORY(log_graph, "tavolan.graph", QtInfoMsg)

}  // namespace tavolan
