// The floors of start-up: a Qt program that shows one empty window of
// quintplot's size and ends once it has painted, as the programs' start-up
// benchmarks end; given "label", the window holds one line of Japanese text
// in the Gothic face, which is what loading the font database and a face
// costs on top.

#include "bench/first_paint.h"
#include "toolkit/widgets/fonts.h"

#include <QLabel>

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const bool label = argc > 1 && std::strcmp(argv[1], "label") == 0;
    QWidget window;
    window.resize(565, 526);
    if (label) {
        tavolan::install_font_substitutions();
        auto* text = new QLabel(QStringLiteral("設定ファイル Tavolan."), &window);
        text->setFont(tavolan::make_font(tavolan::kPGothic, 14.25));
        text->move(8, 8);
    }
    window.show();
    new tavolan::bench::ReportFirstPaint();
    return QApplication::exec();
}
