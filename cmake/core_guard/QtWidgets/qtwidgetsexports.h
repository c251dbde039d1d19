// Stands before Qt's own folders on a core library's include path: every
// header of Qt Widgets (and of the modules built on it) reaches this file,
// in whatever spelling it was included.
#error "A core library uses no Qt Widgets: move this code to the widget layer."
