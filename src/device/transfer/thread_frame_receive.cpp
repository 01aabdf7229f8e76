/*
 * Retrieves a picture memory one step at a time: each DoStep call runs the current Step and
 * returns when the next call is due, or kNever where it waits for the device's text. The dialogue
 * enters raw mode, raises the baud rate, sends a header with kind and slot, and requests the
 * picture. It then takes a size record (width, frame height) and a frames record (count, delay),
 * which together size the work picture, and places data and repeat records until the end record.
 * Every path ends in CleanUp, which returns the runner to Idle.
 */
#include "device/transfer/thread_frame_receive.h"

#include <algorithm>
#include <mutex>

namespace varnel::logos {

TThreadFrameReceive::~TThreadFrameReceive()
{
    Terminate();
}

void TThreadFrameReceive::OnStart()
{
    // Width and frame height stay 0 until the size record arrives, and emptied buffers mean a
    // repeat before any data places nothing left from an earlier run.
    m_step = Step::EnterRaw;
    m_cursor = {};
    m_width = 0;
    m_frameHeight = 0;
    for (auto &b : m_buffers)
        b.clear();
}

void TThreadFrameReceive::StopMidTransfer()
{
    // No refusal is sent while the raw-mode request has not gone out yet or once CleanUp is
    // reached; an earlier, more specific result is kept.
    if (m_step != Step::CleanUp && m_step != Step::EnterRaw)
        SendReply(false);
    SetResultIfEmpty(kTextAborted);
    m_step = Step::Idle;
    CleanUp();
}

void TThreadFrameReceive::Refuse(const char *result)
{
    // A null result keeps whatever result is already set; the refusal goes out either way, and the
    // next step cleans up.
    if (result)
        SetResult(result);
    SendReply(false);
    m_step = Step::CleanUp;
}

void TThreadFrameReceive::TakeData()
{
    // The low four bits pick the component, 1 red to 3 blue, stored in buffers 0 to 2; other codes
    // leave the buffers alone but are still answered. Example: parameter 0x33 is blue, run-length
    // coded, closing the group.
    const int component = m_message.parameter & kComponentMask;
    if (component >= kRed && component <= kBlue) {
        auto &buffer = m_buffers[std::size_t(component - 1)];
        const auto bytes = m_message.bytes();
        if (m_message.parameter & kRunLengthCoded)
            buffer = DecodeRunLength(bytes, kMaxGroup);
        else
            buffer.assign(bytes.begin(), bytes.begin() + std::min<std::size_t>(bytes.size(), kMaxGroup));
        // The closing component's length sets how many pixels are placed; bytes missing from
        // shorter red or green buffers are written as 0.
        if (m_message.parameter & kGroupClose)
            PlaceLastGroup(int(buffer.size()));
    }
}

void TThreadFrameReceive::PlaceLastGroup(int count)
{
    std::lock_guard lock(m_picture->mutex);
    const int n = PlaceGroup(m_picture->view(), m_cursor, m_buffers[0], m_buffers[1], m_buffers[2], count);
    // m_handled counts pixels actually written, which is fewer than count at the picture's end.
    m_handled += std::uint32_t(n);
}

std::int64_t TThreadFrameReceive::DoStep(std::int64_t now)
{
    switch (m_step) {
    case Step::Idle:
        return kNever;
    case Step::EnterRaw:
        m_driver->setConMode(tConnectionMode::MODE_RAW);
        SendText("6LM");
        m_step = Step::AwaitRawAck;
        return now;
    case Step::AwaitRawAck:
        if (!ReceiveContains(kAck))
            return kNever;
        m_driver->setBaudRate(kTransferBaud);
        Pause(now + 100);
        m_step = Step::SendHeader;
        return now + 100;
    case Step::SendHeader: {
        const std::uint8_t data[] = {m_kindCode, m_slotIndex};
        SendRecord(kTypeControl, kCtlHeader, data);
        m_step = Step::AwaitHeaderAck;
        return now;
    }
    case Step::AwaitHeaderAck: {
        const MessageKind k = Scan();
        if (k == MessageKind::None)
            return kNever;
        if (k == MessageKind::Ack) {
            SendRecord(kTypeControl, kCtlRequest);
            m_step = Step::AwaitSize;
        }
        return now;
    }
    case Step::AwaitSize: {
        const MessageKind k = Scan();
        if (k == MessageKind::None)
            return kNever;
        if (!m_message.isRecord(kTypeControl, kCtlSize) || m_message.length < 4)
            return now;  // anything else is ignored
        // Both values are big-endian: bytes 07 80 00 10 give width 1920 and frame height 16.
        const int w = (m_message.data[0] << 8) | m_message.data[1];
        const int fh = (m_message.data[2] << 8) | m_message.data[3];
        if (w == 0 && fh == 0) {
            Refuse(kTextEmptyMemory);
        } else if (w == 0 || fh == 0 || std::int64_t(w) * fh * 3 > kLargestMemoryBytes) {
            Refuse(kTextBadSize);
        } else {
            m_width = w;
            m_frameHeight = fh;
            m_totalPixels = std::int64_t(w) * fh;
            SendReply(true);
            m_step = Step::AwaitFrames;
        }
        return now;
    }
    case Step::AwaitFrames: {
        const MessageKind k = Scan();
        if (k == MessageKind::None)
            return kNever;
        // Unlike the size step, which ignores other records, any other record here ends the
        // retrieval.
        if (!m_message.isRecord(kTypeControl, kCtlFrames) || m_message.length < 3) {
            Refuse(kTextUnexpected);
            return now;
        }
        const int count = m_message.data[0];
        const std::int64_t height = std::int64_t(m_frameHeight) * count;
        if (count == 0 || std::int64_t(m_width) * height * 3 > kLargestMemoryBytes) {
            Refuse(kTextBadSize);
            return now;
        }
        bool allocated = false;
        {
            std::lock_guard lock(m_picture->mutex);
            // The frames are stacked top to bottom in one image, filled black so pixels the device
            // never sends stay black, under the mutex because the picture is shared.
            m_picture->image = QImage(m_width, int(height), kWorkFormat);
            allocated = !m_picture->image.isNull();
            if (allocated)
                m_picture->image.fill(Qt::black);
        }
        if (!allocated) {
            Refuse(kTextFailure);
            return now;
        }
        m_frameCount = std::uint8_t(count);
        m_frameDelay = std::uint16_t((m_message.data[1] << 8) | m_message.data[2]);
        m_totalPixels = std::int64_t(m_width) * height;
        SendReply(true);
        m_step = Step::AwaitData;
        return now;
    }
    case Step::AwaitData: {
        const MessageKind k = Scan();
        if (k == MessageKind::None)
            return kNever;
        if (k != MessageKind::Record)
            return now;
        // Data and repeat records get a positive reply, the end record none, and other record
        // types are skipped without a reply. A repeat takes its count from the blue buffer, the
        // last component of a group.
        if (m_message.type == kTypeData) {
            TakeData();
            SendReply(true);
        } else if (m_message.type == kTypeRepeat) {
            // The previous group again, `parameter` more times.
            for (int i = 0; i < m_message.parameter; ++i)
                PlaceLastGroup(int(m_buffers[2].size()));
            SendReply(true);
        } else if (m_message.type == kTypeEnd) {
            m_step = Step::CleanUp;
        }
        return now;
    }
    case Step::Abort:
        SendReply(false);
        Pause(now + 100);
        m_step = Step::AbortEnd;
        return now + 100;
    case Step::AbortEnd:
        SetResult(kTextAborted);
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
