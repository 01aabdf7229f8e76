#pragma once
// The rules of the logos and frames loader that need no window: the positions
// of the destination list and their captions, which controls the idle window
// enables, the job a transfer or a retrieval gets from the destination and the
// picture held, and the texts of the elapsed time, the progress and the time
// left. The window applies them; tests read them as tables.

#include "core/pictures/picture_preparation.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace varnel::logos {

/// What the loader holds.
enum class PictureKind { None, Still, Animation };

/// Positions of the destination list ("Logo / Frame Number").
namespace destination {
inline constexpr int kNone = 0;
inline constexpr int kFirstLogo = 2;      ///< "Logo 1" .. "Logo 8" at 2..9
inline constexpr int kLastLogo = 9;
inline constexpr int kAnimatedLogo = 11;
inline constexpr int kFirstFrame = 13;    ///< "Frame 1" .. "Frame 4" at 13..16
inline constexpr int kLastFrame = 16;
inline constexpr int kCount = 17;
/// Positions 1, 10 and 12 separate the groups.
bool isSeparator(int position);
/// The caption before any refresh: "None", "Logo 1", "Animated Logo", "Frame 2"; empty for a separator.
QString initialCaption(int position);
/// The caption once the memories are known: "Logo n°3 (Empty)", "Logo n°9 (Animated Logo)",
/// "Frame n°2 (Studio)"; "None" and separators keep theirs.
QString memoryCaption(int position, bool empty, const QString &name);
/// Still logo k (1..8, 9 for the animated logo) or frame k (1..4) of a position; 0 for the others.
int memoryNumber(int position);
bool isFrame(int position);
}  // namespace destination

/// Which controls the window enables. Every field is set; `destination`, when
/// set, is the position the list is put on.
struct LoaderEnabling {
    bool load = true;
    bool save = false;
    bool transfer = false;
    bool retrieve = false;
    bool destinationList = true;
    bool animatedItem = false;  ///< the "Animated Logo" item of the list
    bool lumaKey = true;        ///< the level, the type and the colour
    std::optional<int> destination;
};

/// The window at rest, after a load, a transfer or on showing.
LoaderEnabling idleEnabling(PictureKind kind, int destination);
/// The operator chose another destination (only transfer and retrieve change).
void destinationChanged(LoaderEnabling &enabling, PictureKind kind, int destination);

/// The memory whose capacity is checked before a transfer to `destination`, if any.
std::optional<MemoryKind> capacityCheckFor(PictureKind kind, int destination);

struct PictureJob {
    std::uint8_t kindCode = 0;
    std::uint8_t slotIndex = 0;
    std::uint8_t frameCount = 1;
    /// Set only for an animation: a still leaves the worker's delay as it was.
    std::optional<std::uint16_t> frameDelay;
};

/// What "Transfer to Device" leads to.
struct TransferPlan {
    enum class Outcome { Start, WrongEmplacement, Failure };
    Outcome outcome = Outcome::Failure;
    PictureJob job;
};

/// The held picture as the transfer needs it.
struct HeldPicture {
    PictureKind kind = PictureKind::None;
    bool workEmpty = true;
    int lumaLevel = 0;        ///< for an animation, the keyed flag (1 or 0)
    bool alphaKeyed = false;  ///< a still with transparent pixels
    int frameCount = 1;       ///< of an animation
    int frameDelayMs = 0;     ///< of an animation: its first frame's delay × 10
};

TransferPlan planTransfer(const HeldPicture &picture, int destination);
/// The retrieving job of a destination; nothing for "None" or a separator.
std::optional<PictureJob> planRetrieve(int destination);

/// What the update timer makes of a watched worker.
enum class WatchStep {
    Waiting,  ///< started, not taken up yet: neither busy nor done
    Running,  ///< busy: progress and abort
    Ended,    ///< done: the watch ends
};
/// Only "done" ends the watch: right after the start a worker is not busy yet.
WatchStep watchStep(bool busy, bool done);

/// The suffixes the open dialog lists: "gif", "jpg", "jpeg", "bmp" first, then
/// the other accepted ones in their order.
QStringList openDialogSuffixes(const QStringList &accepted);
/// The name a preview is saved under: with the JPEG filter, a name whose
/// extension is neither ".jpg" nor ".jpeg" gets ".jpg"; with the bitmap filter,
/// one whose extension is not ".bmp" gets ".bmp" (letter case aside).
QString savePathWithSuffix(const QString &path, bool jpeg);

/// "Time elapsed  mm:ss" (minutes and seconds of at least two digits each).
QString elapsedText(int seconds);
/// The progress bar's position for a percentage: rounded, halves to even, 0..100.
int progressPosition(double percent);
/// "Time left  mm:ss", or "Time left  --:--" while it cannot be told.
QString timeLeftText(std::optional<int> seconds);

/// Estimates the time a transfer still takes: the bytes still to exchange
/// (those exchanged so far for the share of the picture done, scaled to the
/// share left) at the link's rate. The rate is the one seen since the pixels
/// began to flow, never above the link's nominal rate; before anything can be
/// seen, the nominal rate (none for a network link).
class TimeLeftEstimate {
public:
    /// `nominalBytesPerSecond`: 11520 for a serial link at 115200 baud, 0 when unknown.
    explicit TimeLeftEstimate(double nominalBytesPerSecond = 0) : m_nominal(nominalBytesPerSecond) {}
    /// A new sample: time in ms, percent done, bytes exchanged both ways so far.
    std::optional<int> secondsLeft(std::int64_t nowMs, double percent, std::uint64_t bytes);

private:
    double m_nominal;
    bool m_started = false;
    std::int64_t m_startMs = 0;
    std::uint64_t m_startBytes = 0;
};

}  // namespace varnel::logos
