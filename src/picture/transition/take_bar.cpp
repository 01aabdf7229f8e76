/*
 * Puts the TAKE and transition buttons in the take area and the vertical T-bar in its own column,
 * and sends the operator's presses and T-bar moves through operatorActions(). Register reports for
 * the effect state, autotake, effect, reference and the two outputs' inputs update the buttons;
 * the device's reports never move the T-bar. The autotake menu and the switch-effect menu come
 * from host commands in initialise(), so they do not exist before it runs. setEffectKeys() must be
 * called before the transition button can be refreshed. A timer step makes TAKE and the T-bar
 * track blink while an effect runs.
 */
#include "picture/transition/take_bar.h"

#include "core/model/model_catalogue.h"
#include "widgets/room/button_look.h"
#include "picture/effects/effect_keys.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

namespace varnel::picture {

namespace {

using T = TTakeBar;

const QString kTransitionHint = QStringLiteral("Transition");

}  // namespace

// Values other than 9, 10 and 11 always allow the transition. For example, REFSTAM 9 with ICHM 2
// and ICHP 1 refuses it, because the preview output shows input 1.
bool referenceAllowsTransition(std::uint32_t refstam, std::uint32_t ichm, std::uint32_t ichp)
{
    switch (refstam) {
    case 9:  // seamless on input 1
        return ichm != 1 && ichp != 1;
    case 10:  // seamless on input 8
        return ichm != 8 && ichp != 8;
    case 11:
        return false;
    default:
        return true;
    }
}

TTakeBar::TTakeBar(app::RoomContext &context) : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TTakeBar"));
    QWidget *area = context.host.region(app::Region::TakeArea);
    m_take = new QPushButton(QStringLiteral("TAKE"), area);
    m_take->setObjectName(QStringLiteral("buttonTake"));
    m_take->setMinimumHeight(40);
    m_take->setToolTip(kTransitionHint);
    m_transition = new QPushButton(QStringLiteral("Transition"), area);
    m_transition->setObjectName(QStringLiteral("buttonTransition"));
    m_transition->setToolTip(kTransitionHint);
    area->layout()->addWidget(m_take);
    area->layout()->addWidget(m_transition);
    connect(m_take, &QPushButton::clicked, this, &TTakeBar::takePressed);
    connect(m_transition, &QPushButton::clicked, this, &TTakeBar::transitionPressed);

    QWidget *column = context.host.region(app::Region::TBar);
    m_label = new QLabel(QStringLiteral("TBar"), column);
    m_label->setObjectName(QStringLiteral("labelTBar"));
    m_label->setAlignment(Qt::AlignHCenter);
    m_tbar = new QSlider(Qt::Vertical, column);
    m_tbar->setObjectName(QStringLiteral("sliderTBar"));
    m_tbar->setAccessibleName(QStringLiteral("TBar"));
    // The range runs from 0 to kTbarTop. A page step of 16 means each click beside the handle
    // moves it by 16.
    m_tbar->setRange(0, int(kTbarTop));
    m_tbar->setPageStep(16);
    m_tbar->setAutoFillBackground(true);
    m_label->setBuddy(m_tbar);
    auto *layout = qobject_cast<QBoxLayout *>(column->layout());
    layout->addWidget(m_label);
    layout->addWidget(m_tbar, 1, Qt::AlignHCenter);
    // Nothing sets the bar but the operator: the device's reports move nothing.
    connect(m_tbar, &QSlider::valueChanged, this, &TTakeBar::tbarMoved);

    static constexpr std::array kBindings{
        app::bindingOf(Reg::EFFON, &T::VRK_610_d1EFFONchange),
        app::bindingOf(Reg::TAKEAUTO, &T::refreshAutotake),
        app::bindingOf(Reg::EFFECT, &T::VRK_610_d1EFFECTchange),
        app::bindingOf(Reg::REFSTAM, &T::VRK_610_d1REFSTAMchange),
        app::bindingOf(Reg::ICHM, &T::VRK_610_d1ICHMchange),
        app::bindingOf(Reg::ICHP, &T::VRK_610_d1ICHPchange),
    };

    // The bindings are registered at the Transition rank.
    bind(this, kBindings, NotifyRank::Transition);
    onTimer(app::TimerStep::TakeBlink, [this](const app::TickPhase &p) { blink(p.blink); });
}

void TTakeBar::initialise()
{
    // A missing command leaves m_switchMenu null, and transitionPressed() then does nothing.
    if (QAction *switchEffect = context().host.command(QStringLiteral("actionSwitchEffect")))
        m_switchMenu = switchEffect->menu();
    buildAutotakeMenu();
}

void TTakeBar::buildAutotakeMenu()
{
    QAction *autotake = context().host.command(QStringLiteral("actionAutotake"));
    // Without the "actionAutotake" command no menu is built, m_autotakeOn stays null, and
    // refreshAutotake() does nothing.
    if (!autotake)
        return;
    auto *menu = new QMenu(QStringLiteral("Autotake"), context().host.ownerWindow());
    menu->setObjectName(QStringLiteral("menuAutotake"));
    // The action group makes On and Off exclusive, so checking one unchecks the other.
    auto *group = new QActionGroup(menu);
    m_autotakeOn = menu->addAction(QStringLiteral("On"));
    m_autotakeOn->setObjectName(QStringLiteral("actionAutotakeOn"));
    m_autotakeOff = menu->addAction(QStringLiteral("Off"));
    m_autotakeOff->setObjectName(QStringLiteral("actionAutotakeOff"));
    for (QAction *a : {m_autotakeOn, m_autotakeOff}) {
        a->setCheckable(true);
        group->addAction(a);
        // Triggering checks the clicked action at once. The refresh puts the check back on the
        // device's current TAKEAUTO value before the request is sent.
        connect(a, &QAction::triggered, this, [this, a] {
            refreshAutotake();  // the check mark shows the device's value until it answers
            operatorActions().setAutotake(a == m_autotakeOn);
        });
    }
    autotake->setMenu(menu);
    autotake->setEnabled(true);
    refreshAutotake();
}

void TTakeBar::blink(bool phase)
{
    const bool running = driver().EFFON() == 1;
    // Bold blue with a blue track, then italic in the window-text colour.
    app::blinkButton(m_take, running, phase, {true, false, QColor(Qt::blue)}, {false, true, {}});
    QPalette track = m_tbar->palette();
    // The plain colour is read from the slider's own Button colour, so the off phase returns the
    // track to its normal look.
    track.setColor(QPalette::Window, running && phase ? QColor(Qt::blue) : m_tbar->palette().color(QPalette::Button));
    m_tbar->setPalette(track);
}

void TTakeBar::applyModel(int model)
{
    const app::ModelFeatures &f = app::modelFeatures(model);
    m_take->setVisible(f.previewOutput);
    m_transition->setVisible(f.previewOutput);
    // The T-bar is enabled only on models with any effect, while TAKE and the transition button
    // appear only on models with a preview output.
    m_tbar->setEnabled(f.anyEffect());
}

// --- operator actions ----------------------------------------------------------------------

void TTakeBar::takePressed()
{
    operatorActions().take();
}

void TTakeBar::tbarMoved(int position)
{
    operatorActions().moveTbar(position, m_downwards);
}

void TTakeBar::transitionPressed()
{
    if (m_switchMenu)
        m_switchMenu->popup(QCursor::pos());
}

// --- notification handlers ---------------------------------------------------------------------

void TTakeBar::VRK_610_d1EFFONchange(TVRK_610_d &, int)
{
    // Nothing is done while EFFON is 1. When an effect ends, the end is reported first, then the
    // reading direction is set: a bar at 128 or higher is read downwards afterwards.
    if (driver().EFFON() == 1)
        return;
    operatorActions().tbarEffectEnded();
    m_downwards = m_tbar->value() >= 128;
}

void TTakeBar::refreshAutotake()
{
    if (m_autotakeOn)
        (driver().TAKEAUTO() == 1 ? m_autotakeOn : m_autotakeOff)->setChecked(true);
}

void TTakeBar::VRK_610_d1EFFECTchange(TVRK_610_d &, int) { refreshTransition(); }
void TTakeBar::VRK_610_d1REFSTAMchange(TVRK_610_d &, int) { refreshTransition(); }
void TTakeBar::VRK_610_d1ICHMchange(TVRK_610_d &, int) { refreshTransition(); }
void TTakeBar::VRK_610_d1ICHPchange(TVRK_610_d &, int) { refreshTransition(); }

void TTakeBar::refreshTransition()
{
    // The button is not refreshed while an effect runs or before the effect keys are set. It is
    // enabled only when the active key holds a cut and the reference allows it.
    if (driver().EFFON() == 1 || !m_effectKeys)
        return;
    const TEffectSlots &model = m_effectKeys->effectSlots();
    const int key = model.activeKey();
    if (key == 0)
        return;  // no active key: the button stays as it is
    m_transition->setEnabled(model.keyType(key) == kEffectCut &&
                             referenceAllowsTransition(driver().REFSTAM(), driver().ICHM(), driver().ICHP()));
}

}  // namespace varnel::picture
