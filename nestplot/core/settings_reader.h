#pragma once
// How the settings file's lines are read: which keys a line holds, the value
// they share, and the scanner that takes the file's bytes in pieces.

#include "nestplot/core/settings_sink.h"
#include "toolkit/core/number_text.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tavolan::nest {

// The text after the first "=": empty when "=" is the last character, the
// whole text when there is none.
std::string straftereq(std::string_view tmpstr);

// Applies every key found anywhere in the line (case-sensitive), all with the
// value after the line's first "=", in the order main, derivative, background,
// font. Colours are held to 0..0xFFFFFF; an unusable font size is passed over.
void apply_settings_line(std::string_view line, SettingsSink& sink);

// The reader's line scanner: takes the file's bytes in pieces of any size and
// applies each line when it ends, exactly as apply_settings_line would apply
// the whole line, in memory bounded whatever the length of a line. A line
// within one piece is handed to apply_settings_line as it stands.
class SettingsReader {
public:
    explicit SettingsReader(SettingsSink& sink) : sink_(sink) {}
    void feed(std::string_view bytes);
    void finish();  // the last line, when it has no line end

private:
    void look_for_keys(std::string_view text);
    void add(std::string_view part);  // more of a line that goes on in the next piece
    void end_line();

    // The longest key less one: a key split between two pieces has at most
    // that much in the earlier one.
    static constexpr std::size_t kTail = 17;

    SettingsSink& sink_;
    bool open_ = false;  // a line is under way from an earlier piece
    bool main_ = false, deriv_ = false, back_ = false, font_ = false;
    bool seen_equals_ = false;
    std::size_t tail_size_ = 0;
    char tail_[kTail] = {};  // the line's last bytes so far
    NumberScanner after_equals_;
    NumberScanner whole_;  // the value of a line without "=": the line itself
};

}  // namespace tavolan::nest
