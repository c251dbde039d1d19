#pragma once
// The short sound of each kind of point, at the stop's tone, so that a voice
// that cannot read the kind's name still tells it: a root clicks, a maximum
// rises, a minimum falls, an inflection ticks twice, a break is a burst of
// noise, a domain edge a low thud. 16-bit mono PCM, at most 80 ms. No widget
// include.

#include "graph/core/curve_points.h"
#include "graph/core/sonify.h"

#include <cstdint>
#include <vector>

namespace tavolan {

inline constexpr double kPointSoundSeconds = 0.08;

// The kind whose sound a stop makes: its first in the naming order.
PointKind sounding_kind(const CurvePoint& p);

// The sound of a kind at the pitch hz (0 where the point is off the picture:
// then a middle pitch).
std::vector<std::int16_t> point_pcm(PointKind kind, double hz, int rate = kSoundRate);

}  // namespace tavolan
