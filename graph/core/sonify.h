#pragma once
// The curve as sound, as pure code: the samples of the last pass and the
// mapping of the picture in, 16-bit mono PCM out. A play walks the surface's
// columns from left to right; each column sounds a tone whose pitch follows
// the curve's y on a logarithmic scale over the visible y range, is silent
// where the curve leaves the picture or has no value, and clicks where the
// curve crosses the x axis. No widget include: the playback is a layer above.

#include "graph/core/plot_mapping.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavolan {

inline constexpr int kSoundRate = 44100;           // frames per second
inline constexpr double kPlaySeconds = 3.0;        // one play across the picture
inline constexpr double kLowHz = 200;              // the bottom edge of the picture
inline constexpr double kHighHz = 1600;            // the top edge
inline constexpr double kToneLevel = 0.35;         // a tone's peak, of full scale
inline constexpr double kClickLevel = 0.7;         // the click's peak, of full scale
inline constexpr double kFadeSeconds = 0.003;      // a tone starts and ends over this
inline constexpr double kClickSeconds = 0.0008;    // the click's length
inline constexpr double kTraceToneSeconds = 0.12;  // the tone of one trace move

// The pitch of a value in the picture drawn with m, or 0 where it is not in
// the picture (above, below, NaN or infinite).
double pitch_of(double y, const PlotMapping& m);

// One column of a play: its pitch (0: silence) and whether the curve crosses
// the x axis there.
struct PlayColumn {
    double hz = 0;
    bool click = false;
    bool operator==(const PlayColumn&) const = default;
};

// The columns of a play, one per pixel column of the picture. xs and ys are
// the samples in order of x (the pass walks its grid left to right); a column
// takes the sample nearest its centre, or none when the nearest is farther
// than a sample step away (the samples may not span a rescaled picture).
// A sign change between neighbouring values clicks unless both lie beyond the
// picture's height from the axis: that is a pole, not a crossing.
std::vector<PlayColumn> play_columns(std::span<const double> xs, std::span<const double> ys,
                                     const PlotMapping& m);

// A whole play at once.
std::vector<std::int16_t> render_play(const std::vector<PlayColumn>& columns, int rate = kSoundRate,
                                      double seconds = kPlaySeconds);

// One tone of the given pitch with its fades, for a single sample (a trace
// move); empty for a pitch of 0.
std::vector<std::int16_t> tone_pcm(double hz, double seconds = kTraceToneSeconds, int rate = kSoundRate);

// A RIFF WAVE file of 16-bit mono PCM, as bytes.
std::string wav_file(std::span<const std::int16_t> pcm, int rate = kSoundRate);

}  // namespace tavolan
