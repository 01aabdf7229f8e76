/*
 * Runs at most one TallySender for the tally choice in force. The choice is a blend: with a
 * command-line choice, on/off and the destinations come from the command line, but the screen and
 * index offset always come from the saved settings, so those two stay editable during such a run.
 * edited() writes the saved settings, and apply() rebuilds the sender only when the blended choice
 * differs from m_applied. refresh() then mirrors the choice into the controls without re-entering
 * edited().
 */
#include "remote/settings/tally_panel.h"

#include "remote/settings/settings_rows.h"
#include "remote/tally/tally_sender.h"
#include "widgets/controls/named_widgets.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace varnel::remote {

TTallyPanel::TTallyPanel(app::RoomContext &context, QWidget *parent)
    : QWidget(parent), m_context(context), m_forThisRun(context.shell.tallyForThisRun)
{
    setObjectName(QStringLiteral("Panel_Tally"));
    build();
}

TTallyPanel::~TTallyPanel() = default;

void TTallyPanel::build()
{
    auto *form = new QFormLayout;
    m_enabled = new QCheckBox(QStringLiteral("Send the tally over TSL UMD 5.0"), this);
    m_enabled->setObjectName(QStringLiteral("CheckBox_TallyOn"));
    m_enabled->setToolTip(QStringLiteral("Tally lights and multiviewers show which input is on main (red) and on "
                                         "preview (green), one display per input"));
    form->addRow(m_enabled);

    m_udp = app::namedEdit(QString(), QStringLiteral("Edit_TallyUdp"), this);
    m_udp->setPlaceholderText(QStringLiteral("10.0.0.20:8900, 10.0.0.21:8900"));
    form->addRow(app::namedLabel(QStringLiteral("UDP destinations:"), QStringLiteral("Label_TallyUdpCaption"), this),
                 m_udp);
    m_tcp = app::namedEdit(QString(), QStringLiteral("Edit_TallyTcp"), this);
    m_tcp->setPlaceholderText(QStringLiteral("10.0.0.30:9000"));
    m_tcp->setToolTip(QStringLiteral("Reconnected by itself after a drop"));
    form->addRow(app::namedLabel(QStringLiteral("TCP destinations:"), QStringLiteral("Label_TallyTcpCaption"), this),
                 m_tcp);

    m_screen = indexBox(QStringLiteral("SpinBox_TallyScreen"), this);
    form->addRow(app::namedLabel(QStringLiteral("Screen index:"), QStringLiteral("Label_TallyScreenCaption"), this),
                 boxRow(m_screen));
    m_offset = indexBox(QStringLiteral("SpinBox_TallyOffset"), this);
    m_offset->setToolTip(QStringLiteral("Input 1 is the display with this index, input 2 the next, and so on"));
    form->addRow(app::namedLabel(QStringLiteral("Display index of input 1:"),
                                 QStringLiteral("Label_TallyOffsetCaption"), this),
                 boxRow(m_offset));

    m_status = statusLabel(QStringLiteral("Label_TallyStatus"), this);
    m_runNote = runNoteLabel(QStringLiteral("Label_TallyRunNote"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_status);
    layout->addWidget(m_runNote);
    layout->addStretch();

    connect(m_enabled, &QCheckBox::toggled, this, [this] { edited(); });
    connect(m_udp, &QLineEdit::editingFinished, this, [this] { edited(); });
    connect(m_tcp, &QLineEdit::editingFinished, this, [this] { edited(); });
    connect(m_screen, &QSpinBox::valueChanged, this, [this] { edited(); });
    connect(m_offset, &QSpinBox::valueChanged, this, [this] { edited(); });
}

app::TallySettings TTallyPanel::choice() const
{
    const app::TallySettings &saved = m_context.shell.settings.tally;
    if (!m_forThisRun)
        return saved;
    app::TallySettings run = *m_forThisRun;
    run.screen = saved.screen;
    run.indexOffset = saved.indexOffset;
    return run;
}

void TTallyPanel::initialise()
{
    if (m_forThisRun)
        apply();
    refresh();
}

void TTallyPanel::settingsApplied()
{
    apply();
    refresh();
}

void TTallyPanel::edited()
{
    app::TallySettings &saved = m_context.shell.settings.tally;
    // The problem is cleared on every edit, so only the most recent edit's refusal is shown.
    m_problem.clear();
    m_refused = nullptr;
    if (!m_forThisRun) {
        saved.enabled = m_enabled->isChecked();
        // Each list is parsed on its own: a bad UDP entry does not stop the TCP list from being
        // taken. If both fail, the TCP message and edit win, because TCP comes second.
        for (const auto &[edit, list] : {std::pair{m_udp, &saved.udp}, std::pair{m_tcp, &saved.tcp}}) {
            QString bad;
            if (const auto parsed = app::parseHostPortList(edit->text(), &bad)) {
                *list = *parsed;
            } else {
                m_problem = notADestination(bad);
                m_refused = edit;
            }
        }
    }
    // The screen and the offset are this computer's, the command line's run included.
    saved.screen = m_screen->value();
    saved.indexOffset = m_offset->value();
    apply();
    refresh();
}

void TTallyPanel::apply()
{
    // The blend from choice() is compared, so a new screen or offset alone also rebuilds the
    // sender.
    const app::TallySettings wanted = choice();
    if (m_applied == wanted)
        return;
    m_applied = wanted;
    m_sender.reset();
    // Off: the sender is gone, and statusText() says the tally is off.
    if (!wanted.enabled)
        return;
    std::vector<TallyDestination> destinations;
    // UDP destinations come first, then TCP. Entries that tallyDestination() cannot read are
    // skipped.
    for (const auto &[list, tcp] : {std::pair{&wanted.udp, false}, std::pair{&wanted.tcp, true}})
        for (const QString &text : *list)
            if (const auto destination = tallyDestination(text, tcp))
                destinations.push_back(*destination);
    // With no readable destination, no sender is made.
    if (destinations.empty())
        return;
    TallyOptions options;
    options.screen = wanted.screen;
    options.indexOffset = wanted.indexOffset;
    m_sender = std::make_unique<TallySender>(m_context.control.show, std::move(destinations), options);
}

QString TTallyPanel::statusText() const
{
    if (!m_problem.isEmpty())
        return m_problem;
    const app::TallySettings c = choice();
    if (!c.enabled)
        return QStringLiteral("The tally is off.");
    // Counts the listed entries of both kinds. For example, two UDP entries and one TCP entry give
    // "Sending the tally to 3 destinations."
    const qsizetype count = c.udp.size() + c.tcp.size();
    if (count == 0)
        return QStringLiteral("The tally is on, with no destination to send to.");
    return count == 1 ? QStringLiteral("Sending the tally to 1 destination.")
                      : QStringLiteral("Sending the tally to %1 destinations.").arg(count);
}

void TTallyPanel::refresh()
{
    const app::TallySettings c = choice();
    {
        // Blocked so that showing the values does not call edited() again.
        const QSignalBlocker b1(m_enabled), b2(m_screen), b3(m_offset);
        m_enabled->setChecked(c.enabled);
        m_screen->setValue(c.screen);
        m_offset->setValue(c.indexOffset);
    }
    // What the operator typed and was refused stays for mending.
    if (m_refused != m_udp)
        m_udp->setText(app::joinedList(c.udp));
    if (m_refused != m_tcp)
        m_tcp->setText(app::joinedList(c.tcp));
    // The screen and offset boxes are left out, so they stay editable under a command-line choice,
    // which matches choice() and edited().
    for (QWidget *w : {static_cast<QWidget *>(m_enabled), static_cast<QWidget *>(m_udp),
                       static_cast<QWidget *>(m_tcp)})
        w->setEnabled(!m_forThisRun);
    m_runNote->setVisible(m_forThisRun.has_value());
    // Red only for a refused edit; being off or having no destination is not a problem.
    showStatus(m_status, statusText(), !m_problem.isEmpty());
}

}  // namespace varnel::remote
