#pragma once

namespace tavolan::quint {

class Form1;

// Accessible names of the main window's controls, and what the graph's extras
// need of this program: the formula for the surface's description and the
// saved picture's name. Called at the end of the window's constructor.
void install_accessibility(Form1& form);

}  // namespace tavolan::quint
