/*
 * Computes the bytes a capture stores, the expected seconds for a tempo, and the tempo measured
 * from a finished store. Intermediate values are 128 bits wide and are rounded half to even,
 * saturating at 64 bits. The tempos live in a text file of "Key=Value" lines: StoreTimingFile
 * reads the whole file on each call, edits it with timing_file::withValue, and writes it back, so
 * both tempo keys end up present. It also formats the recording-time caption of the animated
 * capture.
 */
#include "logos/storing/store_timing.h"

#include "core/format/number_format.h"
#include "core/settings/data_folder.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace varnel::logos {

namespace {
constexpr std::uint64_t kAnimatedBlock = 384;
constexpr std::uint64_t kTempoBytes = 65536;
constexpr std::uint64_t kTempoScale = kTempoBytes * 100;  // hundredths of a second per 65536 bytes
}  // namespace

std::uint64_t roundHalfEven(unsigned __int128 numerator, std::uint64_t denominator)
{
    const unsigned __int128 q = numerator / denominator;
    const unsigned __int128 r = numerator % denominator;
    unsigned __int128 result = q;
    // The result rounds up when the remainder is over half, or exactly half with an odd quotient.
    // 7 ÷ 2 gives q 3, r 1 and becomes 4; 5 ÷ 2 gives q 2, r 1 and stays 2.
    if (2 * r > denominator || (2 * r == denominator && (q & 1) != 0))
        ++result;
    // A quotient beyond 64 bits saturates at the largest uint64 value.
    return result > std::numeric_limits<std::uint64_t>::max() ? std::numeric_limits<std::uint64_t>::max()
                                                              : std::uint64_t(result);
}

std::uint64_t storeBytes(bool animated, std::uint32_t pixels, std::uint32_t lines, std::uint32_t frames)
{
    const std::uint64_t area = std::uint64_t(pixels) * lines;
    if (!animated)
        return area * 3;
    // Example: 100 × 10 = 1000 pixels rounds up to 3 blocks, or 1152 pixels. With 2 frames that is
    // 1152 × 2 × 3 = 6912 bytes.
    const std::uint64_t blocks = (area + kAnimatedBlock - 1) / kAnimatedBlock;
    return blocks * kAnimatedBlock * frames * 3;
}

std::int64_t expectedSeconds(std::uint64_t bytes, std::optional<std::int64_t> tempo)
{
    if (!tempo || *tempo < 0)
        return kFallbackSeconds;  // a negative tempo gives a negative duration
    // bytes × tempo ÷ 6553600 + 1 = (bytes × tempo + 6553600) ÷ 6553600.
    const unsigned __int128 n = (unsigned __int128)bytes * std::uint64_t(*tempo) + kTempoScale;
    const std::uint64_t s = roundHalfEven(n, kTempoScale);
    return s > std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? kFallbackSeconds : std::int64_t(s);
}

std::optional<std::int64_t> measuredTempo(std::int64_t seconds, std::uint64_t bytes)
{
    // With fewer than two seconds, seconds − 1 would be zero or negative; with zero bytes the
    // division has no denominator.
    if (bytes == 0 || seconds < 2)
        return std::nullopt;
    // The inverse of expectedSeconds. Example: 4 seconds over 65536 bytes gives 3 × 6553600 ÷
    // 65536 = 300.
    const unsigned __int128 n = (unsigned __int128)std::uint64_t(seconds - 1) * kTempoScale;
    const std::uint64_t t = roundHalfEven(n, bytes);
    // The clamp keeps a very large store with a short time from yielding tempo 0.
    return std::int64_t(std::clamp<std::uint64_t>(t, 1, std::uint64_t(std::numeric_limits<std::int64_t>::max())));
}

namespace timing_file {

const char *keyOfMode(std::uint32_t mode)
{
    // Every mode other than 2 uses the fixed logo's key.
    return mode == 2 ? kAnimatedKey : kFixedKey;
}

std::int64_t defaultOf(const std::string &key)
{
    return key == kAnimatedKey ? kAnimatedDefault : kFixedDefault;
}

namespace {
std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

/// The value of a "Key=Value" line for `key`, or nothing.
std::optional<std::string_view> lineValue(std::string_view line, const std::string &key)
{
    const std::size_t eq = line.find('=');
    // The line splits at its first '=', so a value may itself contain '='. The key must match
    // exactly after blanks and tabs are trimmed.
    if (eq == std::string_view::npos || trimmed(line.substr(0, eq)) != key)
        return std::nullopt;
    return trimmed(line.substr(eq + 1));
}
}  // namespace

std::optional<std::string> valueOf(const std::vector<std::string> &lines, const std::string &key)
{
    // The first line holding the key wins; later duplicates are ignored.
    for (const std::string &line : lines)
        if (const auto v = lineValue(line, key))
            return std::string(*v);
    return std::nullopt;
}

std::optional<std::int64_t> parseTempo(const std::string &text)
{
    const std::string_view t = trimmed(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars rejects a leading '+'. Any trailing text, such as "240s", also gives nothing; a
    // leading '-' is accepted.
    if (t.empty() || error != std::errc() || end != t.data() + t.size())
        return std::nullopt;
    return value;
}

std::vector<std::string> withValue(std::vector<std::string> lines, const std::string &key, std::int64_t value)
{
    const std::string line = key + "=" + std::to_string(value);
    // Only the first line holding the key is replaced, which is the same line valueOf reads.
    auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string &l) { return lineValue(l, key); });
    if (it != lines.end())
        *it = line;
    else
        lines.push_back(line);
    // After the edit, both tempo keys are present; a missing one is added with its default.
    for (const std::string &other : {std::string(kFixedKey), std::string(kAnimatedKey)})
        if (!valueOf(lines, other))
            lines.push_back(other + "=" + std::to_string(defaultOf(other)));
    return lines;
}

}  // namespace timing_file

std::optional<std::int64_t> StoreTimingFile::tempo(const std::string &key)
{
    const app::TextFileLines read = app::readTextLines(m_path);
    // A file that is not found, or that reports a read error, counts as having no value, so the
    // default path below is taken.
    const auto text = read.found && read.error.isEmpty() ? timing_file::valueOf(read.lines, key) : std::nullopt;
    if (!text) {
        const std::int64_t fallback = timing_file::defaultOf(key);
        // An unreadable file is replaced; a readable one keeps its lines.
        const std::vector<std::string> base = read.error.isEmpty() ? read.lines : std::vector<std::string>{};
        app::writeTextLines(m_path, timing_file::withValue(base, key, fallback));
        return fallback;
    }
    // A value that is present but not a whole number returns nothing and leaves the file
    // untouched.
    return timing_file::parseTempo(*text);
}

QString StoreTimingFile::store(const std::string &key, std::int64_t value)
{
    const app::TextFileLines read = app::readTextLines(m_path);
    // The same rule as in tempo: a failed read rebuilds the file from the new value and the
    // defaults alone.
    const std::vector<std::string> base = read.error.isEmpty() ? read.lines : std::vector<std::string>{};
    return app::writeTextLines(m_path, timing_file::withValue(base, key, value));
}

QString recordingTimeText(std::uint32_t timeTenths, std::uint32_t refreshCap, std::uint32_t refFrequency)
{
    // Example: LREFRESHCAP 10 and REFFRQM 3000 give 30000 ÷ 100000 = 0.3, which rounds to 0 and is
    // raised to e = 1. The rate is 3000 ÷ 100 = 30; LTIMECAP 30 then reads "3s-30fps".
    const std::uint64_t e =
        std::max<std::uint64_t>(roundHalfEven((unsigned __int128)refreshCap * refFrequency, 100000), 1);
    // Both values are at least 1, so the division never divides by zero and the text never shows 0
    // fps.
    const std::uint64_t rate = std::max<std::uint64_t>(refFrequency / (e * 100), 1);
    return QString::fromStdString(app::formatGeneral(timeTenths / 10.0, 1)) + QStringLiteral("s-") +
           QString::number(rate) + QStringLiteral("fps");
}

}  // namespace varnel::logos
