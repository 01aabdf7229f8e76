#pragma once
// Carries a worker's driver calls out on the user-interface thread, in the order
// they were made, without ever blocking that thread: each call is queued under a
// mutex and the user-interface thread is woken through an event file descriptor
// that its event loop watches. A call made on the user-interface thread itself
// is carried out at once, after the calls queued before it.
//
// The wake-up is a write to a descriptor rather than a posted Qt event: nothing
// the worker allocates crosses to the other thread, and both the mutex and the
// descriptor are seen by ThreadSanitizer, so the thread tests need no excuse
// for Qt's own (uninstrumented) event queue.

#include "device/transfer/transfer_driver.h"

#include <QObject>
#include <QSocketNotifier>

#include <deque>
#include <memory>
#include <mutex>

namespace varnel::logos {

class QueuedTransferDriver final : public TransferDriver {
public:
    /// Create on the user-interface thread; `inner` does the real calls there.
    explicit QueuedTransferDriver(TransferDriver &inner);
    ~QueuedTransferDriver() override;

    void hookReceive(std::function<void(std::string)> onText) override;
    void restoreReceive() override;
    void setConMode(tConnectionMode mode) override;
    void setBaudRate(std::uint32_t baud) override;
    void sendRaw(std::string text) override;
    void then(std::function<void()> f) override;
    void flush() override;

private:
    void enqueue(std::function<void()> call);
    void wakeOwner();
    void onWake();

    TransferDriver &m_inner;
    std::unique_ptr<QObject> m_context;  // lives on the user-interface thread
    int m_wakeFd = -1;                   // eventfd: written by workers, read by the owner
    std::unique_ptr<QSocketNotifier> m_wakeNotifier;
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_pending;
    bool m_draining = false;  // user-interface thread only
};

}  // namespace varnel::logos
