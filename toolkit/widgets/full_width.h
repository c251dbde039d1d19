#pragma once
// What a number box takes from its user. A Japanese input method in
// full-width mode types "３", "．", "－", "＋", "Ｅ"; a text pasted from a web
// page or a document may bring a zero-width space, a bidirectional mark, the
// minus sign of typesetting or digits of another script. Each of these would
// show as a number and read 0, so a number box turns them into the ASCII a
// keyboard types: its text, value, warning and file are then those of the
// ASCII spelling. The number reader itself stays as it is.

#include "toolkit/core/number_text.h"

#include <QString>

namespace tavolan {

class TextBox;

// Gives the box the rule for what its user types, pastes or commits from an
// input method, before its change event sees the text. What the program
// writes into the box (TextBox::write) stays as written, such as the
// tuner's caption "１６進色彩値", and so does the rest of the text around an
// edit; the cursor stays after what was typed.
void take_number_input(TextBox* box);

}  // namespace tavolan
