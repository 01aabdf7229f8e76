#pragma once
// Counts the bytes a transfer exchanges and times the application's answers,
// passing every call on to the driver it wraps. Used on the user-interface
// thread only (inside a QueuedTransferDriver): the window's time-left estimate
// and the timing program read it there.

#include "device/transfer/transfer_driver.h"

#include <QElapsedTimer>

#include <cstdint>

namespace varnel::logos {

/// What crossed the link during a transfer (records, replies and "6LM").
struct TransferStats {
    std::uint64_t bytesSent = 0;
    std::uint64_t bytesReceived = 0;
    std::uint64_t sends = 0;
    /// The application's own share of the time: from the arrival of text to the
    /// next send, summed over the sends that followed an arrival.
    std::uint64_t answerNs = 0;
    std::uint64_t answers = 0;
};

class CountingTransferDriver final : public TransferDriver {
public:
    explicit CountingTransferDriver(TransferDriver &inner) : m_inner(inner) {}

    void hookReceive(std::function<void(std::string)> onText) override;
    void restoreReceive() override { m_inner.restoreReceive(); }
    void setConMode(tConnectionMode mode) override { m_inner.setConMode(mode); }
    void setBaudRate(std::uint32_t baud) override { m_inner.setBaudRate(baud); }
    void sendRaw(std::string text) override;
    void then(std::function<void()> f) override { m_inner.then(std::move(f)); }
    void flush() override { m_inner.flush(); }

    const TransferStats &stats() const { return m_stats; }
    /// Starts counting afresh (before a transfer).
    void reset();

private:
    TransferDriver &m_inner;
    TransferStats m_stats;
    QElapsedTimer m_lastArrival;
};

}  // namespace varnel::logos
