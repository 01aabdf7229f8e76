#include "picture/effects/effects_panel.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>

namespace varnel::picture {

TEffectsPanel::TEffectsPanel(app::RoomContext &context) : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TEffectsPanel"));
    QWidget *region = context.host.region(app::Region::EffectsPanel);
    m_panel = new QGroupBox(QStringLiteral("Effect selection"), region);
    m_panel->setObjectName(QStringLiteral("groupEffects"));
    region->layout()->addWidget(m_panel);
    auto *grid = new QGridLayout(m_panel);
    auto *opening = new QLabel(QStringLiteral("Opening Duration"), m_panel);
    opening->setObjectName(QStringLiteral("labelOpeningDuration"));
    auto *closing = new QLabel(QStringLiteral("Closing Duration"), m_panel);
    closing->setObjectName(QStringLiteral("labelClosingDuration"));
    m_framingHost = new QFrame(m_panel);
    m_framingHost->setObjectName(QStringLiteral("hostPipFraming"));
    m_framingHost->setFrameShape(QFrame::StyledPanel);
    m_framingHost->setMinimumSize(200, 150);
    grid->addWidget(opening, 0, 0);
    grid->addWidget(closing, 0, 1);
    grid->addWidget(m_framingHost, 1, 0, 1, 2);
    grid->setRowStretch(1, 1);
}

}  // namespace varnel::picture
