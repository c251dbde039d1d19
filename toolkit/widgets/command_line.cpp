#include "toolkit/widgets/command_line.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace tavolan {

namespace {

// What an option of Qt's takes after it.
enum class Takes {
    Nothing,
    Text,        // any text: a name, a title, a path Qt only searches
    Geometry,    // WIDTHxHEIGHT+X+Y, every number at most kMaxCoordinate
    IconFile,    // a regular file
    StyleSheet,  // a regular file of at most kMaxStyleSheet bytes
    Visual,      // the id of a visual of the X display's default screen
};

struct QtOption {
    const char* name;  // without its dash
    Takes takes;
    bool joined;  // also written -name=value
    const char* value;
    const char* ja;
    const char* en;
};

// What Qt 6.4 takes from the command line before the program sees it:
// QCoreApplication, QGuiApplication and QApplication, the xcb plugin (the
// Wayland plugin has no options of its own). Each is written with one dash
// or two, as Qt reads them.
constexpr QtOption kQtOptions[] = {
    {"platform", Takes::Text, false, "NAME[:OPTIONS]",
     "使うウィンドウシステムのプラグイン（xcb、wayland、offscreen など）",
     "the window system's plugin (xcb, wayland, offscreen, ...)"},
    {"platformpluginpath", Takes::Text, false, "DIR", "ウィンドウシステムのプラグインを探すディレクトリ",
     "where to look for the window system's plugins"},
    {"platformtheme", Takes::Text, false, "NAME", "プラットフォームのテーマ", "the platform theme"},
    {"plugin", Takes::Text, false, "NAME", "追加で読み込むプラグイン（何度でも指定できます）",
     "a plugin to load as well (may be given more than once)"},
    {"qmljsdebugger", Takes::Text, true, "port:PORT[,block]", "QML/JS デバッガーを有効にする",
     "activates the QML/JS debugger"},
    {"qwindowgeometry", Takes::Geometry, false, "WxH+X+Y",
     "最初のウィンドウの大きさと位置（どの値も 32767 まで）",
     "the first window's size and place (each number at most 32767)"},
    {"qwindowicon", Takes::IconFile, false, "FILE", "ウィンドウのアイコン（通常のファイル）",
     "the windows' icon (a regular file)"},
    {"qwindowtitle", Takes::Text, false, "TITLE", "最初のウィンドウのタイトル", "the first window's title"},
    {"reverse", Takes::Nothing, false, "", "右から左へのレイアウトにする",
     "lays the windows out from right to left"},
    {"session", Takes::Text, false, "ID", "以前のセッションから復元する", "restores an earlier session"},
    {"style", Takes::Text, true, "NAME", "ウィジェットのスタイル（Fusion など）",
     "the widgets' style (such as Fusion)"},
    {"stylesheet", Takes::StyleSheet, true, "FILE", "スタイルシート（1 MB までの通常のファイル）",
     "a style sheet (a regular file of at most 1 MB)"},
    {"widgetcount", Takes::Nothing, false, "", "終了時に残ったウィジェットの数を表示する",
     "prints how many widgets were left at the end"},
    {"display", Takes::Text, false, "HOST:DISPLAY", "X11: 接続する X サーバー（DISPLAY より優先）",
     "X11: the X server to connect to (over DISPLAY)"},
    {"geometry", Takes::Geometry, false, "WxH+X+Y", "X11: -qwindowgeometry と同じ",
     "X11: the same as -qwindowgeometry"},
    {"title", Takes::Text, false, "TITLE", "X11: -qwindowtitle と同じ", "X11: the same as -qwindowtitle"},
    {"icon", Takes::IconFile, false, "FILE", "X11: -qwindowicon と同じ", "X11: the same as -qwindowicon"},
    {"name", Takes::Text, false, "NAME", "X11: ウィンドウのインスタンス名（WM_CLASS）",
     "X11: the windows' instance name (WM_CLASS)"},
    {"visual", Takes::Visual, false, "ID", "X11: 使うビジュアルの番号（既定のスクリーンにあるもの）",
     "X11: the visual to use, by its id (one of the default screen's)"},
    {"nograb", Takes::Nothing, false, "", "X11: マウスとキーボードを占有しない",
     "X11: never grabs the mouse or keyboard"},
    {"dograb", Takes::Nothing, false, "", "X11: デバッガーの下でも占有する",
     "X11: grabs them even under a debugger"},
};

// X11 keeps coordinates in 16 bits; Qt itself checks nothing, and a window of
// 100000 x 100000 pixels faults inside it, as offsets near the int range would.
constexpr int kMaxCoordinate = 32767;
// A style sheet is read whole into memory (/dev/zero would grow without end).
constexpr qint64 kMaxStyleSheet = 1024 * 1024;

enum class Asked { Nothing, Help, HelpAll, Version };

void print(FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();  // the same bytes in every locale
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// An argument as it may be shown on a terminal: control and format
// characters (an escape sequence, a bidirectional override) are written out.
QString shown(const QString& arg) {
    QString out;
    for (const char32_t c : arg.toUcs4()) {
        const auto category = QChar::category(c);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0) || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph) {
            const QString hex = QString::number(uint(c), 16).toUpper();
            out += c < 0x80 ? QStringLiteral("\\x") + hex.rightJustified(2, u'0')
                            : QStringLiteral("\\u") + hex.rightJustified(4, u'0');
        } else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

// A message in Japanese, then in English.
struct Message {
    QString ja, en;
};

[[noreturn]] void usage_error(const ProgramName& program, const Message& message) {
    const QString name = QString::fromLatin1(program.name);
    print(stderr, QStringLiteral("%1: %2\n%1: %3\n使い方は「%1 --help」で表示されます。\n"
                                 "Try '%1 --help' for more information.\n")
                      .arg(name, message.ja, message.en));
    std::exit(2);
}

bool geometry_fits(const QString& value, Message& fault) {
    // As Qt reads it: a width, an x and a height, a sign and an x offset, a
    // sign and a y offset, each part optional.
    static const QRegularExpression form(QStringLiteral("^(\\d+(x\\d+)?)?([+-]\\d+([+-]\\d+)?)?$"));
    if (value.isEmpty() || !form.match(value).hasMatch()) {
        fault = {
            QStringLiteral("「%1」はウィンドウの大きさと位置として読めません（幅x高さ+X+Y の形で書きます）。")
                .arg(shown(value)),
            QStringLiteral("'%1' is no window geometry (write WIDTHxHEIGHT+X+Y).").arg(shown(value))};
        return false;
    }
    static const QRegularExpression number(QStringLiteral("\\d+"));
    for (auto it = number.globalMatch(value); it.hasNext();) {
        const QString digits = it.next().captured();
        bool ok = false;
        const qlonglong n = digits.size() > 9 ? -1 : digits.toLongLong(&ok);
        if (!ok || n > kMaxCoordinate) {
            fault = {
                QStringLiteral(
                    "ウィンドウの大きさと位置「%1」は大きすぎます。幅、高さ、位置はどれも %2 までです。")
                    .arg(shown(value))
                    .arg(kMaxCoordinate),
                QStringLiteral("The window geometry '%1' is too large: width, height and place are each at "
                               "most %2.")
                    .arg(shown(value))
                    .arg(kMaxCoordinate)};
            return false;
        }
    }
    return true;
}

// The file Qt will open: a regular file, readable, and not above max_bytes
// when that is given. The name is looked at before anything is opened, and
// opened without waiting, since it may be a FIFO by then.
bool file_fits(const QString& value, qint64 max_bytes, const char* what_ja, const char* what_en,
               Message& fault) {
    const QByteArray path = QFile::encodeName(value);  // as QFile will name it
    const QString ja = QString::fromUtf8(what_ja), en = QString::fromUtf8(what_en);
    const auto is_fine = [&](const struct stat& st) {
        if (!S_ISREG(st.st_mode)) {
            fault = {QStringLiteral("%1「%2」は通常のファイルではありません。").arg(ja, shown(value)),
                     QStringLiteral("The %1 '%2' is not a regular file.").arg(en, shown(value))};
            return false;
        }
        if (max_bytes >= 0 && st.st_size > max_bytes) {
            fault = {QStringLiteral("%1「%2」は大きすぎます（1 MB までです）。").arg(ja, shown(value)),
                     QStringLiteral("The %1 '%2' is too large (at most 1 MB).").arg(en, shown(value))};
            return false;
        }
        return true;
    };
    const Message unreadable{QStringLiteral("%1「%2」を読めません。").arg(ja, shown(value)),
                             QStringLiteral("Cannot read the %1 '%2'.").arg(en, shown(value))};
    struct stat named {};
    if (path.isEmpty() || ::stat(path.constData(), &named) != 0) {
        fault = unreadable;
        return false;
    }
    if (!is_fine(named)) return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        fault = unreadable;
        return false;
    }
    struct stat opened {};
    const bool got = ::fstat(fd, &opened) == 0;
    ::close(fd);
    if (!got) {
        fault = unreadable;
        return false;
    }
    return is_fine(opened);
}

// As Qt's X11 plugin reads the id: decimal, 0x hexadecimal or 0 octal.
bool visual_number(const QString& value, uint* id) {
    bool ok = false;
    *id = value.toLocal8Bit().toUInt(&ok, 0);
    return ok;
}

// Where Qt will run, as far as the visual's check needs it: whether its X11
// plugin may be the one, and which X display it would open.
struct Target {
    QByteArray platform;  // -platform, else QT_QPA_PLATFORM; empty for Qt's own choice
    QByteArray display;   // -display, else empty for DISPLAY
};

bool may_be_x11(const Target& target) {
    if (target.platform.isEmpty()) return true;
    for (const QByteArray& name : target.platform.split(';'))
        if (name.split(':').value(0).trimmed() == "xcb") return true;
    return false;
}

// Qt's X11 plugin faults inside itself on a visual the screen lacks. A
// display that cannot be opened is left to the start, which says so.
bool visual_fits(const QString& value, const Target& target, Message& fault) {
    uint id = 0;
    if (!visual_number(value, &id)) {
        fault = {QStringLiteral("「%1」はビジュアルの番号ではありません。").arg(shown(value)),
                 QStringLiteral("'%1' is no visual id.").arg(shown(value))};
        return false;
    }
    if (!may_be_x11(target)) return true;
    int screen_number = 0;
    xcb_connection_t* connection =
        xcb_connect(target.display.isEmpty() ? nullptr : target.display.constData(), &screen_number);
    bool found = true;
    if (!xcb_connection_has_error(connection)) {
        found = false;
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection));
        for (int i = 0; i < screen_number && screen.rem; ++i) xcb_screen_next(&screen);
        if (screen.rem)
            for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem && !found;
                 xcb_depth_next(&depth))
                for (auto visual = xcb_depth_visuals_iterator(depth.data); visual.rem && !found;
                     xcb_visualtype_next(&visual))
                    found = visual.data->visual_id == id;
    }
    xcb_disconnect(connection);
    if (!found)
        fault = {
            QStringLiteral("ビジュアル「%1」はディスプレイの既定のスクリーンにありません。")
                .arg(shown(value)),
            QStringLiteral("The visual '%1' is not one of the display's default screen.").arg(shown(value))};
    return found;
}

bool value_fits(const QtOption& option, const QString& value, Message& fault) {
    switch (option.takes) {
    case Takes::Geometry: return geometry_fits(value, fault);
    case Takes::IconFile: return file_fits(value, -1, "アイコン", "icon", fault);
    case Takes::StyleSheet: return file_fits(value, kMaxStyleSheet, "スタイルシート", "style sheet", fault);
    case Takes::Visual:  // checked once the whole line is read
    case Takes::Nothing:
    case Takes::Text: break;
    }
    return true;
}

// One option of the help: its name and value at the left, its Japanese
// description in the column beside it and the English one under that.
QString help_row(const QString& left, const QString& ja, const QString& en) {
    constexpr int kColumn = 30;
    QString row = QStringLiteral("  ") + left;
    if (row.size() + 2 > kColumn)
        row += u'\n' + QString(kColumn, u' ');
    else
        row = row.leftJustified(kColumn);
    return row + ja + u'\n' + QString(kColumn, u' ') + en + u'\n';
}

QString help_text(const ProgramName& program, bool with_qt) {
    const QString name = QString::fromLatin1(program.name);
    QString t = QStringLiteral("使い方: %1 [オプション]\nUsage: %1 [options]\n\n").arg(name);
    // Each Japanese line with its English one under it.
    const QStringList ja = QString::fromUtf8(program.description).split(u'\n');
    const QStringList en = QString::fromUtf8(program.description_en).split(u'\n');
    for (qsizetype i = 0; i < ja.size(); ++i) t += ja[i] + u'\n' + en.value(i) + u'\n';
    t += QStringLiteral("\nオプション:\nOptions:\n");
    t += help_row(QStringLiteral("-h, --help"), QStringLiteral("この使い方を表示して終了する"),
                  QStringLiteral("prints this usage and exits"));
    t += help_row(QStringLiteral("--help-all"),
                  QStringLiteral("Qt のオプションも含めた使い方を表示して終了する"),
                  QStringLiteral("prints the usage with Qt's options and exits"));
    t += help_row(QStringLiteral("-v, --version"), QStringLiteral("名前と版を表示して終了する"),
                  QStringLiteral("prints the name and version and exits"));
    if (!with_qt)
        return t + QStringLiteral(
                       "\nQt のオプション（-platform wayland、-style Fusion など）も受け付けます。"
                       "一覧は --help-all で表示されます。\n"
                       "Qt's options (-platform wayland, -style Fusion, ...) are taken as well; "
                       "--help-all lists them.\n");
    t += QStringLiteral(
        "\nQt のオプション（ダッシュは一つでも二つでもかまいません）:\n"
        "Qt's options (with one dash or two):\n");
    for (const QtOption& o : kQtOptions) {
        QString left = QStringLiteral("-") + QLatin1String(o.name);
        if (*o.value) left += u' ' + QLatin1String(o.value);
        if (o.joined) left += QStringLiteral(", -%1=%2").arg(QLatin1String(o.name), QLatin1String(o.value));
        t += help_row(left, QString::fromUtf8(o.ja), QString::fromUtf8(o.en));
    }
    return t;
}

QString version_text(const ProgramName& program) {
    return QStringLiteral(
               "%1 %2\n"
               "Copyright 2026 The Tavolan developers.\n"
               "MIT (Expat) ライセンスで公開されています。\n"
               "Released under the MIT (Expat) licence.\n")
        .arg(QLatin1String(program.name), QStringLiteral(TAVOLAN_VERSION));
}

}  // namespace

void check_command_line(int argc, char** argv, const ProgramName& program) {
    Asked asked = Asked::Nothing;
    bool faulty = false;
    Message fault;
    const auto refuse = [&](const Message& m) {
        if (!faulty) fault = m;
        faulty = true;
    };
    Target target{qgetenv("QT_QPA_PLATFORM"), {}};
    QStringList visuals;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (!arg.startsWith(u'-')) {
            refuse({QStringLiteral("引数「%1」は受け付けません。").arg(shown(arg)),
                    QStringLiteral("Unexpected argument '%1'.").arg(shown(arg))});
            continue;
        }
        // "--name" is "-name", for Qt's options as for ours.
        const QString bare = arg.startsWith(QLatin1String("--")) ? arg.mid(2) : arg.mid(1);
        Asked answer = Asked::Nothing;
        if (bare == QLatin1String("h") || bare == QLatin1String("help")) answer = Asked::Help;
        if (bare == QLatin1String("help-all")) answer = Asked::HelpAll;
        if (bare == QLatin1String("v") || bare == QLatin1String("version")) answer = Asked::Version;
        if (answer != Asked::Nothing) {
            // The first one asked for answers, whatever else stands there.
            if (asked == Asked::Nothing) asked = answer;
            continue;
        }
        const QtOption* option = nullptr;
        QString value;
        bool has_value = false;
        for (const QtOption& o : kQtOptions) {
            const QLatin1String name(o.name);
            if (bare == name) {
                option = &o;
                if (o.takes != Takes::Nothing && i + 1 < argc) {
                    value = QString::fromLocal8Bit(argv[++i]);
                    has_value = true;
                }
                break;
            }
            if (o.joined && bare.startsWith(name + u'=')) {
                option = &o;
                value = bare.mid(name.size() + 1);
                has_value = true;
                break;
            }
        }
        if (!option) {
            refuse({QStringLiteral("不明なオプション「%1」です。").arg(shown(arg)),
                    QStringLiteral("Unknown option '%1'.").arg(shown(arg))});
            continue;
        }
        Message m;
        if (option->takes != Takes::Nothing && !has_value)
            refuse({QStringLiteral("オプション「%1」には値が必要です。").arg(shown(arg)),
                    QStringLiteral("The option '%1' needs a value.").arg(shown(arg))});
        else if (has_value && !value_fits(*option, value, m))
            refuse(m);
        if (!has_value) continue;
        if (option->takes == Takes::Visual) visuals << value;
        if (qstrcmp(option->name, "platform") == 0) target.platform = value.toLocal8Bit();
        if (qstrcmp(option->name, "display") == 0) target.display = value.toLocal8Bit();
    }
    // Only when nothing else is wrong or asked: it may open the display.
    if (!faulty && asked == Asked::Nothing)
        for (const QString& value : visuals) {
            Message m;
            if (!visual_fits(value, target, m)) refuse(m);
        }
    switch (asked) {
    case Asked::Help:
    case Asked::HelpAll: print(stdout, help_text(program, asked == Asked::HelpAll)); std::exit(0);
    case Asked::Version: print(stdout, version_text(program)); std::exit(0);
    case Asked::Nothing: break;
    }
    if (faulty) usage_error(program, fault);
}

QString shown_on_terminal(const QString& text) {
    return shown(text);
}

void refuse_unusable_scale(const ProgramName& program) {
    // Qt's windows and the drawing surface are made at most 16 times finer:
    // beyond it one window's pictures take gigabytes.
    constexpr double kMaxScale = 16;
    for (const char* variable : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        if (!qEnvironmentVariableIsSet(variable)) continue;
        const QByteArray factors = qgetenv(variable);
        // "2", or per screen "1;2" and "HDMI-1=2;DP-1=1.5", as Qt reads them.
        for (const QByteArray& entry : factors.split(';')) {
            const qsizetype eq = entry.lastIndexOf('=');
            bool ok = false;
            const double factor = (eq < 0 ? entry : entry.mid(eq + 1)).toDouble(&ok);
            if (!ok || (factor > 0 && factor <= kMaxScale)) continue;  // Qt passes over what it cannot read
            const QString name = QString::fromLatin1(program.name), var = QString::fromLatin1(variable),
                          value = shown(QString::fromLocal8Bit(entry));
            print(stderr,
                  QStringLiteral("%1: 環境変数 %2 の値「%3」は画面の倍率として使えません（0 より大きく "
                                 "16 までです）。倍率 1 で続けます。\n"
                                 "%1: The value '%3' of %2 is no usable scale (above 0, at most "
                                 "16); going on at scale 1.\n")
                      .arg(name, var, value));
            qunsetenv(variable);
            break;
        }
    }
}

void name_program(const ProgramName& program) {
    QCoreApplication::setApplicationName(QString::fromLatin1(program.name));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVOLAN_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tavolan.") + QLatin1String(program.name));
}

}  // namespace tavolan
