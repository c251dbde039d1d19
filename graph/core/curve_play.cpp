/*
 * Renders a tone with clicks frame by frame, keeping position, phase, level and remaining click
 * between calls, so the size of the pieces does not change the sound. Each frame first enters the
 * columns due, then moves the level one step towards its target, and last mixes in the click.
 */
#include "graph/core/curve_play.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavolan {

namespace {

std::int16_t to_pcm(double v) {
    return std::int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
}

}  // namespace

CurvePlay::CurvePlay(std::vector<PlayColumn> columns, int rate, double seconds)
    : columns_(std::move(columns)),
      rate_(std::max(1, rate)),
      length_(std::max<std::int64_t>(0, std::llround(seconds * rate_))),
      fade_step_(1.0 / std::max(1.0, std::round(kFadeSeconds * rate_))),
      click_frames_(int(std::max(1.0, std::round(kClickSeconds * rate_)))) {}

// Whole-number division spreads the columns without drift: 3 over 100 frames start at 0, 33 and
// 66, and the index past the last gives length_.
std::int64_t CurvePlay::column_start(std::size_t c) const {
    if (columns_.empty()) return length_;
    return std::int64_t(c) * length_ / std::int64_t(columns_.size());
}

std::size_t CurvePlay::render(std::span<std::int16_t> out) {
    const std::int64_t fade_frames = std::llround(1 / fade_step_);
    std::size_t written = 0;
    while (written < out.size() && pos_ < length_) {
        // Enter every column that starts here (several when there are more
        // columns than frames).
        while (column_ < columns_.size() && pos_ >= next_start_) {
            const PlayColumn& col = columns_[column_];
            // A silent column leaves the old pitch, which the fade-out still needs.
            if (col.hz > 0) hz_ = col.hz;
            target_ = col.hz > 0 ? 1 : 0;
            if (col.click) click_left_ = click_frames_;
            ++column_;
            next_start_ = column_start(column_);
        }
        // Tested after the columns are entered, so that a late one cannot raise the target again.
        if (length_ - pos_ <= fade_frames) target_ = 0;  // the play ends in silence

        if (level_ < target_)
            level_ = std::min(target_, level_ + fade_step_);
        else if (level_ > target_)
            level_ = std::max(target_, level_ - fade_step_);

        double v = level_ > 0 ? level_ * kToneLevel * std::sin(2 * std::numbers::pi * phase_) : 0.0;
        phase_ += hz_ / rate_;
        // Keeping only the fraction of a turn preserves the sine's precision in a long play.
        phase_ -= std::floor(phase_);
        if (click_left_ > 0) {
            // A raised-cosine pulse that takes the tone's place for a moment.
            const double s = std::sin(std::numbers::pi * (click_frames_ - click_left_ + 0.5) / click_frames_);
            // With 4 click frames h runs 0.15, 0.85, 0.85, 0.15.
            const double h = s * s;
            v = (1 - h) * v + h * kClickLevel;
            --click_left_;
        }
        out[written++] = to_pcm(v);
        ++pos_;
    }
    return written;
}

}  // namespace tavolan
