#include "device/transfer/thread_frame.h"

#include <chrono>
#include <cstdio>

namespace varnel::logos {

std::int64_t MonotonicMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

TThreadFrame::TThreadFrame(Clock clock) : m_clock(std::move(clock)) {}

TThreadFrame::~TThreadFrame()
{
    // Derived destructors terminate first (their steps are gone by now); this
    // only joins a thread that was never told to stop.
    if (m_thread.joinable()) {
        {
            std::lock_guard lock(m_wakeMutex);
            m_terminate = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
}

void TThreadFrame::PrepareTransfer()
{
    m_resetRequest = true;
    SetResult({});
    m_handled = 0;
    Wake();
}

void TThreadFrame::StartTransfer()
{
    if (m_busy || m_startRequest)
        return;  // one transfer at a time
    if (!m_driver || !m_picture) {
        SetResult(kTextFailure);
        m_done = true;
        return;
    }
    if (const char *refusal = CheckJob()) {
        SetResult(refusal);
        m_done = true;
        return;
    }
    m_done = false;
    m_hooked = true;
    m_driver->hookReceive([this](std::string text) { Receive(std::move(text)); });
    m_startRequest = true;
    Wake();
}

void TThreadFrame::AbortTransfer()
{
    if (!m_busy)
        return;
    SetResult(kTextAborted);
    m_abortRequest = true;
    Wake();
}

std::string TThreadFrame::ResultText() const
{
    std::lock_guard lock(m_textMutex);
    return m_resultText;
}

void TThreadFrame::SetResult(const std::string &text)
{
    std::lock_guard lock(m_textMutex);
    m_resultText = text;
}

void TThreadFrame::SetResultIfEmpty(const std::string &text)
{
    std::lock_guard lock(m_textMutex);
    if (m_resultText.empty())
        m_resultText = text;
}

double TThreadFrame::ProgressPercent() const
{
    const std::int64_t total = m_totalPixels.load();
    if (total <= 0)
        return 0.0;
    return double(m_handled.load()) * 100.0 / double(total);
}

void TThreadFrame::Receive(std::string text)
{
    // Replies and records both end with a carriage return: text without one
    // cannot complete a message, so the worker sleeps on.
    const bool mayComplete = text.find('\r') != std::string::npos;
    {
        std::lock_guard lock(m_textMutex);
        m_receiveText.append(text);
    }
    if (mayComplete && !(m_stepOnArrival && StepNow()))
        Wake();
}

bool TThreadFrame::StepNow()
{
    std::unique_lock cycle(m_cycleMutex, std::try_to_lock);
    if (!cycle.owns_lock())
        return false;  // the worker is in a cycle and looks at the text next
    std::int64_t now = m_clock();
    std::int64_t due = CycleLocked(now);
    while (due <= now) {
        now = m_clock();
        due = CycleLocked(now);
    }
    // The worker sleeps until its own deadline; an earlier one (a pause, the
    // start of a time-out) needs it awake.
    std::lock_guard lock(m_wakeMutex);
    if (due < m_sleepUntil) {
        m_sleepUntil = due;
        ++m_generation;
        m_wake.notify_all();
    }
    return true;
}

std::string TThreadFrame::ReceiveText() const
{
    std::lock_guard lock(m_textMutex);
    return m_receiveText;
}

MessageKind TThreadFrame::Scan()
{
    std::lock_guard lock(m_textMutex);
    return ScanMessage(m_receiveText, m_message);
}

bool TThreadFrame::ReceiveContains(std::string_view text)
{
    std::lock_guard lock(m_textMutex);
    return m_receiveText.find(text) != std::string::npos;
}

void TThreadFrame::SendText(const std::string &text)
{
    {
        std::lock_guard lock(m_textMutex);
        m_receiveText.clear();
    }
    m_driver->sendRaw(text);
}

void TThreadFrame::SendRecord(std::uint8_t type, std::uint16_t parameter, std::span<const std::uint8_t> data)
{
    SendText(BuildRecord(type, parameter, data) + std::string(kLineEnd));
}

void TThreadFrame::SendReply(bool ack)
{
    SendText(std::string(ack ? kAck : kNak) + std::string(kLineEnd));
}

void TThreadFrame::CleanUp()
{
    m_hooked = false;
    m_driver->restoreReceive();
    m_driver->setBaudRate(kRegisterBaud);
    m_driver->setConMode(tConnectionMode::MODE_VAR);
    // Busy and done change once the driver is really back, so a window that sees
    // "done" may start the next transfer at once. The step is Idle before this is
    // called, so a window that sees "done" sees Idle too.
    m_driver->then([this] {
        m_busy = false;
        m_done = true;
    });
}

std::int64_t TThreadFrame::Cycle(std::int64_t now)
{
    std::lock_guard cycle(m_cycleMutex);
    return CycleLocked(now);
}

std::int64_t TThreadFrame::CycleLocked(std::int64_t now)
{
    if (m_resetRequest.exchange(false)) {
        m_pauseUntil = 0;
        OnReset();
    } else if (m_startRequest.exchange(false)) {
        m_busy = true;
        m_done = false;
        m_pauseUntil = 0;
        OnStart();
    } else if (m_abortRequest.exchange(false)) {
        if (InTransfer()) {
            m_pauseUntil = 0;
            OnAbort();
        }
    }
    const std::int64_t due = now < m_pauseUntil ? m_pauseUntil : DoStep(now);
    if (m_resetRequest || m_startRequest || m_abortRequest)
        return now;  // another request waits for the next cycle
    return due;
}

void TThreadFrame::Wake()
{
    {
        std::lock_guard lock(m_wakeMutex);
        ++m_generation;
    }
    m_wake.notify_all();
}

void TThreadFrame::Run()
{
    if (m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_wakeMutex);
        m_terminate = false;
    }
    m_thread = std::thread([this] { ThreadLoop(); });
}

void TThreadFrame::ThreadLoop()
{
    for (;;) {
        std::uint64_t seen = 0;
        {
            std::lock_guard lock(m_wakeMutex);
            if (m_terminate)
                break;
            seen = m_generation;
        }
        {
            std::lock_guard cycle(m_cycleMutex);
            const std::int64_t due = CycleLocked(m_clock());
            std::lock_guard lock(m_wakeMutex);
            m_sleepUntil = due;  // set under the cycle lock: the latest cycle's word holds
        }
        std::unique_lock lock(m_wakeMutex);
        const auto woken = [&] { return m_terminate || m_generation != seen; };
        if (woken())
            continue;
        if (m_sleepUntil == kNever) {
            m_wake.wait(lock, woken);
        } else {
            const std::int64_t now = m_clock();
            if (m_sleepUntil > now)
                m_wake.wait_for(lock, std::chrono::milliseconds(m_sleepUntil - now), woken);
        }
    }
    std::lock_guard cycle(m_cycleMutex);
    if (InTransfer())
        StopMidTransfer();
}

void TThreadFrame::Terminate()
{
    {
        std::lock_guard lock(m_wakeMutex);
        m_terminate = true;
        ++m_generation;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    } else {
        std::lock_guard cycle(m_cycleMutex);
        if (InTransfer())
            StopMidTransfer();  // driven by hand: end it here
    }
    if (m_driver) {
        if (m_hooked.exchange(false)) {  // started but never taken up
            m_driver->restoreReceive();
            m_done = true;
        }
        m_driver->flush();
    }
}

}  // namespace varnel::logos
