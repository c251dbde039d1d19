#pragma once
// Records what the program's own log categories (tavolan.*) say while it
// lives, with their debug messages switched on as a developer would
// (QT_LOGGING_RULES); Qt's rules and message handler come back after it.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tavolan::testing {

class LogRecorder {
public:
    LogRecorder() {
        lines().clear();
        QLoggingCategory::setFilterRules(QStringLiteral("tavolan.*.debug=true"));
        previous_ = qInstallMessageHandler(&LogRecorder::record);
    }
    ~LogRecorder() {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }
    LogRecorder(const LogRecorder&) = delete;
    LogRecorder& operator=(const LogRecorder&) = delete;

    // Each message as "category: text".
    static QStringList& lines() {
        static QStringList seen;
        return seen;
    }

private:
    static void record(QtMsgType, const QMessageLogContext& context, const QString& text) {
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        if (category.startsWith(QLatin1String("tavolan."))) lines() << category + QStringLiteral(": ") + text;
    }
    QtMessageHandler previous_ = nullptr;
};

}  // namespace tavolan::testing
