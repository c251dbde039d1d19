#pragma once
// Sets the C library's locale for as long as the guard lives and puts the one
// before back when it goes, also when a failed comparison leaves the test
// function early.
#include <clocale>
#include <initializer_list>
#include <string>

namespace tavolan::testing {

class LocaleGuard {
public:
    // Tries each name in turn; set() tells whether one was taken.
    LocaleGuard(std::initializer_list<const char*> names) : before_(std::setlocale(LC_ALL, nullptr)) {
        for (const char* name : names)
            if (std::setlocale(LC_ALL, name)) {
                set_ = true;
                break;
            }
    }
    ~LocaleGuard() { std::setlocale(LC_ALL, before_.c_str()); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

    bool set() const { return set_; }

private:
    std::string before_;  // copied: the library's own text changes with the next call
    bool set_ = false;
};

}  // namespace tavolan::testing
