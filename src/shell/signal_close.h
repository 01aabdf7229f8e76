#pragma once
// Turns SIGINT and SIGTERM into the close of the main window on the
// user-interface thread, so the program stops the way "Exit" stops it (settings
// written, link closed) at any moment: during start-up, and while a message box
// is open (the box is dismissed first, as if the operator had cancelled it).
//
// Once a termination was asked for, nothing may wait for an operator again: the
// message boxes answer by themselves (see terminationRequested()), and the
// handlers stay installed until the process ends, so that a second signal during
// the teardown changes nothing.

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace varnel::app {

/// Whether SIGINT or SIGTERM has come to this process.
bool terminationRequested();

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    /// Installs the handlers; one per process, made before anything can show a
    /// message box.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    /// The window a signal closes. A signal that came before it was set is
    /// carried out now.
    void setWindow(QWidget *window);
    /// A signal came.
    bool requested() const { return terminationRequested(); }

private:
    void onSignal();

    QPointer<QWidget> m_window;
};

}  // namespace varnel::app
