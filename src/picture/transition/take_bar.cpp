#include "picture/transition/take_bar.h"

#include "app/model/model_catalogue.h"
#include "app/room/button_look.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace varnel::picture {

TTakeBar::TTakeBar(app::RoomContext &context) : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TTakeBar"));
    QWidget *area = context.host.region(app::Region::TakeArea);
    m_take = new QPushButton(QStringLiteral("TAKE"), area);
    m_take->setObjectName(QStringLiteral("buttonTake"));
    m_take->setMinimumHeight(40);
    m_transition = new QPushButton(QStringLiteral("Transition"), area);
    m_transition->setObjectName(QStringLiteral("buttonTransition"));
    area->layout()->addWidget(m_take);
    area->layout()->addWidget(m_transition);

    QWidget *column = context.host.region(app::Region::TBar);
    m_label = new QLabel(QStringLiteral("TBar"), column);
    m_label->setObjectName(QStringLiteral("labelTBar"));
    m_label->setAlignment(Qt::AlignHCenter);
    m_tbar = new QSlider(Qt::Vertical, column);
    m_tbar->setObjectName(QStringLiteral("sliderTBar"));
    m_tbar->setAccessibleName(QStringLiteral("TBar"));
    m_tbar->setRange(0, 255);
    m_tbar->setAutoFillBackground(true);
    m_label->setBuddy(m_tbar);
    auto *layout = qobject_cast<QBoxLayout *>(column->layout());
    layout->addWidget(m_label);
    layout->addWidget(m_tbar, 1, Qt::AlignHCenter);

    onTimer(app::TimerStep::TakeBlink, [this](const app::TickPhase &p) { blink(p.blink); });
}

void TTakeBar::blink(bool phase)
{
    const bool running = driver().EFFON() == 1;
    // Bold blue with a blue track, then italic in the window-text colour.
    app::blinkButton(m_take, running, phase, {true, false, QColor(Qt::blue)}, {false, true, {}});
    QPalette track = m_tbar->palette();
    track.setColor(QPalette::Window, running && phase ? QColor(Qt::blue) : m_tbar->palette().color(QPalette::Button));
    m_tbar->setPalette(track);
}

void TTakeBar::applyModel(int model)
{
    const app::ModelFeatures &f = app::modelFeatures(model);
    m_take->setVisible(f.previewOutput);
    m_transition->setVisible(f.previewOutput);
    m_tbar->setEnabled(f.anyEffect());
}

}  // namespace varnel::picture
