/*
 * Keeps the lines of a text file and hands them out one at a time on a pace read from an injected
 * clock. The state moves from Ready to Playing, between Playing and Paused, and on to Finished.
 * play() sets the first due time, and take() releases a line once it is due and the link is free,
 * then schedules the next line from that moment. Pausing stores the time that was left and
 * resuming restores it. Finished is final: play() does nothing afterwards.
 */
#include "console/file_player.h"

#include "device/config/text_lines.h"

#include <algorithm>

namespace varnel::console {

std::optional<std::string> TFilePlayer::refusal(std::string_view text)
{
    // The size is checked before splitting; the 256 KiB limit is reported as "larger than 256
    // KiB".
    if (text.size() > kMaxTextSize)
        return "The file is larger than " + std::to_string(kMaxTextSize / 1024) + " KiB.";
    const std::vector<std::string> lines = SplitTextLines(text);
    // Line numbers in the message count from 1.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].size() > kMaxLineLength)
            return "Line " + std::to_string(i + 1) + " is longer than " + std::to_string(kMaxLineLength) +
                   " characters.";
    return std::nullopt;
}

TFilePlayer::TFilePlayer(std::string_view text, Clock clock) : m_lines(SplitTextLines(text)), m_clock(std::move(clock))
{
}

std::string TFilePlayer::directText() const
{
    std::string text;
    for (const std::string &line : m_lines)
        text += line + "\r\n";
    return text;
}

void TFilePlayer::setDialPosition(int position)
{
    // Out-of-range positions are clamped to 0 to 11.
    m_position = std::clamp(position, 0, int(kIntervalsMs.size()) - 1);
}

std::string TFilePlayer::caption() const
{
    const int ms = intervalMs();
    std::string seconds = std::to_string(ms / 1000);
    if (int rest = ms % 1000) {
        // The fraction keeps its leading zeros. For 1500 ms, "1500".substr(1) is "500", trimmed to
        // "5", giving "1.5 Second"; for 1 ms it gives "0.001 Second".
        std::string frac = std::to_string(1000 + rest).substr(1);
        while (frac.back() == '0')
            frac.pop_back();
        seconds += "." + frac;
    }
    return seconds + " Second";
}

TFilePlayer::Buttons TFilePlayer::buttons() const
{
    switch (m_state) {
    // Ready allows direct send and play; Playing and Paused allow pause and stop; Finished allows
    // nothing.
    case State::Ready: return {true, true, false, false};
    case State::Playing:
    case State::Paused: return {false, false, true, true};
    case State::Finished: break;
    }
    return {false, false, false, false};
}

void TFilePlayer::play()
{
    if (m_state == State::Finished)
        return;
    m_next = 0;
    // An empty file goes straight to Finished.
    m_state = m_lines.empty() ? State::Finished : State::Playing;
    m_due = m_clock() + Ms(intervalMs());
}

void TFilePlayer::setPaused(bool down)
{
    const auto now = m_clock();
    if (down && m_state == State::Playing) {
        // An overdue line leaves zero, so resuming makes it due at once.
        m_left = std::max(Ms(0), std::chrono::duration_cast<Ms>(m_due - now));
        m_state = State::Paused;
    } else if (!down && m_state == State::Paused) {
        m_due = now + m_left;
        m_state = State::Playing;
    }
}

void TFilePlayer::stop()
{
    if (m_state == State::Playing || m_state == State::Paused)
        m_state = State::Ready;
}

std::optional<TFilePlayer::Ms> TFilePlayer::untilDue() const
{
    if (m_state != State::Playing)
        return std::nullopt;
    // Rounding up means a wait of the returned length never wakes before the line is due: 0.4 ms
    // left gives 1 ms.
    return std::max(Ms(0), std::chrono::ceil<Ms>(m_due - m_clock()));
}

std::optional<std::string> TFilePlayer::take(bool canSend)
{
    if (m_state != State::Playing || !canSend)
        return std::nullopt;
    const auto now = m_clock();
    if (now < m_due)
        return std::nullopt;
    // The next due time counts from now, not from the old due time, so a line held back by the
    // link pushes later lines back too.
    std::string line = m_lines[m_next++];
    // The next line keeps the pace from when this one actually left.
    m_due = now + Ms(intervalMs());
    if (m_next >= m_lines.size())
        m_state = State::Finished;
    return line;
}

int TFilePlayer::progressPercent() const
{
    if (m_lines.empty())
        return 0;
    // Integer percent: 2 lines sent of 3 gives 66.
    return int(m_next * 100 / m_lines.size());
}

}  // namespace varnel::console
