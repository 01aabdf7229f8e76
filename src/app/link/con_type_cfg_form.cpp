/*
 * A modal dialog that picks a link type and its parameters. Radio buttons carry tConnectionType
 * values as their group ids, and a click sets m_type and switches the stacked panel. The setters
 * keep the stored members and the edits in step and emit changed, and load calls them in turn.
 * pressOk reads only the current type's edits and validates the ports. It reports each error
 * through the prompter. On success it sets m_accepted, emits okNotified and accepts. parameters
 * returns the stored members, not the edits.
 */
#include "app/link/con_type_cfg_form.h"

#include "widgets/controls/named_widgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace varnel::app {

namespace {

// The values are stack indices, matching the order the constructor adds panels to m_panels; they
// are not tConnectionType values.
enum Page { PageNone = 0, PageRs232 = 1, PageUdp = 2, PageTcp = 3 };

/// A port number typed by the operator: an integer 0..65535.
bool parsePort(const QString &text, int &port)
{
    bool ok = false;
    // Spaces are trimmed, so " 80 " gives 80. "-1", "70000" or text that is not a number return
    // false and leave port untouched.
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < 0 || v > 65535)
        return false;
    port = v;
    return true;
}

/// The name of a serial port without the device path prefix ("/dev/ttyUSB0" -> "ttyUSB0").
QString bareName(const QString &port)
{
    const QLatin1String prefix(TConTypeCfgForm::kDevicePathPrefix);
    return port.startsWith(prefix) ? port.mid(prefix.size()) : port;
}

const QString kRemotePortError = QStringLiteral("Remote Port must be an integer between 0 and 65535.");
const QString kLocalPortError = QStringLiteral("Local Port must be an integer between 0 and 65535.");

}  // namespace

TConTypeCfgForm::TConTypeCfgForm(MessagePrompter &prompter, QWidget *parent) : QDialog(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("TConTypeCfgForm"));
    setWindowTitle(QStringLiteral("Connection Configuration"));
    setModal(true);

    auto *typeBox = new QGroupBox(QStringLiteral("Connection Type"), this);
    typeBox->setObjectName(QStringLiteral("groupConnectionType"));
    auto *typeLayout = new QHBoxLayout(typeBox);
    m_group = new QButtonGroup(this);
    auto radio = [&](const char *name, const char *text, tConnectionType type) {
        auto *r = new QRadioButton(QString::fromLatin1(text), typeBox);
        r->setObjectName(QString::fromLatin1(name));
        typeLayout->addWidget(r);
        m_group->addButton(r, int(type));
        return r;
    };
    // Each id is the type cast to int, so idClicked gives the type back. NONE starts checked.
    m_none = radio("radioNone", "NONE", tConnectionType::CON_NONE);
    m_rs232 = radio("radioRs232", "RS232", tConnectionType::CON_RS232);
    m_tcp = radio("radioTcp", "TCP", tConnectionType::CON_TCP);
    m_udp = radio("radioUdp", "UDP", tConnectionType::CON_UDP);
    m_amx = radio("radioAmx", "AMX", tConnectionType::CON_AMX);
    m_none->setChecked(true);

    m_panels = new QStackedWidget(this);
    m_panels->setObjectName(QStringLiteral("panels"));
    auto *nonePage = new QWidget(m_panels);
    nonePage->setObjectName(QStringLiteral("panelNone"));
    m_panels->addWidget(nonePage);

    auto *rsPage = new QWidget(m_panels);
    rsPage->setObjectName(QStringLiteral("panelRs232"));
    auto *rsForm = new QFormLayout(rsPage);
    m_portBox = new QComboBox(rsPage);
    m_portBox->setObjectName(QStringLiteral("comboPort"));
    m_portBox->setEditable(false);
    rsForm->addRow(QStringLiteral("Port :"), m_portBox);
    m_panels->addWidget(rsPage);

    auto *udpPage = new QWidget(m_panels);
    udpPage->setObjectName(QStringLiteral("panelUdp"));
    auto *udpForm = new QFormLayout(udpPage);
    // The edits start with these defaults until load or the setters replace them.
    m_udpAddress = namedEdit(QStringLiteral("192.168.0.10"), QStringLiteral("editUdpRemoteAddress"), udpPage);
    m_udpRemotePort = namedEdit(QStringLiteral("10500"), QStringLiteral("editUdpRemotePort"), udpPage);
    m_udpLocalPort = namedEdit(QStringLiteral("10500"), QStringLiteral("editUdpLocalPort"), udpPage);
    udpForm->addRow(QStringLiteral("Remote Address :"), m_udpAddress);
    udpForm->addRow(QStringLiteral("Remote Port :"), m_udpRemotePort);
    udpForm->addRow(QStringLiteral("Local Port :"), m_udpLocalPort);
    m_panels->addWidget(udpPage);

    auto *tcpPage = new QWidget(m_panels);
    tcpPage->setObjectName(QStringLiteral("panelTcp"));
    auto *tcpForm = new QFormLayout(tcpPage);
    m_tcpAddress = namedEdit(QStringLiteral("192.168.0.10"), QStringLiteral("editTcpRemoteAddress"), tcpPage);
    m_tcpRemotePort = namedEdit(QStringLiteral("10500"), QStringLiteral("editTcpRemotePort"), tcpPage);
    tcpForm->addRow(QStringLiteral("Remote Address :"), m_tcpAddress);
    tcpForm->addRow(QStringLiteral("Remote Port :"), m_tcpRemotePort);
    m_panels->addWidget(tcpPage);

    // Each form label names the field next to it for screen readers.
    for (auto *form : {rsForm, udpForm, tcpForm}) {
        for (int row = 0; row < form->rowCount(); ++row) {
            // Each label of an addRow(text, field) row gets the field as buddy and the name
            // "label" plus the field's name, for example "labeleditUdpRemotePort".
            if (auto *label = qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget())) {
                label->setBuddy(form->itemAt(row, QFormLayout::FieldRole)->widget());
                label->setObjectName(QStringLiteral("label") + form->itemAt(row, QFormLayout::FieldRole)->widget()->objectName());
            }
        }
    }

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("buttonOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("buttonCancel"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    // Why a port that exists is missing from the list.
    m_deniedPorts = new QLabel(this);
    m_deniedPorts->setObjectName(QStringLiteral("labelDeniedPorts"));
    m_deniedPorts->setWordWrap(true);
    m_deniedPorts->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(typeBox);
    layout->addWidget(m_deniedPorts);
    layout->addWidget(m_panels);
    layout->addStretch();
    layout->addLayout(buttons);
    // The panel starts on whatever m_type holds before any load.
    showPanelFor(m_type);

    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        const auto type = tConnectionType(id);
        if (type == tConnectionType::CON_AMX) {
            // "AMX" is no link this application can open: the choice stays as it was.
            selectType(m_type);
            return;
        }
        m_type = type;
        showPanelFor(type);
    });
    // Typing a TCP address stores it at once and copies it into the UDP edit. Only the TCP edit is
    // connected this way here.
    connect(m_tcpAddress, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_ipRemoteAddress = text;
        m_udpAddress->setText(text);
    });
    connect(ok, &QPushButton::clicked, this, [this] { pressOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { pressCancel(); });
}

void TConTypeCfgForm::selectType(tConnectionType type)
{
    if (auto *b = m_group->button(int(type))) {
        // Blocks signals so this programmatic check emits no idClicked.
        const QSignalBlocker block(m_group);
        b->setChecked(true);
    }
}

void TConTypeCfgForm::showPanelFor(tConnectionType type)
{
    switch (type) {
    case tConnectionType::CON_RS232: m_panels->setCurrentIndex(PageRs232); break;
    case tConnectionType::CON_UDP: m_panels->setCurrentIndex(PageUdp); break;
    case tConnectionType::CON_TCP: m_panels->setCurrentIndex(PageTcp); break;
    // NONE, AMX and any other value show the empty panel.
    default: m_panels->setCurrentIndex(PageNone); break;
    }
}

void TConTypeCfgForm::setConType(tConnectionType type)
{
    m_type = type;
    selectType(type);
    showPanelFor(type);
    emit changed();
}

void TConTypeCfgForm::setPort(const QString &name)
{
    // The name is matched without the path prefix, so "/dev/ttyUSB1" finds "ttyUSB1" and m_port
    // keeps the path as given. An unknown name falls back to the first port, and an empty list
    // clears m_port. Ports must be added before this call for a match to be found.
    const int found = m_ports.indexOf(bareName(name));
    if (found >= 0) {
        m_portBox->setCurrentIndex(found);
        m_port = name;
    } else if (m_ports.isEmpty()) {
        m_port.clear();
    } else {
        m_portBox->setCurrentIndex(0);
        m_port = m_ports.first();
    }
    emit changed();
}

void TConTypeCfgForm::setIpLocalPort(int port)
{
    m_ipLocalPort = port;
    // Only the UDP panel has a local port edit.
    m_udpLocalPort->setText(QString::number(port));
    emit changed();
}

void TConTypeCfgForm::setIpRemotePort(int port)
{
    m_ipRemotePort = port;
    m_udpRemotePort->setText(QString::number(port));
    m_tcpRemotePort->setText(QString::number(port));
    emit changed();
}

void TConTypeCfgForm::setIpRemoteAddress(const QString &address)
{
    m_ipRemoteAddress = address;
    m_udpAddress->setText(address);
    m_tcpAddress->setText(address);
    emit changed();
}

LinkParameters TConTypeCfgForm::parameters() const
{
    // Edited values count only after pressOk has copied them into the members.
    return {m_type, m_port, m_ipLocalPort, m_ipRemotePort, m_ipRemoteAddress};
}

void TConTypeCfgForm::load(const LinkParameters &p)
{
    // Each setter emits changed, so one load emits changed five times. m_accepted is reset so the
    // caller can tell the dialog has not been confirmed yet.
    setConType(p.type);
    setPort(p.port);
    setIpLocalPort(p.localPort);
    setIpRemotePort(p.remotePort);
    setIpRemoteAddress(p.remoteAddress);
    m_accepted = false;
}

void TConTypeCfgForm::clearPorts()
{
    m_ports.clear();
    m_portBox->clear();
    emit changed();
}

void TConTypeCfgForm::addPort(const QString &name)
{
    // Names are appended to m_ports and the combo together, so the index indexOf returns in
    // setPort is also the combo index.
    m_ports.append(name);
    m_portBox->addItem(name);
    emit changed();
}

void TConTypeCfgForm::setRs232Enabled(bool enabled)
{
    m_rs232->setEnabled(enabled);
}

QString TConTypeCfgForm::deniedPortsText(const QList<QPair<QString, QString>> &ports)
{
    QStringList lines;
    // An entry with an empty group gets the generic line. Entries are joined with newlines, and an
    // empty list gives an empty string.
    for (const auto &[port, group] : ports) {
        lines << (group.isEmpty()
                      ? QStringLiteral("%1 exists but cannot be opened: this user may not use it.").arg(port)
                      : QStringLiteral("%1 exists but cannot be opened: join the group \"%2\" (then log in again) to "
                                       "use it.")
                            .arg(port, group));
    }
    return lines.join(QLatin1Char('\n'));
}

void TConTypeCfgForm::setDeniedPorts(const QList<QPair<QString, QString>> &ports)
{
    m_deniedPorts->setText(deniedPortsText(ports));
    // The label is hidden when no port is denied.
    m_deniedPorts->setVisible(!ports.isEmpty());
}

void TConTypeCfgForm::setAmxVisible(bool visible)
{
    m_amx->setVisible(visible);
}

QStringList TConTypeCfgForm::pressOk()
{
    QStringList errors;
    // Only the current type's fields are read; the other panels' edits are ignored. NONE and AMX
    // validate nothing.
    switch (m_type) {
    case tConnectionType::CON_RS232: {
        const QString entry = m_portBox->currentText();
        if (entry.isEmpty())
            errors << QStringLiteral("Serial Port not valid");
        else if (entry != bareName(m_port))
            m_port = entry;  // another port; the same one keeps the name as given (maybe a path)
        break;
    }
    case tConnectionType::CON_UDP: {
        m_ipRemoteAddress = m_udpAddress->text();
        int remote = 0;
        int local = 0;
        // Both UDP ports are parsed before errors are reported, so both mistakes are shown
        // together. A valid one is still stored while the other fails and the dialog stays open.
        const bool remoteOk = parsePort(m_udpRemotePort->text(), remote);
        const bool localOk = parsePort(m_udpLocalPort->text(), local);
        if (!remoteOk)
            errors << kRemotePortError;
        if (!localOk)
            errors << kLocalPortError;
        if (remoteOk)
            m_ipRemotePort = remote;
        if (localOk)
            m_ipLocalPort = local;
        break;
    }
    case tConnectionType::CON_TCP: {
        m_ipRemoteAddress = m_tcpAddress->text();
        int remote = 0;
        if (parsePort(m_tcpRemotePort->text(), remote))
            m_ipRemotePort = remote;
        else
            errors << kRemotePortError;
        break;
    }
    default: break;
    }
    // Each error is told through the prompter as a separate message.
    for (const QString &e : errors)
        m_prompter.tell(e, MessagePrompter::Kind::Error);
    if (!errors.isEmpty())
        return errors;
    m_accepted = true;
    // okNotified is emitted before accept closes the dialog.
    emit okNotified();
    accept();
    return errors;
}

void TConTypeCfgForm::pressCancel()
{
    // Cancelling clears m_accepted but keeps whatever values an earlier pressOk stored.
    m_accepted = false;
    reject();
}

}  // namespace varnel::app
