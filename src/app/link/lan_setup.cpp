/*
 * Owns the LAN dialog and keeps its fields in step with the driver: each bound register or event
 * re-reads the matching driver value into the dialog, even while it is closed. The
 * "actionDeviceLanSetup" command opens it loaded from the driver and writes the result back, and
 * is enabled only while OPT bit 0 is set.
 */
#include "app/link/lan_setup.h"

#include "app/link/lan_dlg.h"

#include <QAction>

namespace varnel::app {

TLanSetup::TLanSetup(RoomContext &context) : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TLanSetup"));
    m_dialog = new TLanDlg(context.prompter, context.host.ownerWindow());

    using L = TLanSetup;
    // Each entry ties a register or event to a handler below; the handlers ignore their arguments
    // and re-read driver().
    static constexpr std::array kBindings{
        bindingOf(Reg::TCPIP, &L::VRK_610_d1TCPIPchange),
        bindingOf(Reg::NETMASK, &L::VRK_610_d1NETMASKchange),
        bindingOf(Event::OnLOCAL_IPchange, &L::VRK_610_d1LOCAL_IPchange),
        bindingOf(Event::OnREMOTE_IPchange, &L::VRK_610_d1REMOTE_IPchange),
        bindingOf(Event::OnGATEWAY_IPchange, &L::VRK_610_d1GATEWAY_IPchange),
        bindingOf(Event::OnLOCAL_PORTchange, &L::VRK_610_d1LOCAL_PORTchange),
        bindingOf(Event::OnREMOTE_PORTchange, &L::VRK_610_d1REMOTE_PORTchange),
        bindingOf(Reg::OPT, &L::VRK_610_d1OPTchange),
    };
    bind(this, kBindings);
}

void TLanSetup::initialise()
{
    if (QAction *command = context().host.command(QStringLiteral("actionDeviceLanSetup")))
        connect(command, &QAction::triggered, this, &TLanSetup::deviceLanSetup);
    // Sets the command's enabled state from the current OPT value once, before any OPT change
    // arrives.
    VRK_610_d1OPTchange(driver(), 0);
}

void TLanSetup::deviceLanSetup()
{
    m_dialog->loadFrom(driver());
    m_dialog->exec();
    if (!m_dialog->isAccepted())
        return;
    // The connection is checked only after the dialog closes, so accepted values are dropped with
    // a warning when the link is down.
    if (!driver().Connected()) {
        context().prompter.tell(QString::fromLatin1(kNotConnected), MessagePrompter::Kind::Warning);
        return;
    }
    m_dialog->writeTo(driver());
}

void TLanSetup::VRK_610_d1TCPIPchange(TVRK_610_d &, int)
{
    // TCPIP alone picks mode 3 or 2 here; LANENABLE is not consulted.
    m_dialog->setMode(driver().TCPIP() ? TLanDlg::ModeTcp : TLanDlg::ModeUdp);
}

void TLanSetup::VRK_610_d1NETMASKchange(TVRK_610_d &, int)
{
    m_dialog->setNetMask(QString::fromStdString(driver().NETMASK()));
}

void TLanSetup::VRK_610_d1LOCAL_IPchange(TVRK_610_d &, int)
{
    m_dialog->setDeviceAddress(QString::fromStdString(driver().LOCAL_IP()));
}

void TLanSetup::VRK_610_d1REMOTE_IPchange(TVRK_610_d &, int)
{
    // Goes through setRemoteAddress(), so the reported address is also what writeTo() resends in
    // mode 3.
    m_dialog->setRemoteAddress(QString::fromStdString(driver().REMOTE_IP()));
}

void TLanSetup::VRK_610_d1GATEWAY_IPchange(TVRK_610_d &, int)
{
    m_dialog->setGateway(QString::fromStdString(driver().GATEWAY_IP()));
}

void TLanSetup::VRK_610_d1LOCAL_PORTchange(TVRK_610_d &, int)
{
    m_dialog->setDevicePort(quint32(driver().LOCAL_PORT()));
}

void TLanSetup::VRK_610_d1OPTchange(TVRK_610_d &, int)
{
    // Bit 0: the device has its LAN interface.
    if (QAction *command = context().host.command(QStringLiteral("actionDeviceLanSetup")))
        command->setEnabled((driver().OPT() & 0x1) != 0);
}

void TLanSetup::VRK_610_d1REMOTE_PORTchange(TVRK_610_d &, int)
{
    m_dialog->setRemotePort(quint32(driver().REMOTE_PORT()));
}

}  // namespace varnel::app
