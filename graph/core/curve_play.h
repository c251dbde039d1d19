#pragma once
// A play of the curve as sound, rendered piece by piece from its columns.

#include "graph/core/sonify.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavolan {

// The PCM of a play, made as it is read so that the first sound need not wait
// for the whole: the tone keeps its phase across columns (a pitch change
// makes no click), fades in and out over a few milliseconds where it starts
// or stops, and the click replaces the tone for a moment.
class CurvePlay {
public:
    explicit CurvePlay(std::vector<PlayColumn> columns, int rate = kSoundRate, double seconds = kPlaySeconds);

    std::int64_t length() const { return length_; }  // frames
    std::int64_t position() const { return pos_; }
    bool at_end() const { return pos_ >= length_; }
    int rate() const { return rate_; }
    // Writes the next frames into out; returns how many, fewer at the end.
    std::size_t render(std::span<std::int16_t> out);
    const std::vector<PlayColumn>& columns() const { return columns_; }

private:
    std::int64_t column_start(std::size_t c) const;

    std::vector<PlayColumn> columns_;
    int rate_;
    std::int64_t length_;
    std::int64_t pos_ = 0;
    std::size_t column_ = 0;
    std::int64_t next_start_ = 0;  // first frame of the column after column_
    double phase_ = 0;             // of the tone, in turns
    double hz_ = 0;                // the pitch sounding (kept while fading out)
    double target_ = 0;            // the level the tone moves to
    double level_ = 0;             // the level now
    double fade_step_;
    int click_frames_;
    int click_left_ = 0;
};

}  // namespace tavolan
