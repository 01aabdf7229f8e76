#include "shell/signal_close.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace varnel::app {

namespace {
int g_pipe[2] = {-1, -1};
std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void onTerminationSignal(int)
{
    // Only async-signal-safe work here: note it and wake the event loop. The
    // socket does not block, so signals after the loop has gone cost nothing.
    g_requested.store(true);
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_pipe[0], &c, 1);
}
}  // namespace

bool terminationRequested() { return g_requested.load(); }

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    g_requested.store(false);  // one per process; tests make several in turn
    if (g_pipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_pipe) != 0)
            return;
    }
    auto *notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char c[16];
        while (::read(g_pipe[1], c, sizeof c) > 0) {
        }
        onSignal();
    });
    struct sigaction sa {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGTERM, &sa, nullptr);
}

// The handlers are left in place: a signal during the rest of the teardown is
// only noted, and the process ends with the status the close gave it.
TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::setWindow(QWidget *window)
{
    m_window = window;
    if (requested() && m_window)
        m_window->close();
}

void TerminationSignals::onSignal()
{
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
