/*
 * Sends a picture to the device as a chain of steps, one run by DoStep in each cycle. The steps
 * switch the link to raw mode, send the header, size, frame and begin records, and then send each
 * pixel group as red, green and blue records, each waiting for an acknowledgement. A run of groups
 * equal to the last one sent becomes a single repeat record. A refusal sends again the record
 * named by m_resume. A time-out, too many refusals or a failed read leads to Abort, which pauses,
 * sends an abort record and cleans up.
 */
#include "device/transfer/thread_frame_raw.h"

#include <cstdio>
#include <mutex>

namespace varnel::logos {

// The worker is stopped here while this object's step overrides still exist, since the base
// destructor only joins a thread never told to stop.
TThreadFrameRaw::~TThreadFrameRaw()
{
    Terminate();
}

// Runs on the user-interface thread under the picture's lock. A null image passes the format test
// and gives a pixel total of 0.
const char *TThreadFrameRaw::CheckJob()
{
    std::lock_guard lock(m_picture->mutex);
    const QImage &img = m_picture->image;
    // Sizes travel as 16-bit numbers: a larger side would arrive wrapped.
    if (img.width() > 65535 || FrameHeightOf(img.height(), m_frameCount) > 65535)
        return kTextTooLarge;
    if (!img.isNull() && img.format() != kWorkFormat)
        return kTextFailure;
    m_totalPixels = std::int64_t(img.width()) * img.height();
    return nullptr;
}

// Taken inside a cycle once a start request is seen, so all step state is cleared before EnterRaw
// runs. The frame height is fixed here for the whole transfer.
void TThreadFrameRaw::OnStart()
{
    m_step = Step::EnterRaw;
    m_resume = Step::Idle;
    m_refused = Step::Idle;
    m_refusals = 0;
    m_cursor = {};
    m_group.size = 0;
    m_previous.size = 0;
    m_readFailed = false;
    std::lock_guard lock(m_picture->mutex);
    m_frameHeight = FrameHeightOf(m_picture->image.height(), m_frameCount);
}

void TThreadFrameRaw::StopMidTransfer()
{
    // EnterRaw has sent nothing yet, and CleanUp follows an end or abort record that has already
    // gone out, so only the steps between them send an abort.
    if (m_step != Step::CleanUp && m_step != Step::EnterRaw)
        SendRecord(kTypeAbort, 0);
    SetResultIfEmpty(kTextAborted);
    m_step = Step::Idle;
    CleanUp();
}

std::int64_t TThreadFrameRaw::TimeoutCheck(std::int64_t now)
{
    // For example, a send at 1000 and a cycle at 2500 return 4000 as the next wake-up unless text
    // arrives first. A cycle at 4000 or later times out.
    if (now - m_lastSend >= kAnswerTimeoutMs) {
        SetResultIfEmpty(kTextTimedOut);
        m_step = Step::Abort;
        return now;
    }
    return m_lastSend + kAnswerTimeoutMs;
}

// Refusals are counted in a row for the same step. A refusal of another step starts the count
// again at one, and the fifth in a row sends the transfer to Abort.
bool TThreadFrameRaw::Refused(Step refused)
{
    if (refused != m_refused) {
        m_refused = refused;
        m_refusals = 0;
    }
    if (++m_refusals >= kMaxRefusals) {
        SetResultIfEmpty(kTextRefused);
        m_step = Step::Abort;
        return true;
    }
    return false;
}

std::int64_t TThreadFrameRaw::AwaitAck(std::int64_t now, const std::function<void()> &onAck)
{
    // None means no complete message has arrived yet. Any message other than an ACK counts as a
    // refusal.
    const MessageKind k = Scan();
    if (k == MessageKind::None)
        return TimeoutCheck(now);
    if (k == MessageKind::Ack) {
        // For example, after a refused header is sent again, m_refused is SendHeader while this
        // ACK arrives in SendSize, so the count starts over.
        if (m_step != m_refused) {  // this ACK is not the one that follows a refusal
            m_refused = Step::Idle;
            m_refusals = 0;
        }
        onAck();
        return now;
    }
    if (!Refused(m_resume))
        m_step = m_resume;  // back to the step that sent the refused record
    return now;
}

PixelGroup TThreadFrameRaw::ReadNextGroup()
{
    std::lock_guard lock(m_picture->mutex);
    const PixelView view = m_picture->readView();
    PixelGroup g = ReadGroup(view, m_frameHeight, m_cursor);
    m_handled += std::uint32_t(g.size);
    // Nothing read before the end of a picture that had pixels: it was changed
    // under the transfer.
    if (g.size == 0 && m_totalPixels > 0 && !(view.bits && m_cursor.row >= view.height))
        m_readFailed = true;
    return g;
}

void TThreadFrameRaw::SendComponent(int component)
{
    const auto plain = ComponentBytes(m_group, component);
    bool coded = false;
    const auto data = CodeComponent(plain, coded);
    // The parameter is the component number with flag bits: run-length coding when CodeComponent
    // chose it, and kGroupClose on blue, the last record of a group.
    std::uint16_t code = std::uint16_t(component);
    if (coded)
        code |= kRunLengthCoded;
    if (component == kBlue)
        code |= kGroupClose;
    SendRecord(kTypeData, code, data);
}

void TThreadFrameRaw::NextGroupOnAck()
{
    m_group = ReadNextGroup();
    std::uint16_t repeat = 0;
    // For example, if A was just sent and the groups read next are A, A, B, then repeat is 2 and B
    // is left in m_group. A run longer than kMaxRepeat sends the next equal group in full.
    while (!m_readFailed && m_group.size > 0 && m_group == m_previous && repeat < kMaxRepeat) {
        ++repeat;
        m_group = ReadNextGroup();
    }
    if (m_readFailed) {
        char where[32];
        // The result becomes the column and row where reading stopped, unless a result text is
        // already set.
        std::snprintf(where, sizeof where, "%d %d", m_cursor.col, m_cursor.row);
        SetResultIfEmpty(where);
        m_step = Step::Abort;
        return;
    }
    // An empty group after repeats still sends the repeat record, and AfterRepeat then moves to
    // Finish.
    if (m_group.size == 0 && repeat == 0) {
        m_step = Step::Finish;
        return;
    }
    m_previous = m_group;
    if (repeat > 0) {
        SendRecord(kTypeRepeat, repeat);
        m_step = Step::AfterRepeat;
    } else {
        m_step = Step::SendRed;
    }
}

std::int64_t TThreadFrameRaw::DoStep(std::int64_t now)
{
    switch (m_step) {
    case Step::Idle:
        return kNever;
    case Step::EnterRaw:
        // SendText clears old receive text first, so only text arriving after this send is looked
        // at.
        m_driver->setConMode(tConnectionMode::MODE_RAW);
        SendText("6LM");
        m_lastSend = now;
        m_step = Step::AwaitRawAck;
        return now;
    case Step::AwaitRawAck:
        if (ReceiveContains(kAck)) {
            m_driver->setBaudRate(kTransferBaud);
            // While now is before the pause, CycleLocked returns the pause time without calling
            // DoStep, so nothing is sent for 100 ms after the baud change.
            Pause(now + 100);
            m_step = Step::SendHeader;
            return now + 100;
        }
        return TimeoutCheck(now);
    case Step::SendHeader: {
        const std::uint8_t data[] = {m_kindCode, m_slotIndex};
        SendRecord(kTypeControl, kCtlHeader, data);
        m_lastSend = now;
        // A refusal of this record sends it again from m_resume. The next step waits for the ACK
        // and then sends the following record.
        m_resume = Step::SendHeader;
        m_step = Step::SendSize;
        return now;
    }
    case Step::SendSize:
        return AwaitAck(now, [&] {
            int w = 0, h = 0;
            {
                std::lock_guard lock(m_picture->mutex);
                w = m_picture->image.width();
                h = m_picture->image.height();
            }
            const int fh = h > 0 ? FrameHeightOf(h, m_frameCount) : 0;
            const std::uint8_t data[] = {std::uint8_t(w >> 8), std::uint8_t(w), std::uint8_t(fh >> 8), std::uint8_t(fh)};
            SendRecord(kTypeControl, kCtlSize, data);
            m_lastSend = now;
            m_resume = Step::SendSize;
            m_step = Step::SendFrames;
        });
    case Step::SendFrames:
        return AwaitAck(now, [&] {
            const std::uint16_t delay = m_frameDelay;
            const std::uint8_t data[] = {m_frameCount, std::uint8_t(delay >> 8), std::uint8_t(delay)};
            SendRecord(kTypeControl, kCtlFrames, data);
            m_lastSend = now;
            m_resume = Step::SendFrames;
            m_step = Step::SendBegin;
        });
    case Step::SendBegin:
        return AwaitAck(now, [&] {
            SendRecord(kTypeControl, kCtlBegin);
            m_previous.size = 0;
            // TimeoutCheck gives up only after kBeginAllowanceMs plus kAnswerTimeoutMs, which is
            // 243000 ms.
            m_lastSend = now + kBeginAllowanceMs;  // the device may take minutes to answer
            m_resume = Step::SendBegin;
            m_step = Step::NextGroup;
        });
    case Step::NextGroup:
        return AwaitAck(now, [&] {
            m_lastSend = now;
            m_resume = Step::NextGroup;
            NextGroupOnAck();
        });
    case Step::AfterRepeat: {
        const MessageKind k = Scan();
        if (k == MessageKind::None)
            return TimeoutCheck(now);
        if (k == MessageKind::Ack) {
            m_refusals = 0;
            m_refused = Step::Idle;
            m_resume = Step::AfterRepeat;
            m_step = m_group.size > 0 ? Step::SendRed : Step::Finish;
        } else {
            Refused(Step::AfterRepeat);  // ignored, but not for ever
        }
        return now;
    }
    case Step::SendRed:
        SendComponent(kRed);
        m_lastSend = now;
        m_resume = Step::SendRed;
        m_step = Step::SendGreen;
        return now;
    case Step::SendGreen:
        return AwaitAck(now, [&] {
            SendComponent(kGreen);
            m_lastSend = now;
            m_resume = Step::SendGreen;
            m_step = Step::SendBlue;
        });
    case Step::SendBlue:
        return AwaitAck(now, [&] {
            SendComponent(kBlue);
            m_lastSend = now;
            m_resume = Step::SendBlue;
            m_step = Step::NextGroup;
        });
    case Step::Abort:
        Pause(now + 100);
        m_step = Step::AbortSend;
        return now + 100;
    case Step::AbortSend:
        SendRecord(kTypeAbort, 0);
        m_step = Step::CleanUp;
        return now;
    case Step::Finish:
        SendRecord(kTypeEnd, 0);
        m_step = Step::CleanUp;
        return now;
    case Step::CleanUp:
        m_step = Step::Idle;  // before CleanUp hands over "done": see CleanUp
        CleanUp();
        return kNever;
    }
    return kNever;
}

}  // namespace varnel::logos
