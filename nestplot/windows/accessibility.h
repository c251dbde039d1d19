#pragma once

namespace tavolan::nest {

class Form1;
class con_frm;
class equ_frm;

// Accessible names of each window's controls, called at the end of the
// window's constructor.
void install_accessibility(Form1& form);
void install_accessibility(con_frm& form);
void install_accessibility(equ_frm& form);

}  // namespace tavolan::nest
