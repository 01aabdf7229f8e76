#pragma once
// The retrieving runner: asks a picture memory for its picture and places the
// groups the device sends into the work picture. Its own file so the receiving
// steps read apart from the shared cycle and thread in thread_frame.h.

#include "device/transfer/thread_frame.h"

#include <array>
#include <vector>

namespace varnel::logos {

/// Retrieves a picture memory into the work picture.
class TThreadFrameReceive final : public TThreadFrame {
public:
    enum class Step { Idle, EnterRaw, AwaitRawAck, SendHeader, AwaitHeaderAck, AwaitSize, AwaitFrames, AwaitData, Abort, AbortEnd, CleanUp };
    using TThreadFrame::TThreadFrame;
    ~TThreadFrameReceive() override;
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
    void TakeData();
    void PlaceLastGroup(int count);
    void Refuse(const char *result);
    const char *CheckJob() override
    {
        m_totalPixels = 0;
        return nullptr;
    }

    CycleValue<Step> m_step{Step::Idle};
    int m_width = 0;
    int m_frameHeight = 0;
    std::array<std::vector<std::uint8_t>, 3> m_buffers;  // red, green, blue
};

}  // namespace varnel::logos
