#pragma once

namespace tavolan {

class colortune_form;

// Accessible names of the colour tuner's controls. Called at the end of its
// constructor.
void install_accessibility(colortune_form& form);

}  // namespace tavolan
