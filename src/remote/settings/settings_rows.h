#pragma once
// The pieces the remote control's panels build alike: a status line that turns
// red for a problem, the note on a command line's choice, the index and port
// boxes, and the message for a destination that is not one.

#include <QString>

class QHBoxLayout;
class QLabel;
class QSpinBox;
class QWidget;

namespace varnel::remote {

QLabel *statusLabel(const QString &name, QWidget *parent);
void showStatus(QLabel *label, const QString &text, bool problem);
QLabel *runNoteLabel(const QString &name, QWidget *parent);
/// A box for a TSL UMD index, 0 to 65534, taken once typed.
QSpinBox *indexBox(const QString &name, QWidget *parent);
/// A box for a port, 1 to 65535, taken once typed.
QSpinBox *portBox(const QString &name, QWidget *parent);
/// `box` at the start of a row, the rest left empty.
QHBoxLayout *boxRow(QWidget *box);
QString notADestination(const QString &entry);

}  // namespace varnel::remote
