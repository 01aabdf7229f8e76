/*
 * Turns a position of the destination list (0..16) into its memory number and caption, decides
 * which controls the idle window enables, builds the job the sender or the receiver gets from the
 * held picture and the destination, and formats the elapsed time, the progress bar's position and
 * the time left. All of these are free functions without state. The window calls idleEnabling,
 * which hands the still case on to destinationChanged. Only TimeLeftEstimate keeps state: its
 * first sample with any progress fixes the time and byte count the observed rate is measured from.
 */
#include "logos/loader/loader_rules.h"

#include "device/transfer/transfer_record.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace varnel::logos {

namespace destination {

bool isSeparator(int position)
{
    return position == 1 || position == 10 || position == 12;
}

bool isFrame(int position)
{
    return position >= kFirstFrame && position <= kLastFrame;
}

// Logo positions 2..9 give 1..8, the animated logo (11) gives 9 and frame positions 13..16 give
// 1..4. Position 5 gives 4 and position 14 gives 2; None and the separators give 0.
int memoryNumber(int position)
{
    if (position >= kFirstLogo && position <= kLastLogo)
        return position - 1;
    if (position == kAnimatedLogo)
        return 9;
    if (isFrame(position))
        return position - 12;
    return 0;
}

QString initialCaption(int position)
{
    if (position == kNone)
        return QStringLiteral("None");
    if (position == kAnimatedLogo)
        return QStringLiteral("Animated Logo");
    if (isFrame(position))
        return QStringLiteral("Frame %1").arg(memoryNumber(position));
    // By this point only logo positions can give a non-zero number, so separators fall through to
    // the empty caption.
    if (const int k = memoryNumber(position))
        return QStringLiteral("Logo %1").arg(k);
    return {};
}

QString memoryCaption(int position, bool empty, const QString &name)
{
    const int k = memoryNumber(position);
    // Zero means None or a separator, which keep their initial captions.
    if (k == 0)
        return initialCaption(position);
    const QString what = empty ? QStringLiteral("Empty") : name;
    const QString memory = isFrame(position) ? QStringLiteral("Frame") : QStringLiteral("Logo");
    // The animated logo is not a frame, so it is captioned as a logo: position 11 with the name
    // "Spin" gives "Logo n°9 (Spin)".
    return QStringLiteral("%1 n°%2 (%3)").arg(memory).arg(k).arg(what);
}

}  // namespace destination

LoaderEnabling idleEnabling(PictureKind kind, int position)
{
    LoaderEnabling e;
    e.load = true;
    // Only a still has a preview to save.
    e.save = kind == PictureKind::Still;
    if (kind == PictureKind::Animation) {
        // An animation can only go to the animated logo, so the list is put there and locked.
        e.destination = destination::kAnimatedLogo;
        e.destinationList = false;
        e.transfer = true;
        e.retrieve = true;
        e.lumaKey = false;
        e.animatedItem = true;
        return e;
    }
    e.animatedItem = false;
    e.destinationList = true;
    e.lumaKey = true;
    // The destination field stays unset here, so a still leaves the list on its current position.
    destinationChanged(e, kind, position);
    return e;
}

void destinationChanged(LoaderEnabling &e, PictureKind kind, int position)
{
    // None (0) and the separators count as no choice. Retrieving needs no held picture, but
    // transferring does.
    const bool chosen = position > 0 && !destination::isSeparator(position);
    e.transfer = chosen && kind != PictureKind::None;
    e.retrieve = chosen;
}

std::optional<MemoryKind> capacityCheckFor(PictureKind kind, int position)
{
    // Any position above the animated logo checks the frame memory. A still at any other position
    // checks the still-logo memory. An animation gets no check.
    if (position > destination::kAnimatedLogo)
        return MemoryKind::Frame;
    if (kind == PictureKind::Still)
        return MemoryKind::StillLogo;
    return std::nullopt;
}

TransferPlan planTransfer(const HeldPicture &p, int position)
{
    TransferPlan plan;
    const bool animation = p.kind == PictureKind::Animation;
    const bool still = p.kind == PictureKind::Still;
    // A position above 1 rules out None and the first separator. An animation may only go to
    // position 11, and a still may go to any other position, frames included.
    const bool canStart = !p.workEmpty && position > 1 && !destination::isSeparator(position) &&
                          ((animation && position == destination::kAnimatedLogo) ||
                           (still && position != destination::kAnimatedLogo));
    if (!canStart) {
        // Only a still aimed at the animated logo gets its own outcome; every other refusal is a
        // plain failure.
        plan.outcome = still && position == destination::kAnimatedLogo ? TransferPlan::Outcome::WrongEmplacement
                                                                        : TransferPlan::Outcome::Failure;
        return plan;
    }
    plan.outcome = TransferPlan::Outcome::Start;
    PictureJob &job = plan.job;
    if (destination::isFrame(position)) {
        // Only a still reaches this branch, because an animation can only start at position 11.
        // Position minus 12 gives frames 1..4.
        job.kindCode = kKindFrame;  // frames are never keyed
        job.slotIndex = std::uint8_t(position - 12);
        job.frameCount = 1;
    } else if (animation) {
        job.kindCode = std::uint8_t(kKindAnimatedLogo | (p.lumaLevel != 0 ? kKindKeyed : 0));
        job.slotIndex = 9;
        // The count and the delay are clamped to the ranges of their byte and 16-bit fields. For
        // example, 300 frames are sent as 255.
        job.frameCount = std::uint8_t(std::clamp(p.frameCount, 1, 255));
        job.frameDelay = std::uint16_t(std::clamp(p.frameDelayMs, 0, 65535));
    } else {
        // A still is keyed when a luma level is set or when it has transparent pixels. Position
        // minus 1 gives slots 1..8.
        job.kindCode = std::uint8_t(kKindStillLogo | (p.lumaLevel != 0 || p.alphaKeyed ? kKindKeyed : 0));
        job.slotIndex = std::uint8_t(position - 1);
        job.frameCount = 1;
    }
    return plan;
}

std::optional<PictureJob> planRetrieve(int position)
{
    // This rejects None, negative positions, positions past the list and the separators.
    if (position <= 0 || position >= destination::kCount || destination::isSeparator(position))
        return std::nullopt;
    PictureJob job;
    if (position > destination::kAnimatedLogo) {
        job.kindCode = kKindFrame;
        job.slotIndex = std::uint8_t(position - 12);
    } else if (position == destination::kAnimatedLogo) {
        job.kindCode = kKindAnimatedLogo;
        job.slotIndex = 10;
    } else {
        job.kindCode = kKindStillLogo;
        job.slotIndex = std::uint8_t(position - 1);
    }
    return job;
}

WatchStep watchStep(bool busy, bool done)
{
    if (done)
        return WatchStep::Ended;
    return busy ? WatchStep::Running : WatchStep::Waiting;
}

QStringList openDialogSuffixes(const QStringList &accepted)
{
    QStringList out{QStringLiteral("gif"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("bmp")};
    // A suffix already in the list, in any letter case, is skipped, so a duplicate in `accepted`
    // is added only once.
    for (const QString &s : accepted)
        if (!out.contains(s, Qt::CaseInsensitive))
            out << s;
    return out;
}

QString savePathWithSuffix(const QString &path, bool jpeg)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (jpeg)
        return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ? path : path + QStringLiteral(".jpg");
    return suffix == QLatin1String("bmp") ? path : path + QStringLiteral(".bmp");
}

namespace {

QString minutesSeconds(int seconds)
{
    // Negative values show as "00:00". 75 gives "01:15", and 6000 gives "100:00", because the
    // width of 2 is a minimum.
    const int s = std::max(seconds, 0);
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString elapsedText(int seconds)
{
    return QStringLiteral("Time elapsed  ") + minutesSeconds(seconds);
}

int progressPosition(double percent)
{
    // The negated test also maps NaN to 0. For example, 42.5 gives 42 and 43.5 gives 44.
    if (!(percent > 0))
        return 0;
    // The default rounding mode rounds halves to even.
    return int(std::clamp(std::nearbyint(percent), 0.0, 100.0));
}

QString timeLeftText(std::optional<int> seconds)
{
    return QStringLiteral("Time left  ") + (seconds ? minutesSeconds(*seconds) : QStringLiteral("--:--"));
}

std::optional<int> TimeLeftEstimate::secondsLeft(std::int64_t nowMs, double percent, std::uint64_t bytes)
{
    if (!(percent > 0))
        return std::nullopt;
    // A finished transfer has nothing left, whatever the rate.
    if (percent >= 100)
        return 0;
    if (!m_started) {
        m_started = true;
        m_startMs = nowMs;
        m_startBytes = bytes;
    }
    // A second of pixels at least before the rate seen means anything.
    constexpr std::int64_t kObserveMs = 1000;
    double rate = m_nominal;
    // With a nominal rate of 11520 B/s, 10000 bytes more than at the start after 2000 ms give a
    // seen rate of 5000 B/s, and that is used. With no nominal rate, nothing can be told before
    // the first second.
    if (nowMs - m_startMs >= kObserveMs && bytes > m_startBytes) {
        const double seen = double(bytes - m_startBytes) * 1000.0 / double(nowMs - m_startMs);
        rate = m_nominal > 0 ? std::min(seen, m_nominal) : seen;
    }
    if (!(rate > 0))
        return std::nullopt;
    const double done = percent / 100.0;
    // The total bytes so far, not those since the start, are scaled. 4000 bytes at 25 % leave
    // 12000, and at 5000 B/s that is ceil(2.4) = 3 s.
    const double bytesLeft = double(bytes) * (1.0 - done) / done;
    return int(std::ceil(bytesLeft / rate));
}

}  // namespace varnel::logos
