#pragma once
// The sending runner: walks the work picture group by group and sends it to a
// picture memory, each record waiting for the device's ACK. Its own file so the
// sending steps read apart from the shared cycle and thread in thread_frame.h.

#include "device/transfer/thread_frame.h"

#include <functional>

namespace varnel::logos {

/// Sends the work picture to a picture memory.
class TThreadFrameRaw final : public TThreadFrame {
public:
    enum class Step {
        Idle, EnterRaw, AwaitRawAck, SendHeader, SendSize, SendFrames, SendBegin, NextGroup, AfterRepeat,
        SendRed, SendGreen, SendBlue, Abort, AbortSend, Finish, CleanUp
    };
    using TThreadFrame::TThreadFrame;
    ~TThreadFrameRaw() override;
    /// Safe to poll from any thread (see CycleValue).
    Step CurrentStep() const { return m_step.Polled(); }

protected:
    std::int64_t DoStep(std::int64_t now) override;
    void OnStart() override;
    void OnReset() override { m_step = Step::Idle; }
    void OnAbort() override { m_step = Step::Abort; }
    bool InTransfer() const override { return m_step != Step::Idle; }
    void StopMidTransfer() override;

private:
    std::int64_t TimeoutCheck(std::int64_t now);
    /// A waiting step: on ACK calls `onAck`; on a refusal or an unexpected record
    /// goes back to the resume step (or aborts after repeated refusals); on
    /// nothing checks the time-out. Returns when the next cycle is due.
    std::int64_t AwaitAck(std::int64_t now, const std::function<void()> &onAck);
    /// Counts a refusal of the record sent by `refused`; true when it was one too many.
    bool Refused(Step refused);
    const char *CheckJob() override;
    PixelGroup ReadNextGroup();
    void SendComponent(int component);
    void NextGroupOnAck();

    CycleValue<Step> m_step{Step::Idle};
    Step m_resume = Step::Idle;
    Step m_refused = Step::Idle;
    std::int64_t m_lastSend = 0;
    int m_refusals = 0;
    int m_frameHeight = 1;
    PixelGroup m_group;
    PixelGroup m_previous;
    bool m_readFailed = false;  ///< the picture changed under the transfer
};

}  // namespace varnel::logos
