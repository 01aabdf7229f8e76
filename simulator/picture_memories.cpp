/*
 * Keeps the simulated device's logo and frame pictures and keeps DeviceModel's LEMPTYL, LEMPTYF
 * and LINF registers in step with them. Pictures arrive directly through put, or through a timed
 * store: startStore reads LMODE, LCURRENT and the capture size and schedules finishStore. A
 * generation counter lets abortStore or a newer store void a finish that is still pending. Which
 * memories exist follows the counts in the model's profile, and every register change is broadcast
 * through DeviceModel.
 */
#include "picture_memories.h"

#include "device_model.h"

#include <algorithm>

namespace varnel::sim {

// Logo slot 9 is named "animated" whatever the model; frames and other logos are named by their
// slot number.
std::string MemoryRef::name() const
{
    if (frame)
        return "frame" + std::to_string(slot);
    if (slot == 9)
        return "animated";
    return "logo" + std::to_string(slot);
}

PictureMemories::PictureMemories(DeviceModel &device) : m_device(device) {}

// The static empty optional lets this return a reference even for a memory the model lacks, such
// as a logo slot above the profile's logo count.
const std::optional<StoredPicture> &PictureMemories::memory(MemoryRef ref) const
{
    static const std::optional<StoredPicture> none;
    if (!exists(ref))
        return none;
    return ref.frame ? m_frames[ref.slot] : m_logos[ref.slot];
}

// Slot 0 and slots out of range never exist. Logo 9 exists only on models with an animated memory.
bool PictureMemories::exists(MemoryRef ref) const
{
    if (ref.frame)
        return ref.slot >= 1 && ref.slot <= m_device.m_profile.frames;
    if (ref.slot == 9)
        return m_device.m_profile.animated > 0;
    return ref.slot >= 1 && ref.slot <= m_device.m_profile.logos;
}

// A picture for a memory that does not exist is dropped without any report. infoShown is decided
// now, before the delay: LINFINDEX 102 means frame 2, and 3 means logo 3.
void PictureMemories::put(MemoryRef ref, StoredPicture picture)
{
    if (!exists(ref))
        return;
    (ref.frame ? m_frames[ref.slot] : m_logos[ref.slot]) = std::move(picture);
    updateBits();
    const bool infoShown = static_cast<int>(m_device.reg(Reg::LINFINDEX)) == (ref.frame ? 100 + ref.slot : ref.slot);
    // The bits are stored at once but reported only after kMemoryReportDelayMs. The callback
    // captures this, so the object must still be alive when the device runs it.
    m_device.schedule(DeviceModel::kMemoryReportDelayMs, [this, infoShown] {
        m_device.broadcast(m_device.report(idx(Reg::LEMPTYL)));
        m_device.broadcast(m_device.report(idx(Reg::LEMPTYF)));
        if (infoShown)
            reportInfo();
    });
}

void PictureMemories::announceBits()
{
    if (updateBits()) {
        m_device.broadcast(m_device.report(idx(Reg::LEMPTYL)));
        m_device.broadcast(m_device.report(idx(Reg::LEMPTYF)));
    }
}

// Example: with logos 1 and 3 held and the rest empty, LEMPTYL becomes 506 (0x1FA). Slots the
// model lacks are never filled, so they stay empty.
bool PictureMemories::updateBits()
{
    // A set bit marks an empty memory; memories the model lacks count as empty.
    std::uint32_t logos = 0;
    for (int k = 1; k <= 9; ++k)
        if (!m_logos[k])
            logos |= 1u << (k - 1);
    std::uint32_t frames = 0;
    for (int k = 1; k <= 4; ++k)
        if (!m_frames[k])
            frames |= 1u << (k - 1);
    const bool changed = logos != m_device.reg(Reg::LEMPTYL) || frames != m_device.reg(Reg::LEMPTYF);
    m_device.reg(Reg::LEMPTYL) = logos;
    m_device.reg(Reg::LEMPTYF) = frames;
    return changed;
}

// LINFINDEX 101..104 selects frame 1..4 and 1..9 selects a logo. Any other value sets and reports
// nothing. An empty memory reports style 0, size 0, 1 frame and a refresh of 40. LINFTRANS is
// reported as it stands.
void PictureMemories::reportInfo()
{
    const std::uint32_t n = m_device.reg(Reg::LINFINDEX);
    MemoryRef ref;
    if (n >= 101 && n <= 104)
        ref = {true, static_cast<int>(n - 100)};
    else if (n >= 1 && n <= 9)
        ref = {false, static_cast<int>(n)};
    else
        return;
    const auto &pic = memory(ref);
    // style: 0 empty or plain, 1 keyed, 2 animated
    m_device.reg(Reg::LINFSTYLE) = !pic ? 0 : (pic->frames > 1 ? 2 : (pic->keyed ? 1 : 0));
    m_device.reg(Reg::LINFPIXELSIZ) = pic ? static_cast<std::uint32_t>(pic->width) : 0;
    m_device.reg(Reg::LINFLINESIZ) = pic ? static_cast<std::uint32_t>(pic->frameHeight) : 0;
    // The frame count is clamped to 1..255, and a delay of 0 or less falls back to 40.
    m_device.reg(Reg::LINFNFRAMES) = pic ? static_cast<std::uint32_t>(std::clamp(pic->frames, 1, 255)) : 1;
    m_device.reg(Reg::LINFREFRESH) = pic && pic->delayMs > 0 ? static_cast<std::uint32_t>(pic->delayMs) : 40;
    for (Reg r : {Reg::LINFSTYLE, Reg::LINFPIXELSIZ, Reg::LINFLINESIZ, Reg::LINFNFRAMES, Reg::LINFREFRESH,
                  Reg::LINFTRANS})
        m_device.broadcast(m_device.report(idx(r)));
}

// LMODE and LCURRENT are latched here, so writes made during the store do not change it. The
// generation is raised before the never-ends check, so an earlier pending finish is voided even
// then.
void PictureMemories::startStore()
{
    m_mode = m_device.reg(Reg::LMODE);
    m_slot = m_device.reg(Reg::LCURRENT);
    m_running = true;
    const std::uint64_t generation = ++m_generation;
    if (m_neverEnds)
        return;  // targeted fault: LSTORE stays 1
    // The device writes its flash at about 65536 bytes per 2.4 s (still logos and
    // frames) or per 655 s (animated logos, which store every captured frame);
    // an erase takes a second.
    std::int64_t durationMs = DeviceModel::kStoreBaseMs;
    // The product is taken in 64 bits so large captures cannot overflow. Still stores add pixels×3
    // bytes at the still chunk rate. Animated stores round the pixels up to whole
    // kAnimatedPixelBlock blocks and multiply by LNFRAMESCAP. Erases and other modes take only the
    // base time.
    const std::uint64_t pixels = std::uint64_t(m_device.reg(Reg::LPIXELSIZCAP)) * m_device.reg(Reg::LLINESIZCAP);
    if (m_mode == 1 || m_mode == 3) {
        durationMs +=
            static_cast<std::int64_t>(pixels * 3 * DeviceModel::kFlashStillChunkMs / DeviceModel::kFlashChunkBytes);
    } else if (m_mode == 2) {
        const std::uint64_t blocks = (pixels + DeviceModel::kAnimatedPixelBlock - 1) / DeviceModel::kAnimatedPixelBlock;
        durationMs += static_cast<std::int64_t>(blocks * DeviceModel::kAnimatedPixelBlock *
                                                m_device.reg(Reg::LNFRAMESCAP) * 3 *
                                                DeviceModel::kFlashAnimatedChunkMs / DeviceModel::kFlashChunkBytes);
    }
    m_device.schedule(durationMs, [this, generation] { finishStore(generation); });
}

void PictureMemories::finishStore(std::uint64_t generation)
{
    // A stale generation, left by an abort or a newer store, returns here without touching the
    // memories or LSTORE.
    if (generation != m_generation || !m_running)
        return;
    m_running = false;
    const int slot = static_cast<int>(m_slot);
    auto captured = [&](int frames) {
        StoredPicture pic;
        // Width and height are at least 1, so a zero capture size still gives a 1×1 picture and
        // the ramp's divisors stay non-zero.
        pic.width = static_cast<int>(std::max<std::uint32_t>(m_device.reg(Reg::LPIXELSIZCAP), 1));
        pic.frameHeight = static_cast<int>(std::max<std::uint32_t>(m_device.reg(Reg::LLINESIZCAP), 1));
        pic.frames = frames;
        pic.delayMs = static_cast<int>(m_device.reg(Reg::LREFRESHCAP));
        pic.rgb.resize(std::size_t(pic.width) * pic.height() * 3);
        for (int y = 0; y < pic.height(); ++y)  // a colour ramp stands for the live picture
            for (int x = 0; x < pic.width; ++x) {
                std::uint8_t *p = &pic.rgb[(std::size_t(y) * pic.width + x) * 3];
                p[0] = static_cast<std::uint8_t>(x * 255 / std::max(pic.width - 1, 1));
                p[1] = static_cast<std::uint8_t>(y * 255 / std::max(pic.height() - 1, 1));
                p[2] = 128;
            }
        return pic;
    };
    // Modes 1, 2 and 3 store a still logo, the animated logo 9 or a frame. Modes 4 and 5 erase
    // logos or frames, with slot 0 erasing all of them. A slot out of range stores nothing, yet
    // LSTORE still returns to 0 below.
    switch (m_mode) {
    case 1:
        if (slot >= 1 && slot <= m_device.m_profile.logos)
            m_logos[slot] = captured(1);
        break;
    case 2:
        if (slot == 9 && m_device.m_profile.animated > 0)
            m_logos[9] = captured(static_cast<int>(m_device.reg(Reg::LNFRAMESCAP)));
        break;
    case 3:
        if (slot >= 1 && slot <= m_device.m_profile.frames)
            m_frames[slot] = captured(1);
        break;
    case 4:
        for (int k = 1; k <= 9; ++k)
            if (slot == 0 || slot == k)
                m_logos[k].reset();
        break;
    case 5:
        for (int k = 1; k <= 4; ++k)
            if (slot == 0 || slot == k)
                m_frames[k].reset();
        break;
    default:
        break;
    }
    // The bits are reported only if they changed, and before LSTORE 0, so a client that sees the
    // store end already has the new bits.
    announceBits();
    m_device.setAndBroadcast(Reg::LSTORE, 0);
}

// Under the never-ends fault an abort does nothing and LSTORE stays 1. Otherwise raising the
// generation makes the scheduled finish return early.
void PictureMemories::abortStore()
{
    if (m_running && !m_neverEnds) {
        m_running = false;
        ++m_generation;
        m_device.setAndBroadcast(Reg::LSTORE, 0);
    }
}

}  // namespace varnel::sim
