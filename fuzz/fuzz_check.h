#pragma once
// The fuzz targets: each takes arbitrary bytes, drives one piece of the
// programs' pure code with them and checks properties that must hold for every
// input. Under libFuzzer a failed property aborts, so the input is kept; the
// corpus replay test installs a handler that records the failure instead.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <sstream>
#include <string>

namespace tavolan::fuzz {

using FailureHandler = std::function<void(const std::string& what)>;

// Replaces what a failed property does; an empty handler restores the abort.
void set_failure_handler(FailureHandler handler);
void fail(const std::string& what);

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;  // also the name of its corpus directory
    Entry run;
};

int parse_number_target(const std::uint8_t* data, std::size_t size);
int format_number_target(const std::uint8_t* data, std::size_t size);
int settings_target(const std::uint8_t* data, std::size_t size);
int composed_target(const std::uint8_t* data, std::size_t size);
int polynomial_points_target(const std::uint8_t* data, std::size_t size);
int function_points_target(const std::uint8_t* data, std::size_t size);
int number_input_target(const std::uint8_t* data, std::size_t size);

inline constexpr Target kTargets[] = {
    {"parse_number", parse_number_target},
    {"format_number", format_number_target},
    {"settings", settings_target},
    {"composed", composed_target},
    {"polynomial_points", polynomial_points_target},
    {"function_points", function_points_target},
    {"number_input", number_input_target},
};

// Bytes to a printable C string literal, for failure messages.
std::string quoted(const void* data, std::size_t size);
inline std::string quoted(const std::string& s) {
    return quoted(s.data(), s.size());
}

}  // namespace tavolan::fuzz

// The message is only built when the property fails: the targets run millions
// of times.
#define FUZZ_CHECK(cond, message)                                                                            \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::ostringstream fuzz_check_out_;                                                              \
            fuzz_check_out_ << std::setprecision(17);                                                        \
            fuzz_check_out_ << __FILE__ << ':' << __LINE__ << ": " << #cond << ": " << message; /* NOLINT */ \
            ::tavolan::fuzz::fail(fuzz_check_out_.str());                                                    \
        }                                                                                                    \
    } while (false)
