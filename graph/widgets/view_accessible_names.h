#pragma once
// The accessible names of the graph view's controls.

class QScrollBar;
class QWidget;

namespace tavolan {

// The surface, the zoom bar (which speaks its zoom, 2^value) and the three
// readouts. No caption is its box's buddy: a screen reader names a box by its
// buddy caption ("X" would sound like quintplot's x^1 box), and none holds an
// access key.
void name_view_controls(QWidget* surface, QScrollBar* zoom_bar, QWidget* zoom_readout, QWidget* centre_x,
                        QWidget* centre_y);
// The English captions of the zoom and the centre ("ZOOM TIMES", "X", "Y")
// say in Japanese, as their tooltips, what they show and the keys.
void explain_view_captions(QWidget* zoom_caption, QWidget* x_caption, QWidget* y_caption);

}  // namespace tavolan
