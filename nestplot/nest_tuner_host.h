#pragma once
// The colour tuner hosted by nestplot.

#include <memory>

#include "tuner/tuner_host.h"

namespace tavolan::nest {

class NestplotApp;

std::unique_ptr<TunerHost> make_tuner_host(NestplotApp& app);

}  // namespace tavolan::nest
