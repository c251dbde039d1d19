#pragma once
// nestplot's settings file "nestcnfg.txt": four display settings kept between
// runs. The reader hands every value it finds to a sink (the windows); the
// text is written through replace_file_atomically (toolkit/core/atomic_file.h),
// so a reader never sees a missing or cut file and a failed write leaves the
// old one whole. No widget include: the windows implement the sink.

#include "nestplot/core/settings_sink.h"
#include "toolkit/core/colour.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavolan::nest {

inline constexpr std::string_view kSettingsFileName = "nestcnfg.txt";

// Keys as written, each 18 characters so that "=" stands in column 18.
inline constexpr std::string_view kMainColourKey = "mainfunctioncolor=";
inline constexpr std::string_view kDerivColourKey = "defffunctioncolor=";
inline constexpr std::string_view kBackColourKey = "   graphbackcolor=";
inline constexpr std::string_view kFontSizeKey = " equationfontsize=";

// Largest equation font size, in points, that the reader takes and the writer
// puts out; beyond it text layout overflows.
inline constexpr double kMaxEquationFontSize = 1638;

// Reads the file and applies every line. Lines end at LF, CR LF or a lone CR.
// Returns false, having changed nothing, when the file is absent, not a
// regular file (a directory of that name, a pipe, a device) or cannot be
// opened; a read error part-way stops there, keeps what was applied, drops
// the unfinished line and returns false too.
bool loadcolortext(const std::filesystem::path& file, SettingsSink& sink);
bool loadcolortext(SettingsSink& sink);  // "nestcnfg.txt" in the working directory

// True for a font size the equation window can take: finite, above 0 and at
// most kMaxEquationFontSize.
bool font_size_usable(double points);

// key + format_signed_number(value) + "\r\n".
std::string settings_line(std::string_view key, double value);

// The file's text: the three colour lines (held to 0..0xFFFFFF), then the font
// line when a font size is given. The font size is rounded to four decimals;
// when that is not a usable size the line is left out, as the reader would
// pass it over anyway.
std::string settings_text(Colour main, Colour deriv, Colour back, std::optional<double> font_points);

}  // namespace tavolan::nest
