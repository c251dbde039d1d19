#pragma once
// The colour tuner hosted by nestplot.

#include "tuner/widgets/tuner_host.h"

#include <memory>

namespace tavolan::nest {

class NestplotApp;

std::unique_ptr<TunerHost> make_tuner_host(NestplotApp& app);

}  // namespace tavolan::nest
