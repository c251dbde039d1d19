#pragma once
// The program's own icon, the one its menu entry shows, for every window of it.

#include <QIcon>
#include <QString>

namespace tavolan {

// "quintplot" or "nestplot"; a null icon for any other name.
QIcon program_icon(const QString& program);

}  // namespace tavolan
