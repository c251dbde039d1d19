#pragma once
// The two programs as the storm engine drives them.
#include "tests/system/storm_engine.h"

#include <memory>

namespace tavolan::storm {

std::unique_ptr<Driver> quintplot_driver();
// Runs in a temporary working directory of its own, where the settings file
// is checked after every event.
std::unique_ptr<Driver> nestplot_driver();

}  // namespace tavolan::storm
