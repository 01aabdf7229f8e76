#pragma once
// What the EDID window gives back when the operator abandons it: the preferred
// format and rate it found on opening, but only if a choice was sent while it
// was open (restoring a snapshot nothing changed, or one taken before the device
// reported its values, would write stale values over the device's own).

#include <cstdint>
#include <optional>
#include <utility>

namespace varnel::app {

class EdidSnapshot {
public:
    void open(std::uint32_t format, std::uint32_t rate)
    {
        m_format = format;
        m_rate = rate;
        m_sent = false;
    }
    void choiceSent() { m_sent = true; }
    /// The (EDIDFMT, EDIDRATE) to send back on cancel, if any; then forgotten.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> cancel()
    {
        if (!m_sent)
            return std::nullopt;
        m_sent = false;
        return std::pair{m_format, m_rate};
    }

private:
    std::uint32_t m_format = 0;
    std::uint32_t m_rate = 0;
    bool m_sent = false;
};

}  // namespace varnel::app
