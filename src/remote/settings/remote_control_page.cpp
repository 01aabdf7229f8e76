/*
 * Owns at most one RemoteServer, built for the choice in force, and holds the tally and OSC panels
 * as tabs, passing initialise() and settingsApplied() on to them after its own work. Changes
 * follow the same path as in the panels: edited() writes the saved settings, apply() rebuilds the
 * server only when the choice differs from m_applied, and refresh() mirrors the choice into the
 * controls with their signals blocked. apply() also works out the address a browser should open,
 * token included, which refresh() shows as a link and the Copy button takes. renewToken() clears
 * m_applied so the server is rebuilt whatever the comparison says.
 */
#include "remote/settings/remote_control_page.h"

#include "remote/server/remote_server.h"
#include "remote/settings/osc_panel.h"
#include "remote/settings/settings_rows.h"
#include "remote/settings/tally_panel.h"
#include "widgets/controls/named_widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInterface>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace varnel::remote {

namespace {

/// The address a browser elsewhere uses for `listen`: the address itself, or for
/// every interface this computer's first address on a network.
QString reachableHost(const QHostAddress &listen)
{
    // A specific address is used as it is. An IPv6 one is bracketed so it can stand in a URL with
    // a port; for example, ::1 becomes "[::1]".
    if (listen != QHostAddress::AnyIPv4 && listen != QHostAddress::AnyIPv6 && listen != QHostAddress::Any)
        return listen.protocol() == QAbstractSocket::IPv6Protocol ? '[' + listen.toString() + ']' : listen.toString();
    // For an any-address, this picks the first non-loopback IPv4 address in the order the system
    // lists its interfaces.
    for (const QHostAddress &a : QNetworkInterface::allAddresses())
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    // With no such address, the loopback address is the only one known to answer.
    return QStringLiteral("127.0.0.1");
}

}  // namespace

// The page adds itself to the Settings window's tabs, under kCaption.
TRemoteControlPage::TRemoteControlPage(app::RoomContext &context) : QWidget(nullptr), Room(context)
{
    setObjectName(QStringLiteral("TabSheet_RemoteControl"));
    // Taken before build(), because the panels and refresh() depend on whether the command line
    // chose.
    m_forThisRun = context.shell.remoteForThisRun;
    build();
    context.host.settingsPages()->addTab(this, QString::fromLatin1(kCaption));
}

TRemoteControlPage::~TRemoteControlPage() = default;

void TRemoteControlPage::build()
{
    auto *form = new QFormLayout;
    m_enabled = new QCheckBox(QStringLiteral("Serve the remote control"), this);
    m_enabled->setObjectName(QStringLiteral("CheckBox_RemoteOn"));
    m_enabled->setToolTip(QStringLiteral("A browser, show-control software or a script drives the switcher through "
                                         "this program"));
    form->addRow(m_enabled);

    m_port = portBox(QStringLiteral("SpinBox_RemotePort"), this);
    QHBoxLayout *portRow = boxRow(m_port);
    form->addRow(app::namedLabel(QStringLiteral("Port:"), QStringLiteral("Label_RemotePortCaption"), this), portRow);

    auto *reach = new QHBoxLayout;
    m_local = new QRadioButton(QStringLiteral("This computer only"), this);
    m_local->setObjectName(QStringLiteral("Radio_RemoteLocal"));
    m_network = new QRadioButton(QStringLiteral("The network"), this);
    m_network->setObjectName(QStringLiteral("Radio_RemoteNetwork"));
    reach->addWidget(m_local);
    reach->addWidget(m_network);
    reach->addStretch();
    form->addRow(app::namedLabel(QStringLiteral("Open to:"), QStringLiteral("Label_RemoteReachCaption"), this), reach);

    auto *tokenRow = new QHBoxLayout;
    m_token = new QLineEdit(this);
    m_token->setObjectName(QStringLiteral("Edit_RemoteToken"));
    m_token->setReadOnly(true);
    m_copyToken = new QPushButton(QStringLiteral("Copy"), this);
    m_copyToken->setObjectName(QStringLiteral("Button_CopyToken"));
    m_newToken = new QPushButton(QStringLiteral("New token"), this);
    m_newToken->setObjectName(QStringLiteral("Button_NewToken"));
    m_newToken->setToolTip(QStringLiteral("Clients with the old token are refused from now on"));
    tokenRow->addWidget(m_token, 1);
    tokenRow->addWidget(m_copyToken);
    tokenRow->addWidget(m_newToken);
    form->addRow(app::namedLabel(QStringLiteral("Access token (asked on the network):"),
                                QStringLiteral("Label_RemoteTokenCaption"), this),
                 tokenRow);

    auto *linkRow = new QHBoxLayout;
    m_link = new QLabel(this);
    m_link->setObjectName(QStringLiteral("Label_RemoteAddress"));
    m_link->setOpenExternalLinks(true);
    m_link->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_copyLink = new QPushButton(QStringLiteral("Copy"), this);
    m_copyLink->setObjectName(QStringLiteral("Button_CopyAddress"));
    linkRow->addWidget(m_link, 1);
    linkRow->addWidget(m_copyLink);
    form->addRow(app::namedLabel(QStringLiteral("Address to open:"), QStringLiteral("Label_RemoteAddressCaption"), this),
                 linkRow);

    m_clients = new QLabel(this);
    m_clients->setObjectName(QStringLiteral("Label_RemoteClients"));
    form->addRow(app::namedLabel(QStringLiteral("Clients connected:"), QStringLiteral("Label_RemoteClientsCaption"), this),
                 m_clients);

    m_status = statusLabel(QStringLiteral("Label_RemoteStatus"), this);
    m_runNote = runNoteLabel(QStringLiteral("Label_RemoteRunNote"), this);

    // The browser and API, the tally and OSC: a tab each.
    auto *server = new QWidget(this);
    server->setObjectName(QStringLiteral("Panel_RemoteServer"));
    auto *serverLayout = new QVBoxLayout(server);
    serverLayout->addLayout(form);
    serverLayout->addWidget(m_status);
    serverLayout->addWidget(m_runNote);
    serverLayout->addStretch();
    m_tally = new TTallyPanel(context(), this);
    m_osc = new TOscPanel(context(), this);
    auto *kinds = new QTabWidget(this);
    kinds->setObjectName(QStringLiteral("TabWidget_RemoteKinds"));
    kinds->addTab(server, QStringLiteral("Browser and API"));
    kinds->addTab(m_tally, QStringLiteral("Tally (TSL UMD)"));
    kinds->addTab(m_osc, QStringLiteral("OSC"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(kinds);

    connect(m_enabled, &QCheckBox::toggled, this, [this] { edited(); });
    connect(m_port, &QSpinBox::valueChanged, this, [this] { edited(); });
    connect(m_network, &QRadioButton::toggled, this, [this] { edited(); });
    connect(m_newToken, &QPushButton::clicked, this, [this] { renewToken(); });
    // Copies the token in force, so a command-line token is copied when one holds; this matches
    // what m_token shows.
    connect(m_copyToken, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(choice().token); });
    connect(m_copyLink, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(m_address); });
}

const app::RemoteSettings &TRemoteControlPage::choice() const
{
    return m_forThisRun ? *m_forThisRun : context().shell.settings.remote;
}

void TRemoteControlPage::initialise()
{
    if (m_forThisRun)
        apply();
    refresh();
    // The panels start after the page, each under its own command-line choice, if any.
    m_tally->initialise();
    m_osc->initialise();
}

void TRemoteControlPage::settingsApplied()
{
    // The network asks for a token: there is always one to show and copy.
    app::RemoteSettings &saved = context().shell.settings.remote;
    // The token is made before apply(), so a server opened to the network never starts without
    // one. Only the saved choice gets a token here; a command-line choice keeps its own.
    if (saved.token.isEmpty())
        saved.token = app::newRemoteToken();
    apply();
    refresh();
    m_tally->settingsApplied();
    m_osc->settingsApplied();
}

void TRemoteControlPage::edited()
{
    // A command-line choice is not changed by the controls; refresh() disables them as well.
    if (m_forThisRun)
        return;
    app::RemoteSettings &saved = context().shell.settings.remote;
    saved.enabled = m_enabled->isChecked();
    saved.port = m_port->value();
    saved.network = m_network->isChecked();
    apply();
    refresh();
}

void TRemoteControlPage::renewToken()
{
    // Only the saved token changes. The button is disabled while a command-line choice holds.
    context().shell.settings.remote.token = app::newRemoteToken();
    m_applied.reset();  // the server asks for the new one at once
    apply();
    refresh();
}

void TRemoteControlPage::apply()
{
    const app::RemoteSettings wanted = choice();
    // An empty m_applied never compares equal, so the first call always builds. A repeated
    // settingsApplied() with the same choice leaves the running server, its clients and its port
    // alone.
    if (m_applied == wanted)
        return;
    m_applied = wanted;
    // The old server goes before the new one listens, so the same port can be asked for again.
    m_server.reset();
    m_address.clear();
    m_problem.clear();
    // Off: no server, no address and no problem, so the link shows "—" and the status says the
    // remote control is off.
    if (!wanted.enabled)
        return;
    // A refused choice is still stored in m_applied, so it is not retried until the choice
    // changes.
    if (const QString refusal = app::remoteRefusal(wanted); !refusal.isEmpty()) {
        m_problem = refusal;
        return;
    }
    const QHostAddress listen(app::remoteListenAddress(wanted));
    // Any address that is not loopback counts as the network, including a specific interface
    // address, so a token is asked there too.
    const bool network = !listen.isLoopback();
    // On this computer only, a token is asked when the command line gave one.
    const std::string token = network || m_forThisRun ? wanted.token.toStdString() : std::string();
    auto server = std::make_unique<RemoteServer>(context().control, RemoteAccess{wanted.port, network, token});
    // An empty answer means the server listens. On failure the server is dropped with its local
    // pointer, and m_address stays empty.
    if (const QString why = server->listen(listen); !why.isEmpty()) {
        m_problem = QStringLiteral("The remote control cannot serve %1 port %2: %3.")
                        .arg(listen.toString())
                        .arg(wanted.port)
                        .arg(why);
        return;
    }
    // Client counts are wired only after the server listens, and m_server is set after that, so
    // serving() is true only for a listening server.
    connect(server.get(), &RemoteServer::clientCountChanged, this, [this] { showClients(); });
    m_server = std::move(server);
    m_address = QStringLiteral("http://%1:%2/").arg(network ? reachableHost(listen) : QStringLiteral("127.0.0.1"))
                    .arg(m_server->port());
    // The query is added only when the server asks for a token, so a local saved choice gives a
    // bare address.
    if (!token.empty())
        m_address += QStringLiteral("?token=") + wanted.token;
}

QString TRemoteControlPage::statusText() const
{
    // The order of precedence is: a reason it cannot serve, then off, then serving.
    if (!m_problem.isEmpty())
        return m_problem;
    if (!m_server)
        return QStringLiteral("The remote control is off.");
    return QStringLiteral("Serving %1 port %2.")
        .arg(app::remoteListenAddress(choice()) == QLatin1String("0.0.0.0") ? QStringLiteral("the network")
                                                                              : app::remoteListenAddress(choice()))
        .arg(m_server->port());
}

int TRemoteControlPage::clientCount() const
{
    // 0 while no server runs, so the label reads 0 when the server is off.
    return m_server ? m_server->clientCount() : 0;
}

void TRemoteControlPage::showClients()
{
    m_clients->setText(QString::number(clientCount()));
}

void TRemoteControlPage::refresh()
{
    const app::RemoteSettings &c = choice();
    {
        // Blocking the signals keeps setChecked and setValue from reaching edited() and saving
        // what is only being shown.
        const QSignalBlocker b1(m_enabled), b2(m_port), b3(m_local), b4(m_network);
        m_enabled->setChecked(c.enabled);
        m_port->setValue(c.port);
        const bool network = !QHostAddress(app::remoteListenAddress(c)).isLoopback();
        m_network->setChecked(network);
        m_local->setChecked(!network);
    }
    m_token->setText(c.token);
    // The token edit and its Copy button stay enabled, so a command-line token can still be read
    // and copied.
    for (QWidget *w : {static_cast<QWidget *>(m_enabled), static_cast<QWidget *>(m_port),
                       static_cast<QWidget *>(m_local), static_cast<QWidget *>(m_network),
                       static_cast<QWidget *>(m_newToken)})
        w->setEnabled(!m_forThisRun);
    m_runNote->setVisible(m_forThisRun.has_value());
    // The address is HTML-escaped because it goes into rich text, where an '&' or a quote in the
    // token would otherwise break the anchor markup.
    m_link->setText(m_address.isEmpty() ? QStringLiteral("—")
                                        : QStringLiteral("<a href=\"%1\">%1</a>").arg(m_address.toHtmlEscaped()));
    // Nothing can be copied while there is no address.
    m_copyLink->setEnabled(!m_address.isEmpty());
    showStatus(m_status, statusText(), !m_problem.isEmpty());
    showClients();
}

}  // namespace varnel::remote
