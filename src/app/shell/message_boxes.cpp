/*
 * Shows modal Qt message boxes and a text prompt, each parented to the active window and titled
 * with the application name. Each one turns the operator's choice into a bool, a three-way answer
 * or an optional string. Every call blocks in the dialog's own event loop until the operator
 * answers.
 */
#include "app/shell/message_boxes.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace varnel::app {

void MessageBoxes::tell(const QString &text, Kind kind)
{
    QWidget *parent = QApplication::activeWindow();
    const QString title = QApplication::applicationName();
    switch (kind) {
    case Kind::Information: QMessageBox::information(parent, title, text); break;
    case Kind::Warning: QMessageBox::warning(parent, title, text); break;
    // Errors carry the fixed title "Error" instead of the application name.
    case Kind::Error: QMessageBox::critical(parent, QStringLiteral("Error"), text); break;
    }
}

bool MessageBoxes::ask(const QString &question, Buttons buttons)
{
    const auto choice = buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                     : QMessageBox::Yes | QMessageBox::No;
    const auto answer = QMessageBox::question(QApplication::activeWindow(), QApplication::applicationName(), question,
                                              choice);
    // Cancel and No both give false.
    return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

MessagePrompter::Answer MessageBoxes::askYesNoCancel(const QString &question)
{
    switch (QMessageBox::question(QApplication::activeWindow(), QApplication::applicationName(), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Cancel and any other result, such as closing the box, map to Cancel.
    default: return Answer::Cancel;
    }
}

std::optional<QString> MessageBoxes::askText(const QString &title, const QString &label, const QString &text)
{
    bool ok = false;
    const QString answer =
        QInputDialog::getText(QApplication::activeWindow(), title, label, QLineEdit::Normal, text, &ok);
    // A dismissed dialog yields no value, so an accepted empty string stays distinct from a
    // cancel.
    if (!ok)
        return std::nullopt;
    return answer;
}

}  // namespace varnel::app
