#pragma once

namespace tavolan::nest {

class Form1;
class con_frm;
class equ_frm;
class NestplotApp;

// Accessible names of each window's controls, called at the end of the
// window's constructor. The main window's also gives the graph's extras the
// formula for the surface's description and the saved picture's name.
void install_accessibility(Form1& form, NestplotApp& app);
void install_accessibility(con_frm& form);
void install_accessibility(equ_frm& form);

}  // namespace tavolan::nest
