#pragma once
// The console's text file player: the lines of a command file sent one write per
// line at the pace of the interval dial, or all at once. Lines may end in CR LF,
// CR or LF; a line goes out without its line end.
//
// Plain C++ on an injectable clock: the window asks when the next line is due
// and calls take() then; tests move their own clock.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::console {

class TFilePlayer {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Ms = std::chrono::milliseconds;

    /// The dial's twelve intervals, position 0 to 11.
    static constexpr std::array<int, 12> kIntervalsMs{1, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500};
    static constexpr int kDefaultPosition = 11;
    /// A longer line is no command: the file is refused before anything is sent.
    static constexpr std::size_t kMaxLineLength = 1024;
    /// Direct send types the whole file, one write per character.
    static constexpr std::size_t kMaxTextSize = 256 * 1024;

    enum class State { Ready, Playing, Paused, Finished };
    /// Which of the four buttons can be pressed.
    struct Buttons {
        bool direct, play, pause, stop;
        bool operator==(const Buttons &) const = default;
    };

    /// Why `text` cannot be played (a line too long, too large a file), or nothing.
    static std::optional<std::string> refusal(std::string_view text);

    TFilePlayer(std::string_view text, Clock clock);

    const std::vector<std::string> &lines() const { return m_lines; }
    /// The text direct send types: every line followed by CR LF.
    std::string directText() const;

    int dialPosition() const { return m_position; }
    void setDialPosition(int position);
    int intervalMs() const { return kIntervalsMs[std::size_t(m_position)]; }
    /// The player's caption: the interval in seconds and " Second" ("5.5 Second").
    std::string caption() const;

    State state() const { return m_state; }
    Buttons buttons() const;

    /// Back to the first line; the first one is due one interval from now.
    void play();
    /// Down: the pace stops; up again: it resumes with the time that was left.
    void setPaused(bool down);
    void stop();
    /// Direct send took the whole text.
    void finishDirect() { m_state = State::Finished; }

    /// How long until the next line is due (zero when it is); nothing unless playing.
    std::optional<Ms> untilDue() const;
    /// The next line when it is due and `canSend` (a held link keeps it due, so it
    /// leaves as soon as the link is free), or nothing. After the last line the
    /// player is Finished.
    std::optional<std::string> take(bool canSend);

    /// Lines sent of the whole, in percent.
    int progressPercent() const;

private:
    std::vector<std::string> m_lines;
    Clock m_clock;
    int m_position = kDefaultPosition;
    State m_state = State::Ready;
    std::size_t m_next = 0;
    std::chrono::steady_clock::time_point m_due{};
    Ms m_left{0};  ///< while paused: the time that was left
};

}  // namespace varnel::console
