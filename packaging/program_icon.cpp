#include "packaging/program_icon.h"

#include <QFile>

namespace tavolan {

QIcon program_icon(const QString& program) {
    QIcon icon;
    // The same renderings that are installed for the desktop; the title bar and
    // the task switcher scale from the nearer one.
    for (const char* size : {"48", "256"}) {
        const QString path = QStringLiteral(":/tavolan/icons/%1-%2.png").arg(program, QLatin1String(size));
        if (QFile::exists(path)) icon.addFile(path);
    }
    return icon;
}

}  // namespace tavolan
