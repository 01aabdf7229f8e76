/*
 * Builds a separate window that lists the show's keyboard shortcuts. It holds a wrapped note on
 * when the keys act, a read-only two-column table filled from control::showKeyLines, and a Close
 * button.
 */
#include "shell/keyboard_shortcuts_window.h"

#include "control/show_key_table.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace varnel::app {

TKeyboardShortcutsWindow::TKeyboardShortcutsWindow(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("TKeyboardShortcutsWindow"));
    setWindowTitle(QString::fromLatin1(kCaption));
    auto *layout = new QVBoxLayout(this);

    auto *when = new QLabel(QStringLiteral("The keys act in the main window while the device is connected, "
                                           "except while typing in a text field or a spin box. Each does what "
                                           "a click on its control does; a key held down acts once. The "
                                           "keypad's digits and Enter work as the digits and Return."),
                            this);
    when->setObjectName(QStringLiteral("labelWhen"));
    when->setWordWrap(true);
    layout->addWidget(when);

    const std::vector<control::ShowKeyLine> lines = control::showKeyLines();
    // There is one row per key line, in the order showKeyLines returns them; an empty list gives
    // an empty table.
    m_table = new QTableWidget(int(lines.size()), 2, this);
    m_table->setObjectName(QStringLiteral("tableShortcuts"));
    m_table->setAccessibleName(QString::fromLatin1(kCaption));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Action")});
    m_table->verticalHeader()->hide();
    // No editing, selection or focus: the table is only for reading and takes no keys.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    for (int row = 0; row < int(lines.size()); ++row) {
        const control::ShowKeyLine &line = lines[std::size_t(row)];
        m_table->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(line.keys)));
        m_table->setItem(row, 1, new QTableWidgetItem(QString::fromStdString(line.action)));
    }
    // The key column fits its longest entry, and the action column takes the rest of the width.
    m_table->resizeColumnToContents(0);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Every line in sight: the table is as tall as its lines.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Example: with 10 lines and a 14-pixel font, each row is 22 pixels, so the table asks for at
    // least 220 pixels plus the header and both frame edges. That leaves nothing for a scroll bar
    // to do.
    m_table->setMinimumHeight(m_table->horizontalHeader()->sizeHint().height() +
                              m_table->verticalHeader()->length() + 2 * m_table->frameWidth());
    layout->addWidget(m_table, 1);

    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("buttonClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    // The window opens 400 pixels wide and as tall as the layout asks, so every line shows at
    // once.
    resize(400, sizeHint().height());
}

}  // namespace varnel::app
