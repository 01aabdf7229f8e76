/*
 * Binds a checkable button (TRegisterToggle) or a combo (TRegisterChoice) to one device register.
 * attach() follows the register's notification, so refresh() shows the value from valueSource when
 * set, else from the driver, with the widget's signals blocked. An operator click or activation
 * puts the widget back to the device's present state, runs beforeWrite and writes the new value;
 * the widget changes only when the register's report arrives.
 */
#include "picture/binding/register_choice.h"

#include "app/room/qt_subscriptions.h"

#include <QSignalBlocker>

#include <algorithm>

namespace varnel::picture {

// --- TRegisterToggle ------------------------------------------------------------

TRegisterToggle::TRegisterToggle(NotificationHub &hub, Reg reg, QAbstractButton *button, QObject *parent)
    : QObject(parent), m_hub(hub), m_driver(hub.driver()), m_reg(reg), m_button(button)
{
    button->setCheckable(true);
    connect(button, &QAbstractButton::clicked, this, &TRegisterToggle::onClicked);
}

void TRegisterToggle::attach()
{
    app::follow(m_hub, this, m_reg, [this] { refresh(); });
}

void TRegisterToggle::refresh()
{
    if (!m_button)
        return;
    const std::uint32_t value = valueSource ? valueSource() : m_driver.ReadVar(m_reg);
    const QSignalBlocker block(m_button);
    // inverted flips the sense: with it set, a register value of 0 checks the button and any
    // nonzero value clears it.
    m_button->setChecked((value != 0) != inverted);
}

void TRegisterToggle::onClicked(bool checked)
{
    const bool on = checked != inverted;
    {
        // The click flipped the button; it shows the device's state until the report.
        const QSignalBlocker block(m_button);
        m_button->setChecked(!checked);
    }
    if (beforeWrite)
        beforeWrite(m_driver);
    m_driver.WriteVar(m_reg, on ? 1u : 0u);
}

// --- TRegisterChoice ------------------------------------------------------------

TRegisterChoice::TRegisterChoice(NotificationHub &hub, Reg reg, TSmallCombo *combo, QObject *parent)
    : QObject(parent), m_hub(hub), m_driver(hub.driver()), m_reg(reg), m_combo(combo)
{
    connect(combo, &TSmallCombo::activated, this, &TRegisterChoice::onActivated);
}

void TRegisterChoice::attach()
{
    app::follow(m_hub, this, m_reg, [this] { refresh(); });
}

void TRegisterChoice::refresh()
{
    if (!m_combo)
        return;
    const std::uint32_t value = valueSource ? valueSource() : m_driver.ReadVar(m_reg);
    int position = -1;
    if (values.empty()) {
        // Without a values list the register value is the item index: on a five-item combo, value
        // 3 selects item 3 and value 7 selects none (-1).
        position = value < std::uint32_t(m_combo->count()) ? int(value) : -1;
    } else {
        const auto it = std::find(values.begin(), values.end(), value);
        position = it == values.end() ? -1 : int(it - values.begin());
    }
    m_combo->setItemIndex(position);  // emits changed() at most, never activated()
}

void TRegisterChoice::onActivated(int index)
{
    if (index < 0)
        return;
    std::uint32_t value = std::uint32_t(index);
    if (!values.empty()) {
        // An index beyond the values list writes nothing; the combo keeps its item.
        if (std::size_t(index) >= values.size())
            return;
        value = values[std::size_t(index)];
    }
    // The combo shows the device's value until the report comes.
    if (m_combo) {
        // refresh runs with the combo blocked so restoring the device's item cannot re-enter
        // onActivated.
        const QSignalBlocker block(m_combo);
        refresh();
    }
    if (beforeWrite)
        beforeWrite(m_driver);
    m_driver.WriteVar(m_reg, value);
}

}  // namespace varnel::picture
