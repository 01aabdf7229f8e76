#pragma once
// TPlayerPanel: the file player's small white window inside the console: the
// interval in its title ("5.5 Second"), the dial, and the buttons direct send,
// play, pause and stop, around a TFilePlayer. Its timer waits for the next line;
// while a picture transfer holds the link the line stays due and leaves once the
// link is free.

#include "console/file_player.h"

#include <QFrame>

#include <functional>

class QLabel;
class QTimer;
class QToolButton;

namespace varnel::console {

class TIntervalDial;

class TPlayerPanel : public QFrame {
    Q_OBJECT
public:
    /// How often a line held by a transfer looks for the link again.
    static constexpr int kHeldRetryMs = 100;

    struct Hooks {
        std::function<bool()> linkFree;                        ///< false during a picture transfer
        std::function<void(const std::string &line)> sendLine;  ///< one write, shown in the send box
        std::function<void(const std::string &text)> typeText;  ///< direct send: the whole text typed
        std::function<void(int percent)> progress;
    };

    TPlayerPanel(QWidget *parent, std::string_view text, TFilePlayer::Clock clock, Hooks hooks);

    TFilePlayer &player() { return m_player; }
    TIntervalDial *dial() const { return m_dial; }
    QToolButton *directButton() const { return m_direct; }
    QToolButton *playButton() const { return m_play; }
    QToolButton *pauseButton() const { return m_pause; }
    QToolButton *stopButton() const { return m_stop; }
    /// Milliseconds until the timer fires, or -1 while it is idle.
    int timerRemaining() const;

    void directSend();
    void play();
    void setPaused(bool down);
    void stop();
    /// The timer's tick: sends the line that is due, then waits for the next.
    void service();

signals:
    /// Playing began (true) or ended (false): the console types in mode 1 meanwhile.
    void playingChanged(bool playing);
    /// Every line went, or direct send typed the text: the panel is done.
    void finished();

private:
    void refresh();
    void setDial(int position);

    TFilePlayer m_player;
    Hooks m_hooks;
    QTimer *m_timer = nullptr;
    QLabel *m_caption = nullptr;
    TIntervalDial *m_dial = nullptr;
    QToolButton *m_direct = nullptr;
    QToolButton *m_play = nullptr;
    QToolButton *m_pause = nullptr;
    QToolButton *m_stop = nullptr;
    bool m_playing = false;
};

}  // namespace varnel::console
