/*
 * Wires the host window's device-wide commands to the driver and shows the device's lock, stand-by
 * and baud-rate registers in their menu items. The constructor creates the stand-by panel and
 * binds the register-change handlers. initialise then builds the key-locking and stand-by
 * submenus, enables the other commands and shows the lock state once. Clicks write registers
 * through driver(), but check marks follow only the device's reports, which are held in
 * m_shownStandBy and m_shownRate and redrawn by showStandBy and showRate.
 */
#include "app/system/system_commands.h"

#include "app/system/edid_dvi.h"
#include "app/system/message_projector.h"
#include "app/system/standby_panel.h"
#include "app/system/system_texts.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QMenu>

namespace varnel::app {

namespace {

using S = TSystemCommands;

/// MESSCTRL values that open the device's "on" and "off" messages for editing,
/// and the one that ends the opening.
constexpr std::uint32_t kEditOn = 1;
constexpr std::uint32_t kEditOff = 2;
// openMessage writes the edit value and then the matching read value: 1 then 3 for the on message,
// 2 then 4 for the off message.
constexpr std::uint32_t kReadOn = 3;
constexpr std::uint32_t kReadOff = 4;

// Gives each item a fixed object name so it can be found by name; the key-locking items get an
// empty caption, which showLock fills in.
QAction *item(QMenu *menu, const QString &caption, const char *name)
{
    QAction *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

}  // namespace

TSystemCommands::TSystemCommands(RoomContext &context) : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TSystemCommands"));
    // The panel is parented to the owner window, not to this object, and its send callback writes
    // STDBYEN each time the panel settles on a delay.
    m_panel = new TStandByPanel(context.host.ownerWindow());
    m_panel->send = [this](int minutes) { driver().setSTDBYEN(std::uint32_t(minutes)); };
    // Each binding routes a register's change to a handler; LOCK goes straight to showLock because
    // the captions are read back from the driver.
    static constexpr std::array kBindings{
        bindingOf(Reg::LOCK, &S::showLock),
        bindingOf(Reg::STDBY, &S::VRK_610_d1STDBYchange),
        bindingOf(Reg::STDBYEN, &S::VRK_610_d1STDBYENchange),
        bindingOf(Reg::MESSRATE, &S::VRK_610_d1MESSRATEchange),
    };
    bind(this, kBindings);
}

void TSystemCommands::initialise()
{
    RoomHost &host = context().host;
    // Only commands the host actually has are enabled and connected; a missing action is skipped,
    // as are the two submenus below.
    auto enable = [&](const char *name, auto &&run) {
        if (QAction *a = host.command(QString::fromLatin1(name))) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, run);
        }
    };
    if (QAction *a = host.command(QStringLiteral("actionKeyLocking")))
        buildKeyLocking(a);
    if (QAction *a = host.command(QStringLiteral("actionStandBy")))
        buildStandBy(a);
    enable("actionEdidDvi", [this] { emit edidWindowRequested(); });
    // Both destructive commands write their register only after the operator answers OK; Cancel
    // writes nothing.
    enable("actionEraseAllMemories", [this] {
        if (context().prompter.ask(QStringLiteral("Are you sure you want erase all memories ?"),
                                   MessagePrompter::Buttons::OkCancel))
            driver().setERAPOS(1);
    });
    enable("actionDefaultValues", [this] {
        if (context().prompter.ask(QStringLiteral("Are you sure you want default value ?"),
                                   MessagePrompter::Buttons::OkCancel))
            driver().setFRESET(1);
    });
    enable("actionAutoSettings", [this] { driver().setAUTOSET(1); });
    // This runs after the menus exist, so the key-locking captions show the current LOCK value
    // from the start.
    showLock();
}

void TSystemCommands::buildKeyLocking(QAction *command)
{
    auto *menu = new QMenu(context().host.ownerWindow());
    menu->setObjectName(QStringLiteral("menuKeyLocking"));
    m_menus.push_back(menu);
    const char *names[] = {"actionLockAll", "actionLockMenu", "actionLockInput"};
    for (int i = 0; i < 3; ++i) {
        m_lock[std::size_t(i)] = item(menu, {}, names[i]);
        // Each click reads the current LOCK and writes what lockAfter derives, e.g. Menu on LOCK 2
        // sends 3; the caption changes only when the device reports LOCK.
        connect(m_lock[std::size_t(i)], &QAction::triggered, this,
                [this, i] { driver().setLOCK(lockAfter(LockItem(i), driver().LOCK())); });
    }
    command->setMenu(menu);
    command->setEnabled(true);
}

void TSystemCommands::buildStandBy(QAction *command)
{
    QWidget *owner = context().host.ownerWindow();
    auto *menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("menuStandBy"));
    m_menus.push_back(menu);

    QMenu *onOff = menu->addMenu(QStringLiteral("Stand by"));
    onOff->setObjectName(QStringLiteral("menuStandByOnOff"));
    auto *onOffGroup = new QActionGroup(onOff);
    m_standByOn = item(onOff, QStringLiteral("On"), "actionStandByOn");
    m_standByOff = item(onOff, QStringLiteral("Off"), "actionStandByOff");
    for (QAction *a : {m_standByOn, m_standByOff}) {
        a->setCheckable(true);
        onOffGroup->addAction(a);
    }
    // A click checks a checkable item at once; the mark goes back to what the
    // device last reported until it answers.
    connect(m_standByOn, &QAction::triggered, this, [this] {
        driver().setSTDBY(1);
        showStandBy();
    });
    connect(m_standByOff, &QAction::triggered, this, [this] {
        driver().setSTDBY(0);
        showStandBy();
    });

    // The panel opens at the mouse pointer with the thumb on the driver's current STDBYEN.
    connect(item(menu, QStringLiteral("Stand by Timer"), "actionStandByTimer"), &QAction::triggered, this,
            [this] { m_panel->popUp(QCursor::pos(), int(driver().STDBYEN())); });

    QMenu *rates = menu->addMenu(QStringLiteral("Baud Rate"));
    rates->setObjectName(QStringLiteral("menuBaudRate"));
    auto *rateGroup = new QActionGroup(rates);
    // m_rates[i] is filled in the order of kProjectorRates, so an item's index and its table entry
    // always match; showRate relies on this.
    for (std::size_t i = 0; i < kProjectorRates.size(); ++i) {
        const ProjectorRate rate = kProjectorRates[i];
        const QString caption = QString::fromLatin1(rate.caption.data(), qsizetype(rate.caption.size()));
        QAction *a = rates->addAction(caption);
        // Named by the rate ("actionBaudRate1200"), not by the value it sends.
        a->setObjectName(QStringLiteral("actionBaudRate") + caption.section(QLatin1Char(' '), 0, 0));
        a->setCheckable(true);
        rateGroup->addAction(a);
        m_rates[i] = a;
        // The rate is captured by value; as with stand-by, the mark goes back to the last reported
        // rate until the device answers.
        connect(a, &QAction::triggered, this, [this, rate] {
            driver().setMESSRATE(rate.value);
            showRate();
        });
    }

    QMenu *messages = menu->addMenu(QStringLiteral("Register codes to stand by projector"));
    messages->setObjectName(QStringLiteral("menuProjectorMessages"));
    connect(item(messages, QStringLiteral("Message On"), "actionMessageOn"), &QAction::triggered, this,
            [this] { openMessage(true); });
    connect(item(messages, QStringLiteral("Message Off"), "actionMessageOff"), &QAction::triggered, this,
            [this] { openMessage(false); });

    command->setMenu(menu);
    command->setEnabled(true);
}

void TSystemCommands::openMessage(bool on)
{
    // The edit value is written before the read value for the same message, and the window is
    // requested right after both writes.
    driver().setMESSCTRL(on ? kEditOn : kEditOff);
    driver().setMESSCTRL(on ? kReadOn : kReadOff);
    emit messageWindowRequested(on);
}

void TSystemCommands::showLock()
{
    const std::uint32_t lock = driver().LOCK();
    for (int i = 0; i < 3; ++i)
        if (m_lock[std::size_t(i)])
            m_lock[std::size_t(i)]->setText(lockCaption(LockItem(i), lock));
}

void TSystemCommands::showStandBy()
{
    // Before buildStandBy has run, or when the host has no stand-by command, there are no items to
    // mark.
    if (!m_standByOn)
        return;
    // Uncheck what the device does not report, then check what it does.
    for (QAction *a : {m_standByOn, m_standByOff})
        if (a->isChecked() && m_shownStandBy != (a == m_standByOn))
            a->setChecked(false);
    if (m_shownStandBy)
        (*m_shownStandBy ? m_standByOn : m_standByOff)->setChecked(true);
}

void TSystemCommands::showRate()
{
    // These are the same two passes as showStandBy: a clicked check goes unless the device
    // reported that rate, and before any report the second loop checks nothing.
    for (std::size_t i = 0; i < m_rates.size(); ++i)
        if (m_rates[i] && m_rates[i]->isChecked() && m_shownRate != kProjectorRates[i].value)
            m_rates[i]->setChecked(false);
    for (std::size_t i = 0; i < m_rates.size(); ++i)
        if (m_rates[i] && m_shownRate == kProjectorRates[i].value)
            m_rates[i]->setChecked(true);
}

void TSystemCommands::VRK_610_d1STDBYchange(TVRK_610_d &, int)
{
    // Any STDBY value other than 1 is shown as Off.
    m_shownStandBy = driver().STDBY() == 1;
    showStandBy();
}

void TSystemCommands::VRK_610_d1STDBYENchange(TVRK_610_d &, int)
{
    m_panel->showDelay(int(driver().STDBYEN()));
}

void TSystemCommands::VRK_610_d1MESSRATEchange(TVRK_610_d &, int)
{
    // A value no item stands for changes nothing.
    const std::uint32_t rate = driver().MESSRATE();
    // E.g. MESSRATE 1 matches the 2400 item and checks it, while MESSRATE 5 leaves m_shownRate and
    // the marks as they were.
    for (const ProjectorRate &r : kProjectorRates)
        if (r.value == rate) {
            m_shownRate = rate;
            showRate();
        }
}

}  // namespace varnel::app
