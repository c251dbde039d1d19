#pragma once
// The equation window: the composed function as a five-line formula.

#include "nestplot/core/equation_text.h"
#include "toolkit/widgets/window.h"

#include <QPlainTextEdit>

namespace tavolan::nest {

class NestplotApp;

// The equation text's font size as the window is designed, in points.
inline constexpr double kEquationDesignFontSize = 21.75;

class equ_frm : public Window {
    Q_OBJECT
public:
    explicit equ_frm(NestplotApp& app);

    void form_load();
    void recieve_btn_click();
    void form_click() override;

    QPlainTextEdit* equ_txt;

private:
    NestplotApp& app_;
    EquationText text_;
    // The box's size kept unrounded, so repeated rescales do not drift.
    double box_width_ = 297, box_height_ = 201;
    // The window's outer height and width when last remembered, less the
    // frame: the frame it has at the comparison is added to both sizes, so a
    // size remembered at load, before the window had a frame, compares like
    // with like.
    double last_height = 0, last_width = 0;
};

}  // namespace tavolan::nest
