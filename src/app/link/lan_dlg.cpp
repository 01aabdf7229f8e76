/*
 * Builds and runs the device's LAN settings dialog: six label/edit pairs indexed by Field, a mode
 * choice (serial, UDP, TCP) and Apply/Cancel. setMode() checks the matching radio button and calls
 * relayout(), which rebuilds the grid and shows the remote fields only in UDP mode. loadFrom()
 * fills mode and fields from the driver, pressApply() checks the shown fields with the driver's
 * own address parser and the masks the device can hold, and writeTo() sends the accepted values.
 * Ports and the remote address are also kept in members, so writeTo() can resend the device's
 * values for fields the current mode hides.
 */
#include "app/link/lan_dlg.h"

#include "device/driver/vrk_610_d.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>
#include <bit>
#include <cstdint>

namespace varnel::app {

namespace {
// Indexes into kCaptions, kNames, m_labels and m_edits. pressApply() checks fields in this order,
// so the first fault reported follows it rather than the grid position.
enum Field { DeviceAddress = 0, RemoteAddress, Gateway, DevicePort, RemotePort, NetMask };
const char *const kCaptions[6] = {"Device Address :", "Remote Address :", "Gateway :",
                                  "Device Port :",    "Remote Port :",    "NetMask :"};
const char *const kNames[6] = {"editDeviceAddress", "editRemoteAddress", "editGateway",
                               "editDevicePort",    "editRemotePort",    "editNetMask"};

/// Host bits the device's mask register holds at most (255.0.0.0).
constexpr int kMaxHostBits = 24;

/// The address syntax the driver sends: exactly what it would drop is refused here.
bool isValidAddress(const QString &text)
{
    std::array<std::uint8_t, 4> octets{};
    return TVRK_610_d::ParseIpAddress(text.toStdString(), octets);
}

/// A mask the device can hold: ones then zeros, with 0 to 24 zeros. The driver
/// sends only the number of zeros, so any other pattern would become another mask.
bool isValidNetMask(const QString &text)
{
    std::array<std::uint8_t, 4> o{};
    if (!TVRK_610_d::ParseIpAddress(text.toStdString(), o))
        return false;
    const std::uint32_t mask = (std::uint32_t(o[0]) << 24) | (std::uint32_t(o[1]) << 16) |
                               (std::uint32_t(o[2]) << 8) | std::uint32_t(o[3]);
    const std::uint32_t host = ~mask;
    const bool contiguous = (std::uint64_t(host) & (std::uint64_t(host) + 1)) == 0;
    return contiguous && std::popcount(host) <= kMaxHostBits;
}

// Empty or non-numeric text fails, as does any value above 65535. port is written only when the
// result is true.
bool parsePort(const QString &text, quint16 &port)
{
    bool ok = false;
    const uint v = text.toUInt(&ok);
    if (!ok || v > 65535)
        return false;
    port = quint16(v);
    return true;
}

}  // namespace

// Widgets are created here but placed in the grid only by relayout(), which the final
// setMode(ModeUdp) runs.
TLanDlg::TLanDlg(MessagePrompter &prompter, QWidget *parent) : QDialog(parent), m_prompter(prompter)
{
    setObjectName(QStringLiteral("TLanDlg"));
    setWindowTitle(QStringLiteral("VARNEL LAN Status"));
    setModal(true);

    auto *fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("fields"));
    m_grid = new QGridLayout(fields);
    for (int i = 0; i < 6; ++i) {
        m_edits[i] = new QLineEdit(fields);
        m_edits[i]->setObjectName(QString::fromLatin1(kNames[i]));
        m_labels[i] = new QLabel(QString::fromLatin1(kCaptions[i]), fields);
        // Label names reuse the edit name without its "edit" prefix: "editGateway" becomes
        // "labelGateway".
        m_labels[i]->setObjectName(QStringLiteral("label") + QString::fromLatin1(kNames[i]).mid(4));
        m_labels[i]->setBuddy(m_edits[i]);
    }

    auto *modeBox = new QGroupBox(QStringLiteral("Connection Mode"), this);
    modeBox->setObjectName(QStringLiteral("groupConnectionMode"));
    auto *modeLayout = new QHBoxLayout(modeBox);
    auto *group = new QButtonGroup(this);
    m_udp = new QRadioButton(QStringLiteral("Udp"), modeBox);
    m_udp->setObjectName(QStringLiteral("radioUdp"));
    m_tcp = new QRadioButton(QStringLiteral("Tcp"), modeBox);
    m_tcp->setObjectName(QStringLiteral("radioTcp"));
    m_rs232 = new QRadioButton(QStringLiteral("Rs232"), modeBox);
    m_rs232->setObjectName(QStringLiteral("radioRs232"));
    // The button ids are the Mode values, so idClicked hands setMode() a mode directly.
    group->addButton(m_udp, ModeUdp);
    group->addButton(m_tcp, ModeTcp);
    group->addButton(m_rs232, ModeSerial);
    for (auto *r : {m_udp, m_tcp, m_rs232})
        modeLayout->addWidget(r);
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { setMode(id); });

    auto *apply = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("buttonApply"));
    apply->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("buttonCancel"));
    connect(apply, &QPushButton::clicked, this, [this] { pressApply(); });
    connect(cancel, &QPushButton::clicked, this, [this] { pressCancel(); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(modeBox);
    layout->addLayout(buttons);
    setMode(ModeUdp);
}

// Every pair is taken out first, so the placement below starts from an empty grid.
void TLanDlg::relayout()
{
    for (int i = 0; i < 6; ++i) {
        m_grid->removeWidget(m_labels[i]);
        m_grid->removeWidget(m_edits[i]);
    }
    // Mode 1 uses the two-column branch below with the remote pair hidden.
    const bool showRemote = m_mode == ModeUdp;
    m_labels[RemoteAddress]->setVisible(showRemote);
    m_edits[RemoteAddress]->setVisible(showRemote);
    m_labels[RemotePort]->setVisible(showRemote);
    m_edits[RemotePort]->setVisible(showRemote);
    auto place = [this](int field, int row, int column) {
        m_grid->addWidget(m_labels[field], row, column * 2);
        m_grid->addWidget(m_edits[field], row, column * 2 + 1);
    };
    if (m_mode == ModeTcp) {
        // The four remaining fields in one column.
        place(DeviceAddress, 0, 0);
        place(Gateway, 1, 0);
        place(DevicePort, 2, 0);
        place(NetMask, 3, 0);
    } else {
        place(DeviceAddress, 0, 0);
        place(DevicePort, 0, 1);
        place(RemoteAddress, 1, 0);
        place(RemotePort, 1, 1);
        place(Gateway, 2, 0);
        place(NetMask, 2, 1);
    }
}

// Ids other than the three modes are ignored, leaving mode and layout as they were. Checking the
// radio button keeps it in step when the mode comes from code (loadFrom(), TCPIP reports) rather
// than a click.
void TLanDlg::setMode(int mode)
{
    if (mode != ModeSerial && mode != ModeUdp && mode != ModeTcp)
        return;
    m_mode = mode;
    QRadioButton *r = mode == ModeTcp ? m_tcp : mode == ModeUdp ? m_udp : m_rs232;
    r->setChecked(true);
    relayout();
}

QString TLanDlg::deviceAddress() const { return m_edits[DeviceAddress]->text(); }
void TLanDlg::setDeviceAddress(const QString &text) { m_edits[DeviceAddress]->setText(text); }
QString TLanDlg::remoteAddress() const { return m_edits[RemoteAddress]->text(); }
// m_remoteAddress is what writeTo() sends, so a value set here outlasts edits made to the hidden
// field in mode 3.
void TLanDlg::setRemoteAddress(const QString &text)
{
    m_remoteAddress = text;
    m_edits[RemoteAddress]->setText(text);
}
QString TLanDlg::gateway() const { return m_edits[Gateway]->text(); }
void TLanDlg::setGateway(const QString &text) { m_edits[Gateway]->setText(text); }
QString TLanDlg::netMask() const { return m_edits[NetMask]->text(); }
void TLanDlg::setNetMask(const QString &text) { m_edits[NetMask]->setText(text); }

// The stored number, not the edit text, is what writeTo() sends; pressApply() replaces it with the
// parsed text.
void TLanDlg::setDevicePort(quint32 port)
{
    m_devicePort = quint16(port);
    m_edits[DevicePort]->setText(QString::number(port));
}

void TLanDlg::setRemotePort(quint32 port)
{
    m_remotePort = quint16(port);
    m_edits[RemotePort]->setText(QString::number(port));
}

void TLanDlg::loadFrom(const TVRK_610_d &driver)
{
    // With LAN disabled the dialog shows mode 1, whatever TCPIP holds.
    if (driver.LANENABLE())
        setMode(driver.TCPIP() ? ModeTcp : ModeUdp);
    else
        setMode(ModeSerial);
    setDeviceAddress(QString::fromStdString(driver.LOCAL_IP()));
    setRemoteAddress(QString::fromStdString(driver.REMOTE_IP()));
    setGateway(QString::fromStdString(driver.GATEWAY_IP()));
    setDevicePort(quint32(driver.LOCAL_PORT()));
    setRemotePort(quint32(driver.REMOTE_PORT()));
    setNetMask(QString::fromStdString(driver.NETMASK()));
    // Clears an earlier acceptance so isAccepted() reflects only the coming run.
    m_accepted = false;
}

void TLanDlg::writeTo(TVRK_610_d &driver) const
{
    if (m_mode == ModeSerial) {
        driver.setLANENABLE(0);
        return;
    }
    driver.setTCPIP(m_mode == ModeTcp ? 1 : 0);
    driver.setLOCAL_IP(deviceAddress().toStdString());
    driver.setREMOTE_IP(m_remoteAddress.toStdString());
    driver.setGATEWAY_IP(gateway().toStdString());
    driver.setLOCAL_PORT(m_devicePort);
    driver.setREMOTE_PORT(m_remotePort);
    driver.setNETMASK(netMask().toStdString());
    driver.setLANSTORE(1);
    driver.setLANENABLE(1);
}

QString TLanDlg::pressApply()
{
    // Mode 1 sends nothing but LANENABLE := 0, so no field needs to be valid.
    // Mode 3 hides the remote address and port: they are neither checked nor read,
    // and writeTo() resends the values the device reported (see m_remoteAddress,
    // m_remotePort), not what the hidden fields may hold from an edit in mode 2.
    const auto checked = [this](int f) { return m_mode == ModeUdp || (f != RemoteAddress && f != RemotePort); };
    QString texts[6];
    // Starts from the stored ports so a port not checked in this mode keeps its value. The members
    // change only after every check passes, so a refused Apply leaves them as they were.
    quint16 devicePort = m_devicePort;
    quint16 remotePort = m_remotePort;
    if (m_mode != ModeSerial) {
        for (int f = 0; f < 6; ++f) {
            if (!checked(f))
                continue;
            texts[f] = m_edits[f]->text().trimmed();
            QString problem;
            switch (f) {
            case DevicePort:
            case RemotePort:
                if (!parsePort(texts[f], f == DevicePort ? devicePort : remotePort))
                    problem = QStringLiteral("is not a valid port number (0 to 65535).");
                break;
            case NetMask:
                if (!isValidNetMask(texts[f]))
                    problem = QStringLiteral(
                        "is not a valid net mask (255.0.0.0 to 255.255.255.255, ones then zeros).");
                break;
            default:
                if (!isValidAddress(texts[f]))
                    problem = QStringLiteral("is not a valid address (four numbers 0 to 255 separated by dots).");
                break;
            }
            if (problem.isEmpty())
                continue;
            // Example: "70000" in the device port gives "Device Port : '70000' is not a valid port
            // number (0 to 65535)."
            const QString message =
                QStringLiteral("%1 '%2' %3").arg(QString::fromLatin1(kCaptions[f]), texts[f], problem);
            m_prompter.tell(message, MessagePrompter::Kind::Error);
            m_edits[f]->setFocus();
            m_edits[f]->selectAll();
            return message;
        }
        // writeTo() sends the fields' text: without the blanks the check ignored.
        for (int f : {DeviceAddress, RemoteAddress, Gateway, NetMask})
            if (checked(f))
                m_edits[f]->setText(texts[f]);
        // In mode 3 m_remoteAddress keeps the device's value.
        if (m_mode == ModeUdp)
            m_remoteAddress = texts[RemoteAddress];
    }
    m_devicePort = devicePort;
    m_remotePort = remotePort;
    // m_accepted is set before accept() so isAccepted() already holds when exec() returns.
    m_accepted = true;
    accept();
    return {};
}

void TLanDlg::pressCancel()
{
    m_accepted = false;
    reject();
}

}  // namespace varnel::app
