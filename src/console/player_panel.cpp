/*
 * Wraps a TFilePlayer in a framed panel with a caption, an interval dial and four tool buttons.
 * One single-shot timer drives service. Each call takes a due line from the player, sends it
 * through the hooks, reports progress, and re-arms the timer from the player's next due time.
 * refresh copies the player's caption and button states onto the widgets, and emits playingChanged
 * only when playing starts or stops. A direct send hands the whole text to the typeText hook at
 * once and emits finished.
 */
#include "console/player_panel.h"

#include "console/interval_dial.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnel::console {

namespace {
QToolButton *toolButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const char *what)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(20, 20));
    b->setAccessibleName(QString::fromLatin1(what));
    b->setToolTip(QString::fromLatin1(what));
    return b;
}
}  // namespace

TPlayerPanel::TPlayerPanel(QWidget *parent, std::string_view text, TFilePlayer::Clock clock, Hooks hooks)
    : QFrame(parent), m_player(text, std::move(clock)), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("panelPlayer"));
    setFrameShape(QFrame::Box);
    // Without auto-fill, the white Window colour set below would not be painted behind the
    // children.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("labelPlayerCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_dial = new TIntervalDial(this);
    // A dial choice changes the player's dial position and refreshes the caption and buttons.
    connect(m_dial, &TIntervalDial::positionChosen, this, &TPlayerPanel::setDial);

    m_direct = toolButton(this, "buttonDirectSend", QStyle::SP_MediaSeekForward, "Send the whole file now");
    m_play = toolButton(this, "buttonPlay", QStyle::SP_MediaPlay, "Play");
    m_pause = toolButton(this, "buttonPause", QStyle::SP_MediaPause, "Pause");
    m_pause->setCheckable(true);
    m_stop = toolButton(this, "buttonStop", QStyle::SP_MediaStop, "Stop");
    connect(m_direct, &QToolButton::clicked, this, &TPlayerPanel::directSend);
    connect(m_play, &QToolButton::clicked, this, &TPlayerPanel::play);
    connect(m_pause, &QToolButton::toggled, this, &TPlayerPanel::setPaused);
    connect(m_stop, &QToolButton::clicked, this, &TPlayerPanel::stop);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("timerPlayer"));
    // Single-shot: each service call decides the next delay itself, so nothing fires unless
    // service re-arms it.
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &TPlayerPanel::service);

    auto *buttons = new QHBoxLayout;
    for (QToolButton *b : {m_direct, m_play, m_pause, m_stop})
        buttons->addWidget(b);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 6);
    column->addWidget(m_caption);
    column->addWidget(m_dial, 1);
    column->addLayout(buttons);
    m_dial->setPosition(m_player.dialPosition());
    refresh();
    resize(180, 200);
}

int TPlayerPanel::timerRemaining() const
{
    // -1 means no line is scheduled.
    return m_timer->isActive() ? m_timer->remainingTime() : -1;
}

void TPlayerPanel::setDial(int position)
{
    m_player.setDialPosition(position);
    refresh();
}

void TPlayerPanel::refresh()
{
    m_caption->setText(QString::fromStdString(m_player.caption()));
    const TFilePlayer::Buttons b = m_player.buttons();
    m_direct->setEnabled(b.direct);
    m_play->setEnabled(b.play);
    m_pause->setEnabled(b.pause);
    m_stop->setEnabled(b.stop);
    // Paused still counts as playing. The signal fires only when this changes, so repeated
    // refreshes emit nothing.
    const bool playing = m_player.state() == TFilePlayer::State::Playing ||
                         m_player.state() == TFilePlayer::State::Paused;
    if (playing != m_playing) {
        m_playing = playing;
        emit playingChanged(playing);
    }
}

void TPlayerPanel::directSend()
{
    // Each action checks the player's own button state, so a call made while the button is
    // disabled does nothing.
    if (!m_player.buttons().direct)
        return;
    // The player is marked finished and the buttons refreshed before the text is typed out.
    m_player.finishDirect();
    refresh();
    m_hooks.typeText(m_player.directText());
    emit finished();
}

void TPlayerPanel::play()
{
    if (!m_player.buttons().play)
        return;
    m_player.play();
    // The progress hook is optional. When set, it is reset to 0 as playing starts.
    if (m_hooks.progress)
        m_hooks.progress(0);
    refresh();
    // The first due line is served at once instead of waiting for a timer tick.
    service();
}

void TPlayerPanel::setPaused(bool down)
{
    // A call whose value differs from the button sets the button instead. The resulting toggled
    // signal re-enters with matching state, so the player is updated only once.
    if (m_pause->isChecked() != down) {
        m_pause->setChecked(down);  // comes back here through toggled
        return;
    }
    m_player.setPaused(down);
    // Pausing cancels the pending tick; resuming serves at once.
    if (down)
        m_timer->stop();
    else
        service();
}

void TPlayerPanel::stop()
{
    m_timer->stop();
    m_player.stop();
    m_pause->setChecked(false);
    refresh();
}

void TPlayerPanel::service()
{
    // With no linkFree hook the link is taken as free.
    const bool free = !m_hooks.linkFree || m_hooks.linkFree();
    // take is told whether the link is free; a line goes out only when it returns one.
    if (std::optional<std::string> line = m_player.take(free)) {
        m_hooks.sendLine(*line);
        if (m_hooks.progress)
            m_hooks.progress(m_player.progressPercent());
    }
    if (m_player.state() == TFilePlayer::State::Finished) {
        m_timer->stop();
        refresh();
        emit finished();
        return;
    }
    const std::optional<TFilePlayer::Ms> wait = m_player.untilDue();
    // No due time means nothing is scheduled, and the timer stays stopped.
    if (!wait) {
        m_timer->stop();
        return;
    }
    // A line due but held by the link is looked at again shortly.
    m_timer->start(wait->count() == 0 && !free ? kHeldRetryMs : int(wait->count()));
}

}  // namespace varnel::console
