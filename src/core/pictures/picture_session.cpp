#include "core/pictures/picture_session.h"

#include "device/transfer/counting_transfer_driver.h"
#include "device/transfer/queued_transfer_driver.h"
#include "device/transfer/thread_frame_raw.h"
#include "device/transfer/thread_frame_receive.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace varnel::logos {

namespace {

// Turns the event loop until `done`, sleeping until the next event; a 20 ms
// ticker bounds the wait so the condition is looked at regularly.
bool spin(const std::function<bool()> &done, int timeoutMs)
{
    QTimer ticker;
    ticker.start(20);
    QElapsedTimer t;
    t.start();
    while (!done() && (timeoutMs < 0 || t.elapsed() < timeoutMs))
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);  // blocks: no polling
    return done();
}

}  // namespace

bool InWindowProgram()
{
    // By class name: this library needs nothing else from the GUI module.
    const QCoreApplication *app = QCoreApplication::instance();
    return app && app->inherits("QGuiApplication");
}

bool WaitForDevice(TVRK_610_d &driver, int timeoutMs, const std::function<bool()> &stop)
{
    if (InWindowProgram())
        return false;
    driver.RestartTimer(1);  // probe at once rather than after the first period
    bool stopped = false;
    const bool found = spin(
        [&] {
            if (stop && stop()) {
                stopped = true;
                return true;
            }
            const auto state = driver.LinkState();
            return driver.Connected() && (state == LS_POLL || state == LS_WAIT);
        },
        timeoutMs);
    return found && !stopped;
}

std::string StalledText(int stallMs)
{
    return kTextStalledPrefix + std::to_string((stallMs + 999) / 1000) + " s.";
}

std::string RunTransfer(NotificationHub &hub, WorkPicture &picture, TransferJob &job, const TransferWatch &watch)
{
    if (InWindowProgram())
        return kTextNestedLoopRefused;
    DirectTransferDriver direct(hub);
    CountingTransferDriver counting(direct);
    QueuedTransferDriver queued(counting);
    std::unique_ptr<TThreadFrame> worker;
    if (job.sending)
        worker = std::make_unique<TThreadFrameRaw>();
    else
        worker = std::make_unique<TThreadFrameReceive>();
    worker->setDriver(&queued);
    worker->SetStepOnArrival(true);  // the next record leaves from the reply's handler
    worker->setWorkPicture(&picture);
    worker->setKindCode(job.kindCode);
    worker->setSlotIndex(job.slotIndex);
    worker->setFrameCount(job.frameCount);
    worker->setFrameDelay(job.frameDelay);
    worker->Run();
    worker->PrepareTransfer();
    worker->StartTransfer();

    QElapsedTimer sinceProgress;
    sinceProgress.start();
    double last = -1.0;
    bool aborted = false;
    bool stalledOut = false;
    spin(
        [&] {
            if (worker->IsDone())
                return true;
            const double percent = worker->ProgressPercent();
            if (percent != last) {
                last = percent;
                sinceProgress.restart();
                if (watch.progress)
                    watch.progress(percent);
            }
            const bool stalled = !job.sending && sinceProgress.elapsed() > watch.stallMs;  // no time-out of its own
            if (!aborted && worker->IsBusy() && (stalled || (watch.stop && watch.stop()))) {
                aborted = true;
                stalledOut = stalled;
                worker->AbortTransfer();
            }
            return false;
        },
        -1);
    if (watch.progress)
        watch.progress(worker->ProgressPercent());
    std::string result = worker->ResultText();
    // The operator did not abort it: say why it stopped.
    if (stalledOut && result == kTextAborted)
        result = StalledText(watch.stallMs);
    job.frameCount = worker->FrameCount();
    job.frameDelay = worker->FrameDelay();
    worker->Terminate();  // joins, and carries out any driver call still pending
    if (watch.stats)
        *watch.stats = counting.stats();
    return result;
}

}  // namespace varnel::logos
