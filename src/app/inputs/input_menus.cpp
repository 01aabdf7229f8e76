// The "Input Sync-Loss" and "No input signal autolock" menus of the input
// selection: built into the main window's commands, checked on what the device
// reported, each choice written through the operator actions.
#include "app/inputs/input_selection.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace varnel::app {

void TInputSelection::buildMenus()
{
    QAction *syncLoss = context().host.command(QStringLiteral("actionInputSyncLoss"));
    QAction *autolock = context().host.command(QStringLiteral("actionAutolock"));
    if (!syncLoss || !autolock)
        return;
    QWidget *owner = context().host.ownerWindow();
    auto *loss = new QMenu(QStringLiteral("Input Sync-Loss"), owner);
    loss->setObjectName(QStringLiteral("menuInputSyncLoss"));
    auto *lossGroup = new QActionGroup(loss);
    for (int v = 0; v <= kSources; ++v) {
        const QString caption = v == 0   ? QStringLiteral("Black")
                                : v <= 8 ? QStringLiteral("Input %1").arg(v)
                                         : QStringLiteral("Frame %1").arg(v - 8);
        QAction *a = loss->addAction(caption);
        a->setObjectName(QStringLiteral("actionSyncLoss%1").arg(v));
        a->setCheckable(true);
        lossGroup->addAction(a);
        connect(a, &QAction::triggered, this, [this, v] {
            refreshSyncLoss();  // the check mark shows the device's value until it answers
            operatorActions().setSyncLossSource(v);
        });
        m_syncLossItems[std::size_t(v)] = a;
    }
    syncLoss->setMenu(loss);

    auto *lock = new QMenu(QStringLiteral("No input signal autolock"), owner);
    lock->setObjectName(QStringLiteral("menuAutolock"));
    auto *lockGroup = new QActionGroup(lock);
    m_autolockOn = lock->addAction(QStringLiteral("On"));
    m_autolockOn->setObjectName(QStringLiteral("actionAutolockOn"));
    m_autolockOff = lock->addAction(QStringLiteral("Off"));
    m_autolockOff->setObjectName(QStringLiteral("actionAutolockOff"));
    for (QAction *a : {m_autolockOn, m_autolockOff}) {
        a->setCheckable(true);
        lockGroup->addAction(a);
    }
    // EIPSIGP 0 means "On": switching to an input without signal is allowed.
    connect(m_autolockOn, &QAction::triggered, this, [this] {
        refreshAutolock();
        operatorActions().setAutolock(true);
    });
    connect(m_autolockOff, &QAction::triggered, this, [this] {
        refreshAutolock();
        operatorActions().setAutolock(false);
    });
    autolock->setMenu(lock);
    refreshSyncLoss();
    refreshAutolock();
}

void TInputSelection::refreshSyncLoss()
{
    const std::uint32_t v = driver().SYNCLOSS();
    if (v > std::uint32_t(kSources) || !m_syncLossItems[v])
        return;
    m_syncLossItems[v]->setChecked(true);
}

void TInputSelection::refreshAutolock()
{
    if (!m_autolockOn)
        return;
    (driver().EIPSIGP() != 0 ? m_autolockOff : m_autolockOn)->setChecked(true);
}

}  // namespace varnel::app
