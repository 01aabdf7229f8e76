#pragma once
// The simulated device's logo and frame memories: what they hold, the
// LEMPTYL/LEMPTYF bits, the picture information (LINF...) of one memory, and
// the store or erase that LSTORE starts, which takes the time the device's
// flash writes take. Kept apart from the registers, which only point here.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel::sim {

class DeviceModel;

/// A picture held in one of the device's memories (24-bit, frames stacked).
struct StoredPicture {
    int width = 0;
    int frameHeight = 0;
    int frames = 1;
    int delayMs = 0;
    bool keyed = false;
    std::vector<std::uint8_t> rgb;  ///< width × frameHeight × frames pixels, R G B each

    int height() const { return frameHeight * frames; }
};

/// Which memory: a logo (1..8 still, 9 animated) or a frame (1..4).
struct MemoryRef {
    bool frame = false;
    int slot = 0;
    std::string name() const;  ///< "logo3", "animated", "frame2"
};

class PictureMemories {
public:
    explicit PictureMemories(DeviceModel &device);

    const std::optional<StoredPicture> &memory(MemoryRef ref) const;
    bool exists(MemoryRef ref) const;
    /// Puts a picture into a memory; the new memory bits are reported a moment later.
    void put(MemoryRef ref, StoredPicture picture);
    /// Recomputes LEMPTYL/LEMPTYF; true when they changed.
    bool updateBits();
    void announceBits();
    /// Reports the information of the memory LINFINDEX names.
    void reportInfo();

    /// LSTORE 1: stores the capture into (or erases) the memory LMODE and
    /// LCURRENT name; LSTORE goes back to 0 when the flash is written.
    void startStore();
    /// LABORT: a store under way stops (unless it never ends).
    void abortStore();
    bool storeRunning() const { return m_running; }
    bool storeNeverEnds() const { return m_neverEnds; }
    /// A store or erase, once started, never ends (a targeted fault).
    void setStoreNeverEnds(bool on) { m_neverEnds = on; }

private:
    void finishStore(std::uint64_t generation);

    DeviceModel &m_device;
    std::array<std::optional<StoredPicture>, 10> m_logos;  ///< index 1..9
    std::array<std::optional<StoredPicture>, 5> m_frames;  ///< index 1..4
    bool m_running = false;
    std::uint64_t m_generation = 0;
    std::uint32_t m_mode = 0;
    std::uint32_t m_slot = 0;
    bool m_neverEnds = false;
};

}  // namespace varnel::sim
