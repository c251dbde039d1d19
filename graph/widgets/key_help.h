#pragma once
// The list of a main window's keys and mouse actions, opened with F1: a small
// window of its main window's own, closed with Escape or its close box, and
// gone with the main window. It never keeps the program running.

#include <QString>
#include <QWidget>

#include <vector>

class QTableWidget;
class QTimer;

namespace tavolan {

struct KeyAction {
    QString keys;
    QString action;
};

// What every graph view's window offers: the picture, the zoom, the trace.
std::vector<KeyAction> graph_key_actions();

class KeyHelp : public QWidget {
    Q_OBJECT
public:
    // A window of the form's, listing the form's own rows before the graph's.
    KeyHelp(QWidget* form, const QString& program, const std::vector<KeyAction>& own_rows);
    QTableWidget* table() const { return table_; }
    // Opens the list (again) on its first row, said when the list gets the keys.
    void open();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidget* table_;
    QTimer* first_row_timer_ = nullptr;  // the first row made current once the reader has the list
    bool first_row_pending_ = false;
};

// F1 on the form opens (or brings to the front) its key list.
void install_key_help(QWidget* form, const QString& program, std::vector<KeyAction> own_rows);

}  // namespace tavolan
