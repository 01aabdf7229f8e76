#pragma once
// How long the device takes to store a picture memory, without widgets: the
// byte count of a capture, the expected seconds from a tempo (hundredths of a
// second per 65536 bytes), the tempo measured by a finished store, the timing
// file that keeps the tempos between runs, and the recording-time text of the
// animated logo capture. Everything is computed in 64 bits or more: an animated
// capture counts millions of bytes and a tempo multiplies them by up to 65535.

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace varnel::logos {

/// Bytes a store of the capture writes: pixels × lines × 3 for a still logo or a
/// frame; for the animated logo (`animated`) the pixels of a frame rounded up to
/// blocks of 384, times `frames`, times 3.
std::uint64_t storeBytes(bool animated, std::uint32_t pixels, std::uint32_t lines, std::uint32_t frames);

/// The seconds shown when the tempo is unknown or the result makes no sense.
inline constexpr std::int64_t kFallbackSeconds = 240;

/// Expected seconds: round(bytes × tempo ÷ 6553600 + 1), halves to even;
/// kFallbackSeconds without a tempo or for a negative result.
std::int64_t expectedSeconds(std::uint64_t bytes, std::optional<std::int64_t> tempo);

/// The tempo a complete store of `bytes` lasting `seconds` counted seconds
/// measured: round((seconds − 1) × 6553600 ÷ bytes), at least 1. Nothing when
/// there were no bytes or fewer than two seconds (nothing was measured).
std::optional<std::int64_t> measuredTempo(std::int64_t seconds, std::uint64_t bytes);

/// The timing file "VarnelSerieLogo.ini": "Key=Value" lines.
namespace timing_file {
inline constexpr char kFixedKey[] = "TempoFixedLogo";
inline constexpr char kAnimatedKey[] = "TempoAnimatedLogo";
inline constexpr std::int64_t kFixedDefault = 240;
inline constexpr std::int64_t kAnimatedDefault = 65535;
/// The key of a layer mode (the animated logo's for mode 2) and its default.
const char *keyOfMode(std::uint32_t mode);
std::int64_t defaultOf(const std::string &key);

/// The value text of `key` in the lines, or nothing when no line holds it.
std::optional<std::string> valueOf(const std::vector<std::string> &lines, const std::string &key);
/// A tempo read as a whole number; nothing for any other text.
std::optional<std::int64_t> parseTempo(const std::string &text);
/// The lines with `key` set to `value` (its line replaced, or added), and each
/// tempo key present: a missing one gets its default. Other lines are kept.
std::vector<std::string> withValue(std::vector<std::string> lines, const std::string &key, std::int64_t value);
}  // namespace timing_file

/// Reads and writes the timing file at one path.
class StoreTimingFile {
public:
    explicit StoreTimingFile(QString path) : m_path(std::move(path)) {}

    /// The tempo of `key`. A file that cannot be read, or has no line for the
    /// key, is written with the key's default, which is returned; a value that is
    /// not a whole number gives nothing.
    std::optional<std::int64_t> tempo(const std::string &key);
    /// Sets `key` to `value`, keeping the other key and lines. Returns an empty
    /// text, or the error of the write.
    QString store(const std::string &key, std::int64_t value);
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

/// The recording-time box of the animated logo: LTIMECAP ÷ 10 with one significant
/// digit, "s-", the frame rate, "fps" ("3s-30fps"). The frame rate is
/// trunc(REFFRQM ÷ (e × 100)) with e = round(LREFRESHCAP × REFFRQM ÷ 100000),
/// halves to even, both at least 1.
QString recordingTimeText(std::uint32_t timeTenths, std::uint32_t refreshCap, std::uint32_t refFrequency);

/// round(numerator ÷ denominator) with halves to even, for non-negative values.
std::uint64_t roundHalfEven(unsigned __int128 numerator, std::uint64_t denominator);

}  // namespace varnel::logos
