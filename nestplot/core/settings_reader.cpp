#include "nestplot/core/settings_reader.h"

#include "nestplot/core/settings_file.h"
#include "toolkit/core/number_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tavolan::nest {

namespace {

// Keys as the reader looks for them: anywhere in the line, and the derivative
// key without its "=".
constexpr std::string_view kFindMain = "mainfunctioncolor=";
constexpr std::string_view kFindDeriv = "defffunctioncolor";
constexpr std::string_view kFindBack = "graphbackcolor=";
constexpr std::string_view kFindFont = "equationfontsize=";

std::string_view after_first_equals(std::string_view text) {
    const size_t eq = text.find('=');
    return eq == std::string_view::npos ? text : text.substr(eq + 1);
}

// All keys of a line share one value, in the reader's order.
void apply_value(bool main, bool deriv, bool back, bool font, double value, SettingsSink& sink) {
    if (main) sink.set_main_colour(colour_from_value(value));
    if (deriv) sink.set_deriv_colour(colour_from_value(value));
    if (back) sink.set_back_colour(colour_from_value(round_half_even(value)));
    if (font && font_size_usable(value)) sink.set_equation_font_size(value);
}

// Where the next c stands at or after from; the text's size when nowhere.
size_t next_of(std::string_view text, size_t from, char c) {
    const void* hit = std::memchr(text.data() + from, c, text.size() - from);
    return hit ? size_t(static_cast<const char*>(hit) - text.data()) : text.size();
}

}  // namespace

std::string straftereq(std::string_view tmpstr) {
    return std::string(after_first_equals(tmpstr));
}

void apply_settings_line(std::string_view line, SettingsSink& sink) {
    const bool main = line.find(kFindMain) != std::string_view::npos;
    const bool deriv = line.find(kFindDeriv) != std::string_view::npos;
    const bool back = line.find(kFindBack) != std::string_view::npos;
    const bool font = line.find(kFindFont) != std::string_view::npos;
    if (main || deriv || back || font)
        apply_value(main, deriv, back, font, parse_number(after_first_equals(line)), sink);
}

// CR and LF each end a line: CR LF then leaves an empty line between them,
// which applies nothing. The next CR and the next LF are each looked for
// once, so a piece of many short lines is passed over once.
void SettingsReader::feed(std::string_view bytes) {
    if (bytes.empty()) return;
    size_t lf = next_of(bytes, 0, '\n'), cr = next_of(bytes, 0, '\r');
    for (size_t pos = 0; pos < bytes.size();) {
        if (lf < pos) lf = next_of(bytes, pos, '\n');
        if (cr < pos) cr = next_of(bytes, pos, '\r');
        const size_t end = std::min(lf, cr);
        if (end == bytes.size()) {
            add(bytes.substr(pos));
            return;
        }
        if (open_) {
            add(bytes.substr(pos, end - pos));
            end_line();
        } else {
            apply_settings_line(bytes.substr(pos, end - pos), sink_);
        }
        pos = end + 1;
    }
}

void SettingsReader::finish() {
    if (open_) end_line();
}

// Three of the keys end with "=": each "=" is looked at once for all three,
// and only the derivative key is looked for on its own, so a long line is
// passed over twice, not four times. In a run of "=" only the first can end
// a key.
void SettingsReader::look_for_keys(std::string_view text) {
    if (!deriv_) deriv_ = text.find(kFindDeriv) != std::string_view::npos;
    for (size_t eq = text.find('='); !(main_ && back_ && font_) && eq != std::string_view::npos;
         eq = text.find('=', eq + 1)) {
        const std::string_view upto = text.substr(0, eq + 1);
        main_ = main_ || upto.ends_with(kFindMain);
        back_ = back_ || upto.ends_with(kFindBack);
        font_ = font_ || upto.ends_with(kFindFont);
        while (eq + 1 < text.size() && text[eq + 1] == '=') ++eq;
    }
}

void SettingsReader::add(std::string_view part) {
    open_ = true;
    if (part.empty()) return;
    // A key that began in the earlier bytes ends within this part's first
    // kTail bytes: look at the seam, then at the part.
    if (tail_size_ > 0 && !(main_ && deriv_ && back_ && font_)) {
        std::array<char, 2 * kTail> seam;
        const size_t head = std::min(part.size(), kTail);
        std::memcpy(seam.data(), tail_, tail_size_);
        std::memcpy(seam.data() + tail_size_, part.data(), head);
        look_for_keys(std::string_view(seam.data(), tail_size_ + head));
    }
    look_for_keys(part);
    if (part.size() >= kTail) {
        std::memcpy(tail_, part.data() + part.size() - kTail, kTail);
        tail_size_ = kTail;
    } else {
        const size_t keep = std::min(tail_size_, kTail - part.size());
        std::memmove(tail_, tail_ + tail_size_ - keep, keep);
        std::memcpy(tail_ + keep, part.data(), part.size());
        tail_size_ = keep + part.size();
    }

    // The value: after the line's first "=", or the line itself while it has none.
    if (!seen_equals_) {
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos) {
            whole_.feed(part);
            return;
        }
        seen_equals_ = true;
        part.remove_prefix(eq + 1);
    }
    after_equals_.feed(part);
}

void SettingsReader::end_line() {
    if (main_ || deriv_ || back_ || font_)
        apply_value(main_, deriv_, back_, font_, seen_equals_ ? after_equals_.value() : whole_.value(),
                    sink_);
    open_ = main_ = deriv_ = back_ = font_ = seen_equals_ = false;
    tail_size_ = 0;
    after_equals_.reset();
    whole_.reset();
}

}  // namespace tavolan::nest
