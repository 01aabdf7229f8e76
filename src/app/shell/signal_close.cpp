/*
 * Turns SIGINT and SIGTERM into work on the Qt event loop. The handler writes one byte into one
 * end of a socket pair, and a QSocketNotifier on the other end wakes the loop. onSignal then
 * dismisses modal dialogs and closes the registered window. A signal that comes before a window is
 * set is remembered, and setWindow acts on it.
 */
#include "app/shell/signal_close.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace varnel::app {

namespace {
// Created by the first constructor and reused by any later one.
int g_pipe[2] = {-1, -1};

extern "C" void onTerminationSignal(int)
{
    const char c = 1;
    // Only async-signal-safe work here: wake the event loop.
    [[maybe_unused]] const auto n = ::write(g_pipe[0], &c, 1);
}
}  // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // If the pair cannot be made, no handlers are installed and both signals keep their default
    // action.
    if (g_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char c = 0;
        [[maybe_unused]] const auto n = ::read(g_pipe[1], &c, 1);
        onSignal();
    });
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

void TerminationSignals::setWindow(QWidget *window)
{
    m_window = window;
    // A signal that came before the window existed closes it as soon as it is set.
    if (m_requested && m_window)
        m_window->close();
}

void TerminationSignals::onSignal()
{
    m_requested = true;
    // A message box waiting for the operator is answered "Cancel" first; its
    // caller goes on, and the close below (or after start-up) follows.
    for (int guard = 0; guard < 16; ++guard) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
    if (m_window)
        m_window->close();
}

}  // namespace varnel::app
