#pragma once
// Runs an outside tool (a validator, a converter, sox) to its end and gives
// its exit code and everything it printed; a tool that did not start, did not
// finish in time or crashed reads as code -1.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tavolan::testing {

struct ToolRun {
    int code = -1;
    QString output;  // standard output and error, merged
};

inline ToolRun run_tool(const QString& program, const QStringList& args, int timeout_ms = 120000) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(timeout_ms)) return {-1, QStringLiteral("did not finish: ") + p.errorString()};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

}  // namespace tavolan::testing
