/*
 * Builds a status-bar panel with a label and a Stop button, and keeps it hidden until the driver
 * reports a mini configuration load. Each line notification from the driver updates m_running,
 * m_linesSent and m_lastLineAt, and then refresh() redraws or hides the panel. A timer step calls
 * watch(), which marks the load as stalled once no new line has gone out for kSilenceLimit; a
 * later line clears that mark. Stop only asks the driver to end the load, and the driver's next
 * notification hides the panel.
 */
#include "app/files/configuration_load_progress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace varnel::app {

TConfigurationLoadProgress::TConfigurationLoadProgress(RoomContext &context)
    : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TConfigurationLoadProgress"));
    QStatusBar *bar = context.host.statusBar();
    m_panel = new QWidget(bar);
    m_panel->setObjectName(QStringLiteral("panelConfigurationLoad"));
    auto *row = new QHBoxLayout(m_panel);
    row->setContentsMargins(0, 0, 0, 0);
    m_label = new QLabel(m_panel);
    m_label->setObjectName(QStringLiteral("labelConfigurationLoad"));
    m_stop = new QPushButton(QStringLiteral("Stop"), m_panel);
    m_stop->setObjectName(QStringLiteral("buttonStopConfigurationLoad"));
    // The caption stays the name screen readers say; this tells what it stops.
    m_stop->setAccessibleDescription(QStringLiteral("Stop loading the configuration"));
    m_stop->setToolTip(m_stop->accessibleDescription());
    row->addWidget(m_label);
    row->addWidget(m_stop);
    // Permanent widgets sit at the right of the status bar, where temporary status messages do not
    // cover them.
    bar->addPermanentWidget(m_panel);
    // The panel stays hidden until the first notification of a running load makes refresh() show
    // it.
    m_panel->hide();
    connect(m_stop, &QPushButton::clicked, this, &TConfigurationLoadProgress::stop);

    using P = TConfigurationLoadProgress;
    static constexpr std::array kBindings{
        bindingOf(Event::OnVarNroLigneMiniConfigOfFile, &P::VRK_610_d1VarNroLigneMiniConfigOfFile),
    };
    bind(this, kBindings);
    onTimer(TimerStep::ConfigurationLoadWatch, [this](const TickPhase &) { watch(); });
}

void TConfigurationLoadProgress::VRK_610_d1VarNroLigneMiniConfigOfFile(TVRK_610_d &, int)
{
    const TVRK_610_d &d = driver();
    if (!d.MiniConfigLoading()) {
        // Done, stopped, or the link was lost.
        m_running = false;
        m_stalled = false;
        refresh();
        return;
    }
    // A change in the sent count marks each new line. The !m_running test also restarts the clock
    // at the start of a load, even when the count happens to equal a stale m_linesSent.
    if (!m_running || d.MiniConfigLinesSent() != m_linesSent) {
        // A line went out: the device answered the one before.
        m_running = true;
        m_stalled = false;
        m_linesSent = d.MiniConfigLinesSent();
        m_lastLineAt = context().clock();
    }
    refresh();
}

void TConfigurationLoadProgress::stop()
{
    driver().StopMiniConfigLoad();  // its notification hides the panel
}

void TConfigurationLoadProgress::watch()
{
    // Example: a line goes out at t = 10.0 s. At 12.9 s the gap is 2.9 s and nothing happens. At
    // 13.0 s the gap reaches kSilenceLimit and the stall is shown once, and m_stalled then keeps
    // later ticks from redrawing.
    if (!m_running || m_stalled || context().clock() - m_lastLineAt < kSilenceLimit)
        return;
    m_stalled = true;
    refresh();
}

void TConfigurationLoadProgress::refresh()
{
    if (!m_running) {
        m_panel->hide();
        return;
    }
    QString text = QStringLiteral("Loading configuration: line %1 of %2")
                       .arg(driver().MiniConfigLinesSent())
                       .arg(driver().MiniConfigLineCount());
    if (m_stalled)
        text += QStringLiteral(". The device has stopped answering.");
    m_label->setText(text);
    m_panel->show();
}

}  // namespace varnel::app
