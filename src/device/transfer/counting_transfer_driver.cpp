/*
 * Wraps another driver, passing every call on while adding up bytes sent, bytes received and
 * sends. The time from each text arrival to the next send is added to the answer time, and reset()
 * clears every total.
 */
#include "device/transfer/counting_transfer_driver.h"

namespace varnel::logos {

void CountingTransferDriver::hookReceive(std::function<void(std::string)> onText)
{
    m_inner.hookReceive([this, onText = std::move(onText)](std::string text) {
        m_stats.bytesReceived += text.size();
        m_lastArrival.start();
        onText(std::move(text));
    });
}

void CountingTransferDriver::sendRaw(std::string text)
{
    m_stats.bytesSent += text.size();
    ++m_stats.sends;
    // Only the first send after an arrival counts as an answer, because invalidating the timer
    // keeps later sends from adding more time.
    if (m_lastArrival.isValid()) {
        m_stats.answerNs += std::uint64_t(m_lastArrival.nsecsElapsed());
        ++m_stats.answers;
        m_lastArrival.invalidate();
    }
    m_inner.sendRaw(std::move(text));
}

void CountingTransferDriver::reset()
{
    m_stats = {};
    m_lastArrival.invalidate();
}

}  // namespace varnel::logos
