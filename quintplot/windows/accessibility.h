#pragma once

namespace tavolan::quint {

class Form1;

// Accessible names of the main window's controls. Called at the end of the
// window's constructor.
void install_accessibility(Form1& form);

}  // namespace tavolan::quint
