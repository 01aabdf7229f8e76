#pragma once
// Check boxes, toggle buttons, compact combos, drop-down lists and radio groups
// bound to device registers.
//
// The operator's action sends the register (after `beforeWrite`, e.g. the channel
// selection); the control shows only what the device reports: a click does not
// keep its own new state, the report sets it. A refresh from a report never emits
// the signals an operator's action emits (clicked, toggled, activated), so a send
// handler hung on them is never run by the device's own answers.

#include "device/hub/notification_hub.h"
#include "widgets/controls/small_combo.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

namespace varnel::picture {


/// A check box or a checkable button showing a Boolean register.
class TRegisterToggle : public QObject {
    Q_OBJECT
public:
    TRegisterToggle(NotificationHub &hub, Reg reg, QAbstractButton *button, QObject *parent = nullptr);

    /// Sent before each write (for example PCHAN for a per-input control).
    std::function<void(TVRK_610_d &)> beforeWrite;
    /// The value to show (default: the driver's copy; a window may give its channel cache).
    std::function<std::uint32_t()> valueSource;
    /// Checked shows value 0 instead of 1 ("On" for a register meaning "off").
    bool inverted = false;

    void attach();
    void refresh();

private:
    void onClicked(bool checked);

    NotificationHub &m_hub;
    TVRK_610_d &m_driver;
    Reg m_reg;
    QPointer<QAbstractButton> m_button;
};

/// A list whose position is a register value (or maps to one): a compact combo
/// (TSmallCombo) or an ordinary drop-down list (QComboBox).
class TRegisterChoice : public QObject {
    Q_OBJECT
public:
    TRegisterChoice(NotificationHub &hub, Reg reg, TSmallCombo *combo, QObject *parent = nullptr);
    TRegisterChoice(NotificationHub &hub, Reg reg, QComboBox *list, QObject *parent = nullptr);

    std::function<void(TVRK_610_d &)> beforeWrite;
    std::function<std::uint32_t()> valueSource;
    /// Register value of each position; empty means position = value. A
    /// position without a value sends nothing.
    std::vector<std::uint32_t> values;

    void attach();
    /// Shows the reported value; a value with no position shows nothing (-1).
    void refresh();

private:
    void onActivated(int index);
    int count() const;

    NotificationHub &m_hub;
    TVRK_610_d &m_driver;
    Reg m_reg;
    QPointer<TSmallCombo> m_combo;
    QPointer<QComboBox> m_list;
};

/// A group of radio buttons, one per value: a choice sends its value, a report
/// checks the button of the value when one names it (other values change nothing).
class TRegisterRadioGroup : public QObject {
    Q_OBJECT
public:
    TRegisterRadioGroup(NotificationHub &hub, Reg reg, QList<QAbstractButton *> buttons, QObject *parent = nullptr);

    /// Register value of each button; empty means position = value.
    std::vector<std::uint32_t> values;

    void attach();
    void refresh();
    /// The button checked now, or -1.
    int checkedPosition() const;

private:
    void onClicked(int position);
    /// Checks `position` (-1: none) without emitting anything.
    void check(int position);

    NotificationHub &m_hub;
    TVRK_610_d &m_driver;
    Reg m_reg;
    QList<QPointer<QAbstractButton>> m_buttons;
    int m_shown = -1;  ///< the position the device's last report named
};

}  // namespace varnel::picture
