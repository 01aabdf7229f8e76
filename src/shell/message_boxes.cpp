/*
 * Shows the operator's messages, questions and text prompts as modal Qt dialogs, parented to the
 * active window and titled with the application name. Every method first checks
 * terminationRequested(). When that is set, it writes the text to standard error through report
 * and returns the declining answer (false, No or no text) without opening a dialog.
 */
#include "shell/message_boxes.h"

#include "shell/signal_close.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include <cstdio>

namespace varnel::app {

namespace {

// After a termination request nobody is left to answer a box: the message goes
// to standard error with the answer taken, the one that keeps the operator's
// files as they are.
void report(const QString &text, const char *decision = nullptr)
{
    // With a decision, a second indented line names the answer taken in the operator's place.
    if (decision)
        std::fprintf(stderr, "%s: %s\n  -> %s (closing on a termination request)\n",
                     qPrintable(QApplication::applicationName()), qPrintable(text), decision);
    else
        std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()), qPrintable(text));
}

}  // namespace

void MessageBoxes::tell(const QString &text, Kind kind)
{
    // tell needs no answer, so only the message itself is printed.
    if (terminationRequested()) {
        report(text);
        return;
    }
    QWidget *parent = QApplication::activeWindow();
    const QString title = QApplication::applicationName();
    switch (kind) {
    case Kind::Information: QMessageBox::information(parent, title, text); break;
    case Kind::Warning: QMessageBox::warning(parent, title, text); break;
    // Errors carry the fixed title "Error" rather than the application name.
    case Kind::Error: QMessageBox::critical(parent, QStringLiteral("Error"), text); break;
    }
}

bool MessageBoxes::ask(const QString &question, Buttons buttons)
{
    if (terminationRequested()) {
        // Reported as Cancel or No to match the buttons the box would have shown, and false is
        // returned.
        report(question, buttons == Buttons::OkCancel ? "answered Cancel" : "answered No");
        return false;
    }
    const auto choice = buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel
                                                     : QMessageBox::Yes | QMessageBox::No;
    const auto answer = QMessageBox::question(QApplication::activeWindow(), QApplication::applicationName(), question,
                                              choice);
    // Only Ok or Yes counts as agreement, so a box closed any other way yields false.
    return answer == QMessageBox::Ok || answer == QMessageBox::Yes;
}

MessagePrompter::Answer MessageBoxes::askYesNoCancel(const QString &question)
{
    if (terminationRequested()) {
        report(question, "answered No");
        // Returns No here, not Cancel.
        return Answer::No;
    }
    switch (QMessageBox::question(QApplication::activeWindow(), QApplication::applicationName(), question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    // Cancel also covers any result other than Yes or No.
    default: return Answer::Cancel;
    }
}

std::optional<QString> MessageBoxes::askText(const QString &title, const QString &label, const QString &text)
{
    if (terminationRequested()) {
        report(label, "cancelled");
        return std::nullopt;
    }
    bool ok = false;
    const QString answer =
        QInputDialog::getText(QApplication::activeWindow(), title, label, QLineEdit::Normal, text, &ok);
    // ok is false when the dialog was cancelled; accepted empty text still returns an empty
    // string, not nullopt.
    if (!ok)
        return std::nullopt;
    return answer;
}

}  // namespace varnel::app
