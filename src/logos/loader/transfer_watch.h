#pragma once
// TTransferWatch: the loader's two picture transfer workers, the drivers they
// send through, and the 150 ms timer that watches the one started, so the
// loader window itself only decides what to send and what to show. It never
// waits on the user-interface thread: the update tick reads the worker's flags,
// feeds the progress window and hands an abort to the worker once it has taken
// up the transfer; a one-second tick counts the elapsed time.

#include "device/transfer/counting_transfer_driver.h"
#include "device/transfer/queued_transfer_driver.h"
#include "device/transfer/thread_frame_raw.h"
#include "device/transfer/thread_frame_receive.h"
#include "logos/loader/loader_rules.h"

#include <QObject>

#include <memory>
#include <optional>

class QTimer;

namespace varnel::logos {

class TLogoFormProgress;

class TTransferWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kUpdateIntervalMs = 150;

    /// Both workers run from now on, idle until started, on `picture`.
    TTransferWatch(NotificationHub &hub, WorkPicture &picture, QObject *parent);
    ~TTransferWatch() override;

    /// The progress window the update tick feeds (may stay null).
    void setProgressWindow(TLogoFormProgress *progress) { m_progress = progress; }

    TThreadFrameRaw &sender() { return *m_sender; }
    TThreadFrameReceive &receiver() { return *m_receiver; }
    /// The worker last started (the sender until one is).
    TThreadFrame &current() { return *m_current; }
    bool retrieving() const { return m_current == m_receiver.get(); }

    /// A transfer is being watched (the update timer runs).
    bool watching() const;
    /// Both workers at rest, their results cleared.
    void prepareWorkers();
    /// Starts `worker` and watches it, the elapsed count from 0 and the progress
    /// window open; `serialLink` paces the time-left estimate.
    void start(TThreadFrame &worker, bool serialLink);
    /// The operator wants the transfer aborted: at once when the worker has taken
    /// it up, else at the next tick that finds it busy.
    void abort();
    /// Ends a transfer under way the way an abort ends it, stops both workers and
    /// the timers, and closes the progress window.
    void shutDown();

    // Timers (the window's ticks, which tests call).
    void updateTick();
    void elapsedTick();

signals:
    /// The watched transfer ended (the timers have stopped).
    void ended();
    /// Whole seconds since the transfer started.
    void elapsedChanged(int seconds);

private:
    void stop();

    // The workers go first, then the drivers they use.
    DirectTransferDriver m_direct;
    CountingTransferDriver m_counting{m_direct};
    QueuedTransferDriver m_queued{m_counting};
    std::unique_ptr<TThreadFrameRaw> m_sender;
    std::unique_ptr<TThreadFrameReceive> m_receiver;
    TThreadFrame *m_current = nullptr;

    std::optional<TimeLeftEstimate> m_estimate;
    bool m_abortWanted = false;  ///< "Abort" pressed before the worker was busy
    int m_elapsedSeconds = 0;
    TLogoFormProgress *m_progress = nullptr;
    QTimer *m_updateTimer = nullptr;
    QTimer *m_elapsedTimer = nullptr;
};

}  // namespace varnel::logos
