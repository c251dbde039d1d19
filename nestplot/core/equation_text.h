#pragma once
// The formula text of the equation window, built from the function model.

#include "nestplot/core/catalogue.h"

#include <QString>

#include <array>
#include <string>

namespace tavolan::nest {

class EquationText {
public:
    // The five lines "y=", "", "(t1 op1 t2)", eleven blanks and op4,
    // "(t3 op2 t4)", joined by CR LF with none at the end. Constants show as
    // typed. An operator without a selection keeps its text from the last
    // rebuild (empty before any).
    QString rebuild(const ComposedFunction& f);

private:
    std::array<std::string, 5> pair_{};  // 1..4
    std::string op1_, op2_, op4_;
};

}  // namespace tavolan::nest
