/*
 * Runs a picture transfer without blocking the user-interface thread: a sender and a receiver
 * worker both send through a queued driver, which wraps a counting driver, which wraps the direct
 * driver. start makes one worker current, resets the byte count and the time-left estimate, and
 * starts a 150 ms update timer and a one-second elapsed timer. Each update tick turns the current
 * worker's busy and done flags into a step, feeds the progress window, and hands over a pending
 * abort. When the step is Ended, the tick stops both timers and emits ended; shutDown aborts any
 * busy worker and terminates both.
 */
#include "logos/loader/transfer_watch.h"

#include "logos/loader/logo_form_progress.h"

#include <QTimer>

#include <initializer_list>

namespace varnel::logos {

namespace {

/// A serial link runs transfers at 115200 baud, ten bits a byte.
constexpr double kSerialTransferBytesPerSecond = 115200.0 / 10.0;

}  // namespace

TTransferWatch::TTransferWatch(NotificationHub &hub, WorkPicture &picture, QObject *parent)
    : QObject(parent), m_direct(hub)
{
    m_sender = std::make_unique<TThreadFrameRaw>();
    m_receiver = std::make_unique<TThreadFrameReceive>();
    // Both workers get the same setup: they send through the queued driver and work on the same
    // picture. Run is called here, so each worker already runs idle before any transfer is
    // started.
    for (TThreadFrame *w : std::initializer_list<TThreadFrame *>{m_sender.get(), m_receiver.get()}) {
        w->setDriver(&m_queued);
        w->SetStepOnArrival(true);  // the next record leaves from the reply's notification
        w->setWorkPicture(&picture);
        w->Run();
    }
    // Pointing at the sender before any start keeps abort, current and retrieving from
    // dereferencing a null pointer.
    m_current = m_sender.get();

    m_updateTimer = new QTimer(this);
    m_updateTimer->setObjectName(QStringLiteral("timerUpdate"));
    m_updateTimer->setInterval(kUpdateIntervalMs);
    connect(m_updateTimer, &QTimer::timeout, this, &TTransferWatch::updateTick);
    m_elapsedTimer = new QTimer(this);
    m_elapsedTimer->setObjectName(QStringLiteral("timerElapsed"));
    m_elapsedTimer->setInterval(1000);
    connect(m_elapsedTimer, &QTimer::timeout, this, &TTransferWatch::elapsedTick);
}

TTransferWatch::~TTransferWatch()
{
    m_updateTimer->stop();
    m_elapsedTimer->stop();
    // The workers end before the drivers they use (member order).
}

bool TTransferWatch::watching() const
{
    return m_updateTimer->isActive();
}

void TTransferWatch::prepareWorkers()
{
    m_sender->PrepareTransfer();
    m_receiver->PrepareTransfer();
}

void TTransferWatch::start(TThreadFrame &worker, bool serialLink)
{
    m_current = &worker;
    m_abortWanted = false;
    // Clearing the counts means the bytes passed to the estimate on each tick belong to this
    // transfer only.
    m_counting.reset();
    // The estimate is rebuilt for each transfer. A serial link gives 115200 ÷ 10 = 11520 bytes a
    // second; any other link passes 0.
    m_estimate.emplace(serialLink ? kSerialTransferBytesPerSecond : 0.0);
    worker.PrepareTransfer();
    worker.StartTransfer();

    m_updateTimer->start();
    // The count is reset and emitted before the one-second timer starts, so the first tick reports
    // 1.
    m_elapsedSeconds = 0;
    emit elapsedChanged(0);
    m_elapsedTimer->start();
    if (m_progress)
        m_progress->start();
}

void TTransferWatch::abort()
{
    // A busy worker is aborted at once. Otherwise the wish is kept, and updateTick hands it over
    // at the first tick whose step is Running.
    if (m_current->IsBusy())
        m_current->AbortTransfer();
    else
        m_abortWanted = true;
}

void TTransferWatch::shutDown()
{
    // A transfer under way ends the way an abort ends it, before the link closes.
    for (TThreadFrame *w : std::initializer_list<TThreadFrame *>{m_sender.get(), m_receiver.get()}) {
        if (w->IsBusy())
            w->AbortTransfer();
        w->Terminate();
    }
    // Only a watched transfer stops the timers and finishes the progress window, so calling
    // shutDown twice, or with nothing running, leaves the window alone.
    if (watching()) {
        stop();
        if (m_progress)
            m_progress->finish();
    }
}

void TTransferWatch::updateTick()
{
    if (!watching())
        return;
    TThreadFrame &worker = *m_current;
    // The progress window's abort is read again on every tick, so it also reaches a worker that
    // only becomes busy later.
    if (m_progress && m_progress->IsAborded())
        m_abortWanted = true;  // kept until the worker has taken up the transfer
    const WatchStep step = watchStep(worker.IsBusy(), worker.IsDone());
    if (step == WatchStep::Running) {
        const double percent = worker.ProgressPercent();
        if (m_progress) {
            m_progress->setProgress(progressPosition(percent));
            const TransferStats &s = m_counting.stats();
            m_progress->setTimeLeft(m_estimate->secondsLeft(MonotonicMilliseconds(), percent,
                                                            s.bytesSent + s.bytesReceived));
        }
        if (m_abortWanted) {
            m_abortWanted = false;
            worker.AbortTransfer();
        }
    }
    // The timers stop before ended is emitted, so a slot connected to ended already sees
    // watching() as false.
    if (step == WatchStep::Ended) {
        stop();
        emit ended();
    }
}

void TTransferWatch::elapsedTick()
{
    // Counts ticks of the one-second timer, not measured wall time.
    ++m_elapsedSeconds;
    emit elapsedChanged(m_elapsedSeconds);
}

void TTransferWatch::stop()
{
    m_updateTimer->stop();
    m_elapsedTimer->stop();
}

}  // namespace varnel::logos
