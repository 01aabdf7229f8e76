/*
 * Runs at most one OscEndpoint for whichever OSC choice is in force: the command line's copy for
 * this run if there is one, else the saved settings. An operator's change goes edited() to the
 * saved settings, then apply(), then refresh(). apply() compares the choice with m_applied, so the
 * endpoint is only torn down and rebuilt when the choice really changed. refresh() writes the
 * choice back into the controls with their signals blocked, so filling them never re-enters
 * edited(). initialise() starts only a command-line choice; settingsApplied() starts the saved one
 * once the settings file is read.
 */
#include "remote/settings/osc_panel.h"

#include "remote/osc/osc_endpoint.h"
#include "remote/settings/settings_rows.h"
#include "widgets/controls/named_widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace varnel::remote {

TOscPanel::TOscPanel(app::RoomContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_forThisRun(context.shell.oscForThisRun)
{
    setObjectName(QStringLiteral("Panel_Osc"));
    build();
}

TOscPanel::~TOscPanel() = default;

void TOscPanel::build()
{
    auto *form = new QFormLayout;
    m_enabled = new QCheckBox(QStringLiteral("Hear OSC (Open Sound Control) over UDP"), this);
    m_enabled->setObjectName(QStringLiteral("CheckBox_OscOn"));
    m_enabled->setToolTip(QStringLiteral("Show-control software switches inputs, runs TAKE and follows the tally; "
                                         "the messages are listed in the remote control's documentation"));
    form->addRow(m_enabled);

    m_port = portBox(QStringLiteral("SpinBox_OscPort"), this);
    form->addRow(app::namedLabel(QStringLiteral("Port:"), QStringLiteral("Label_OscPortCaption"), this),
                 boxRow(m_port));

    auto *reach = new QHBoxLayout;
    m_local = new QRadioButton(QStringLiteral("This computer only"), this);
    m_local->setObjectName(QStringLiteral("Radio_OscLocal"));
    m_network = new QRadioButton(QStringLiteral("The network"), this);
    m_network->setObjectName(QStringLiteral("Radio_OscNetwork"));
    reach->addWidget(m_local);
    reach->addWidget(m_network);
    reach->addStretch();
    form->addRow(app::namedLabel(QStringLiteral("Open to:"), QStringLiteral("Label_OscReachCaption"), this), reach);

    m_allowed = app::namedEdit(QString(), QStringLiteral("Edit_OscAllowed"), this);
    m_allowed->setPlaceholderText(QStringLiteral("10.0.0.40, 10.0.0.41"));
    m_allowed->setToolTip(QStringLiteral("OSC has no password: from the network only these addresses are heard"));
    form->addRow(app::namedLabel(QStringLiteral("Senders heard from the network:"),
                                 QStringLiteral("Label_OscAllowedCaption"), this),
                 m_allowed);
    m_feedback = app::namedEdit(QString(), QStringLiteral("Edit_OscFeedback"), this);
    m_feedback->setPlaceholderText(QStringLiteral("10.0.0.40:9001"));
    m_feedback->setToolTip(QStringLiteral("The tally, the link and the input names go there as well as to the "
                                          "senders that subscribe"));
    form->addRow(app::namedLabel(QStringLiteral("Feedback also to:"), QStringLiteral("Label_OscFeedbackCaption"),
                                 this),
                 m_feedback);

    m_counts = new QLabel(this);
    m_counts->setObjectName(QStringLiteral("Label_OscCounts"));
    form->addRow(app::namedLabel(QStringLiteral("Messages:"), QStringLiteral("Label_OscCountsCaption"), this),
                 m_counts);

    m_status = statusLabel(QStringLiteral("Label_OscStatus"), this);
    m_runNote = runNoteLabel(QStringLiteral("Label_OscRunNote"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addWidget(m_runNote);
    layout->addStretch();

    // Boxes and buttons take each change at once, but the line edits only on editingFinished, so a
    // half-typed address is never parsed. Only m_network is connected: the two radio buttons share
    // a parent and are exclusive, so checking either one toggles m_network as well.
    connect(m_enabled, &QCheckBox::toggled, this, [this] { edited(); });
    connect(m_port, &QSpinBox::valueChanged, this, [this] { edited(); });
    connect(m_network, &QRadioButton::toggled, this, [this] { edited(); });
    connect(m_allowed, &QLineEdit::editingFinished, this, [this] { edited(); });
    connect(m_feedback, &QLineEdit::editingFinished, this, [this] { edited(); });
}

const app::OscSettings &TOscPanel::choice() const
{
    // Returns a reference either to the run's own copy or to the live saved settings, so edits to
    // the saved settings show here at once unless the command line chose.
    return m_forThisRun ? *m_forThisRun : m_context.shell.settings.osc;
}

int TOscPanel::port() const
{
    return m_endpoint ? m_endpoint->port() : 0;
}

void TOscPanel::initialise()
{
    // The saved choice is not started here; settingsApplied() starts it. refresh() still fills the
    // controls either way.
    if (m_forThisRun)
        apply();
    refresh();
}

void TOscPanel::settingsApplied()
{
    apply();
    refresh();
}

void TOscPanel::edited()
{
    // A command-line choice is shown, not changed: nothing reaches the saved settings, and
    // refresh() also disables the controls.
    if (m_forThisRun)
        return;
    app::OscSettings &saved = m_context.shell.settings.osc;
    saved.enabled = m_enabled->isChecked();
    saved.port = m_port->value();
    saved.network = m_network->isChecked();
    // A fresh edit clears the last refusal, so an edit that now parses is filled from the settings
    // again.
    m_refused = nullptr;
    m_refusal.clear();
    QString bad;
    // On a failed parse the saved senders stay as they were, and the edit is remembered so
    // refresh() leaves the typed text in place for mending.
    if (const auto senders = app::parseAddressList(m_allowed->text(), &bad)) {
        saved.allowedSenders = *senders;
    } else {
        // Only the first 60 characters of the bad entry are quoted, so a long paste cannot flood
        // the status line.
        m_refusal = QStringLiteral("'%1' is not an IP address; the senders stay as they were.").arg(bad.left(60));
        m_refused = m_allowed;
    }
    // The feedback is checked after the senders. If both fail, its message and its edit replace
    // the senders' ones, and m_allowed is then refilled from the saved list.
    if (const auto feedback = app::parseHostPortList(m_feedback->text(), &bad)) {
        saved.feedback = *feedback;
    } else {
        m_refusal = notADestination(bad);
        m_refused = m_feedback;
    }
    // apply() runs even after a refusal, with the parts that were taken, such as a new port or a
    // new on/off state.
    apply();
    refresh();
}

void TOscPanel::apply()
{
    // A copy, not a reference, because it is kept in m_applied and compared on the next call.
    const app::OscSettings wanted = choice();
    // An empty m_applied never compares equal, so the first call always goes on. The same choice
    // arriving again, for example from a second settings read, keeps the running endpoint and its
    // counts.
    if (m_applied == wanted)
        return;
    m_applied = wanted;
    // The old endpoint is released before a new one is made, so the port it held is not asked for
    // twice at once.
    m_endpoint.reset();
    m_problem.clear();
    // Off: no endpoint and no problem, so statusText() reads "OSC is off."
    if (!wanted.enabled)
        return;
    // A refused choice is still stored in m_applied, so it is not tried again until the choice
    // changes.
    if (const QString refusal = app::oscRefusal(wanted); !refusal.isEmpty()) {
        m_problem = refusal;
        return;
    }
    OscOptions options;
    options.address = QHostAddress(app::oscListenAddress(wanted));
    options.port = quint16(wanted.port);
    for (const QString &sender : wanted.allowedSenders)
        options.allowedSenders.push_back(QHostAddress(sender));
    // Feedback entries that tallyDestination() cannot read are left out without a message.
    for (const QString &text : wanted.feedback)
        if (const auto destination = tallyDestination(text))
            options.feedback.push_back(*destination);
    auto endpoint = std::make_unique<OscEndpoint>(m_context.control, std::move(options));
    // An empty answer from listen() means success. On failure the endpoint is dropped with the
    // local unique_ptr when the function returns.
    if (const QString why = endpoint->listen(); !why.isEmpty()) {
        m_problem = QStringLiteral("OSC cannot listen on %1 port %2: %3.")
                        .arg(app::oscListenAddress(wanted))
                        .arg(wanted.port)
                        .arg(why);
        return;
    }
    // The counts are only wired once listening succeeded. m_endpoint is set last, so listening()
    // and port() only ever see an endpoint that listens.
    connect(endpoint.get(), &OscEndpoint::countsChanged, this, [this] { showCounts(); });
    m_endpoint = std::move(endpoint);
}

QString TOscPanel::statusText() const
{
    // The order of precedence is: a refused edit, then a reason OSC cannot listen, then off, then
    // listening.
    if (!m_refusal.isEmpty())
        return m_refusal;
    if (!m_problem.isEmpty())
        return m_problem;
    if (!m_endpoint)
        return QStringLiteral("OSC is off.");
    const QString address = app::oscListenAddress(choice());
    return QStringLiteral("Hearing OSC on %1 port %2.")
        .arg(address == QLatin1String("0.0.0.0") ? QStringLiteral("the network") : address)
        .arg(port());
}

void TOscPanel::showCounts()
{
    // With no endpoint both counts are 0, so the label reads "0 run, 0 dropped".
    const int taken = m_endpoint ? m_endpoint->taken() : 0;
    const int dropped = m_endpoint ? m_endpoint->dropped() : 0;
    m_counts->setText(QStringLiteral("%1 run, %2 dropped").arg(taken).arg(dropped));
}

void TOscPanel::refresh()
{
    const app::OscSettings &c = choice();
    {
        // Without the blockers, setChecked and setValue would fire the connections from build()
        // and call edited(), which would save the values just shown.
        const QSignalBlocker b1(m_enabled), b2(m_port), b3(m_local), b4(m_network);
        m_enabled->setChecked(c.enabled);
        // While listening, the box shows the port the endpoint holds rather than the one asked
        // for.
        m_port->setValue(m_endpoint ? port() : c.port);
        const bool network = !QHostAddress(app::oscListenAddress(c)).isLoopback();
        m_network->setChecked(network);
        m_local->setChecked(!network);
    }
    // A refused edit keeps what was typed; the other edit is refilled from the choice.
    if (m_refused != m_allowed)
        m_allowed->setText(app::joinedList(c.allowedSenders));
    if (m_refused != m_feedback)
        m_feedback->setText(app::joinedList(c.feedback));
    // Every control is disabled while a command-line choice holds, so the operator cannot edit a
    // choice that edited() would ignore anyway.
    for (QWidget *w : {static_cast<QWidget *>(m_enabled), static_cast<QWidget *>(m_port),
                       static_cast<QWidget *>(m_local), static_cast<QWidget *>(m_network),
                       static_cast<QWidget *>(m_allowed), static_cast<QWidget *>(m_feedback)})
        w->setEnabled(!m_forThisRun);
    m_runNote->setVisible(m_forThisRun.has_value());
    // The status turns red for a refused edit or for a reason OSC does not listen.
    showStatus(m_status, statusText(), !m_refusal.isEmpty() || !m_problem.isEmpty());
    showCounts();
}

}  // namespace varnel::remote
