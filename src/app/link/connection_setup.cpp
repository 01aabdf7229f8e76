#include "app/link/connection_setup.h"

#include "app/link/con_type_cfg_form.h"

#include <QAction>

namespace varnel::app {

TConnectionSetup::TConnectionSetup(RoomContext &context) : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TConnectionSetup"));
    m_dialog = new TConTypeCfgForm(context.prompter, context.host.ownerWindow());
}

void TConnectionSetup::initialise()
{
    m_dialog->clearPorts();
    for (const QString &port : shell().serialPorts)
        m_dialog->addPort(port);
    m_dialog->setRs232Enabled(!shell().serialPorts.isEmpty());
    m_dialog->setDeniedPorts(shell().deniedSerialPorts);
    if (QAction *command = context().host.command(QStringLiteral("actionRs232LanSetup")))
        connect(command, &QAction::triggered, this, &TConnectionSetup::rs232LanSetup);
}

void TConnectionSetup::rs232LanSetup()
{
    LinkAccess &link = *shell().link;
    const LinkParameters before = link.read();
    m_dialog->load(before);
    // Loading may replace a port that is not in the list by the first one; that
    // is no change the operator made, and must not reconnect the link.
    const QString loadedPort = m_dialog->Port();
    m_dialog->exec();
    if (!m_dialog->isAccepted())
        return;
    LinkParameters wanted = m_dialog->parameters();
    if (wanted.port == loadedPort)
        wanted.port = before.port;
    applyLinkParameters(link, wanted);
}

}  // namespace varnel::app
