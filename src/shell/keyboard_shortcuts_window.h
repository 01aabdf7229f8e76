#pragma once
// TKeyboardShortcutsWindow: the "Keyboard shortcuts" window of the "About" menu.
// It lists the show keys from their table, with when they act.

#include <QWidget>

class QTableWidget;

namespace varnel::app {

class TKeyboardShortcutsWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Keyboard shortcuts";

    explicit TKeyboardShortcutsWindow(QWidget *owner);

    QTableWidget *table() const { return m_table; }

private:
    QTableWidget *m_table = nullptr;
};

}  // namespace varnel::app
