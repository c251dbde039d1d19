#include "nestplot/windows/equ_frm.h"

#include "nestplot/windows/accessibility.h"
#include "nestplot/windows/nestplot_app.h"
#include "toolkit/widgets/fonts.h"

#include <QScrollBar>
#include <QTextDocument>

#include <cmath>

namespace tavolan::nest {

equ_frm::equ_frm(NestplotApp& app) : Window(app), app_(app) {
    setWindowTitle(QStringLiteral("Equation"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    set_client_size(312, 213);
    equ_txt = new QPlainTextEdit(this);
    place(equ_txt, 8, 8, 297, 201);
    equ_txt->setLineWrapMode(QPlainTextEdit::NoWrap);
    equ_txt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    equ_txt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    equ_txt->setFont(make_font(kPGothic, kEquationDesignFontSize));
    install_accessibility(*this);
}

void equ_frm::form_load() {
    last_height = height();
    last_width = width();
    app_.loadcolortext();
}

// A replaced text shows from its start (cursor and both scroll bars at the
// beginning), whatever the user had scrolled to. The document's own
// replacement lays the text out once; the box's would format the whole text
// and lay it out again, at each of the panel's writes while it starts.
void equ_frm::recieve_btn_click() {
    QTextDocument* document = equ_txt->document();
    document->setPlainText(text_.rebuild(app_.con.get().model));
    document->setModified(false);
    equ_txt->moveCursor(QTextCursor::Start);
    equ_txt->horizontalScrollBar()->setValue(0);
    equ_txt->verticalScrollBar()->setValue(0);
}

void equ_frm::form_click() {
    const QSize outer = outer_size();
    const QSize frame = outer - size();
    const double rh = outer.height() / std::max(1.0, last_height + frame.height());
    const double rw = outer.width() / std::max(1.0, last_width + frame.width());
    last_height = height();
    last_width = width();
    box_height_ *= rh;
    box_width_ *= rw;
    equ_txt->resize(std::max(1, int(std::lround(box_width_))), std::max(1, int(std::lround(box_height_))));
}

}  // namespace tavolan::nest
