#pragma once
// nestplot's settings file "nestcnfg.txt": four display settings kept between
// runs. The reader hands every value it finds to a sink (the windows), the
// writer formats lines and replaces the file atomically, so a reader never
// sees a missing or cut file and a failed write leaves the old one whole.
// No widget include: the windows implement the sink.

#include "toolkit/core/colour.h"
#include "toolkit/core/number_text.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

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

// Where the windows take the values the file holds.
struct SettingsSink {
    virtual ~SettingsSink() = default;
    virtual void set_main_colour(Colour colour) = 0;
    virtual void set_deriv_colour(Colour colour) = 0;
    virtual void set_back_colour(Colour colour) = 0;  // clears the drawing surface
    virtual void set_equation_font_size(double points) = 0;
};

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

// Stand-ins for the system calls the writer makes, so a test can make the disk
// fail part-way or catch the writer between its steps. Empty members use the
// real calls.
struct WriteHooks {
    std::function<ssize_t(int fd, const char* data, std::size_t size)> write;
    std::function<int(int fd)> fsync;
    // Called once the whole, synced temporary file has its name, before the rename.
    std::function<void(const std::filesystem::path& temp)> linked;
    // Writes as on a file system without unnamed files (O_TMPFILE).
    bool named_temporary = false;
};

// Writes the content to a file beside the target, checks that every byte went
// out, syncs it and renames it over the target (a read-only old file is
// replaced too; the new file is an ordinary one, 0666 less the umask). The
// file is written unnamed (O_TMPFILE) and linked to a temporary name
// ".<name>.<pid>-<n>.tmp" only when whole, or, where the file system has no
// unnamed files, written under that name. Each write first removes such
// temporaries that no running writer holds (left by a killed one). On any
// failure the temporary file is removed, the old file stays as it was, and
// the result is false.
bool replace_file_atomically(const std::filesystem::path& file, std::string_view content,
                             const WriteHooks* hooks = nullptr);

}  // namespace tavolan::nest
