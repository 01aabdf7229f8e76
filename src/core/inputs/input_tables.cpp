/*
 * Answers which picture adjustments a signal type has, through a table of flags, and keeps a
 * per-channel copy of nine channel-indexed registers. feedChannelCache subscribes to those
 * registers at mirror rank, so each report is stored against the PCHAN current when it is
 * delivered. sourceSignalType reads the PRGBI entries of that copy, and the adjustment and caption
 * queries take the type it returns.
 */
#include "core/inputs/input_tables.h"

namespace varnel::app {

namespace {

// One row per adjustment, one column per signal type 0..10.
constexpr std::array<std::array<std::uint8_t, kSignalTypeCount>, kAdjustmentCount> kCapabilities{{
    {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},  // under/over scan
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // alignment button
    {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0},  // black level
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // hue (NTSC only, see below)
    {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0},  // clock
    {0, 0, 0, 0, 0, 0, 1, 1, 0, 1, 0},  // phase
    {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0},  // brightness
    {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0},  // contrast
    {1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 0},  // color
    {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0},  // red level
    {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0},  // green level
    {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0},  // blue level
    {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // sharpness
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0},  // preset button
}};

// Twelve captions indexed by the reported value; the last is the one kReferenceError names.
constexpr std::array<std::string_view, kReferenceCount> kReferences{
    "Internal Rate", "Input 1 Rate",        "Input 2 Rate",        "Input 3 Rate", "Input 4 Rate", "Input 5 Rate",
    "Input 6 Rate",  "Input 7 Rate",        "Input 8 Rate",        "Seamless Computer 1", "Seamless Computer 8",
    "Error"};

}  // namespace

std::string_view referenceCaption(int value)
{
    // Negative or too large values give an empty view rather than reading past the table.
    return value >= 0 && value < kReferenceCount ? kReferences[std::size_t(value)] : std::string_view{};
}

bool adjustmentShown(int signalType, Adjustment a)
{
    if (signalType < 0 || signalType >= kSignalTypeCount)
        return false;
    // Rows follow the Adjustment order and columns the signal type, so the enum order and the
    // table rows must stay in step.
    return kCapabilities[std::size_t(a)][std::size_t(signalType)] != 0;
}

bool adjustmentShown(int signalType, std::uint32_t detectedFormat, Adjustment a)
{
    // The hue row is all zeros, so this format test is the only way hue is ever shown.
    if (a == Adjustment::Hue && (detectedFormat == 2 || detectedFormat == 37))
        return true;
    return adjustmentShown(signalType, a);
}

std::string_view alignmentCaption(int signalType)
{
    if (signalType >= 0 && signalType <= 5)
        return "Reset";
    if (signalType >= 6 && signalType <= 9)
        return "Auto-centering";
    // Type 10 (audio only) and anything outside 0..10 get no caption.
    return {};
}

std::optional<std::size_t> TChannelCache::slot(Reg reg)
{
    // A linear search over the nine cached registers; the index found is the row in both m_values
    // and m_known.
    for (std::size_t i = 0; i < kRegisters.size(); ++i)
        if (kRegisters[i] == reg)
            return i;
    return std::nullopt;
}

bool TChannelCache::isCached(Reg reg)
{
    return slot(reg).has_value();
}

bool TChannelCache::store(Reg reg, std::uint32_t pchan, std::uint32_t value)
{
    const auto s = slot(reg);
    if (!s || pchan >= std::uint32_t(kChannels))
        return false;
    auto &row = m_values[*s];
    if (pchan == 0) {
        // Channel 0 sets all thirteen channels and all thirteen known bits (0x1FFF); a later
        // report for one channel overrides only that channel.
        row.fill(value);
        m_known[*s] = std::uint16_t((1u << kChannels) - 1);
    } else {
        row[pchan] = value;
        m_known[*s] |= std::uint16_t(1u << pchan);
    }
    return true;
}

bool TChannelCache::known(Reg reg, int channel) const
{
    const auto s = slot(reg);
    return s && channel >= 0 && channel < kChannels && (m_known[*s] & (1u << channel)) != 0;
}

std::optional<int> sourceSignalType(const TChannelCache &cache, std::uint32_t source)
{
    constexpr std::uint32_t kLastSource = 12;  // "Frame 4"
    // Source numbers are used directly as channel numbers, so input 3 reads channel 3 and frame 1
    // reads channel 9.
    if (source < 1 || source > kLastSource || !cache.known(Reg::PRGBI, int(source)))
        return std::nullopt;
    return int(cache.value(Reg::PRGBI, int(source)));
}

std::uint32_t TChannelCache::value(Reg reg, int channel) const
{
    const auto s = slot(reg);
    // Returns 0 also when nothing was reported, so callers that must tell a real 0 from unknown
    // check known first.
    if (!s || channel < 0 || channel >= kChannels)
        return 0;
    return m_values[*s][std::size_t(channel)];
}

std::vector<NotificationHub::Subscription> feedChannelCache(NotificationHub &hub, TChannelCache &cache)
{
    std::vector<NotificationHub::Subscription> feed;
    // Each handler holds a reference to cache and reads PCHAN at delivery time, so cache must stay
    // alive as long as these subscriptions can fire.
    for (Reg reg : TChannelCache::kRegisters)
        feed.push_back(hub.subscribe(
            reg, [&cache, reg](TVRK_610_d &d, int) { cache.store(reg, d.PCHAN(), d.ReadVar(reg)); },
            NotifyRank::Mirror, "channel cache"));
    return feed;
}

}  // namespace varnel::app
