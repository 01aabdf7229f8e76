/*
 * Wires the driver to Qt: a supervision timer on a QTimer whose ticks call a stored function, and
 * one serial, UDP and TCP transport per connection type. The timer's restart and setEnabled
 * re-post themselves to the timer's thread when called from elsewhere, so the QTimer is only
 * started or stopped on its own thread. makeQtDriver builds the driver around that timer, then
 * installQtLink routes its ticks to TimerTick and installs the transports.
 */
#include "device/link/qt_link.h"

#include "device/link/serial_transport.h"
#include "device/link/tcp_transport.h"
#include "device/link/udp_transport.h"

#include <QMetaObject>
#include <QThread>

namespace varnel {

QtSupervisionTimer::QtSupervisionTimer()
{
    // This is the interval setEnabled(true) resumes with when no restart gave another.
    m_timer.setInterval(3000);
    // Never early: the device is given its full 2000 ms to answer a poll.
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        if (m_tick)
            m_tick();
    });
}

void QtSupervisionTimer::restart(int ms)
{
    if (QThread::currentThread() != m_timer.thread()) {
        // Queued to the timer's thread, so calls from other threads run there in the order they
        // were made.
        QMetaObject::invokeMethod(&m_timer, [this, ms] { restart(ms); }, Qt::QueuedConnection);
        return;
    }
    m_timer.start(ms);
}

void QtSupervisionTimer::setEnabled(bool enabled)
{
    if (QThread::currentThread() != m_timer.thread()) {
        QMetaObject::invokeMethod(&m_timer, [this, enabled] { setEnabled(enabled); }, Qt::QueuedConnection);
        return;
    }
    if (!enabled)
        m_timer.stop();
    else if (!m_timer.isActive())
        m_timer.start();  // keeps its interval
}

void installQtLink(TVRK_610_d &driver)
{
    // A driver built with another timer kind still gets the transports, but its ticks are not
    // connected here.
    if (auto *timer = dynamic_cast<QtSupervisionTimer *>(&driver.timer()))
        timer->setTick([&driver] { driver.TimerTick(); });
    driver.setTransport(tConnectionType::CON_RS232, std::make_unique<SerialTransport>());
    driver.setTransport(tConnectionType::CON_UDP, std::make_unique<UdpTransport>());
    driver.setTransport(tConnectionType::CON_TCP, std::make_unique<TcpTransport>());
}

std::unique_ptr<TVRK_610_d> makeQtDriver()
{
    auto driver = std::make_unique<TVRK_610_d>(std::make_unique<QtSupervisionTimer>());
    installQtLink(*driver);
    return driver;
}

}  // namespace varnel
