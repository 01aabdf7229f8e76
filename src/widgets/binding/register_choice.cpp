/*
 * Binds one register to three kinds of control: a checkable button, a combo (TSmallCombo or
 * QComboBox) and a set of radio-like buttons. attach makes each one follow the register's
 * notifications and refresh. On an operator action, the control first goes back to the device's
 * current state with its signals blocked, then the value is written, so the control changes only
 * when the report comes. An optional values list maps positions to register values; when it is
 * empty, a position equals the value.
 */
#include "widgets/binding/register_choice.h"

#include "widgets/room/qt_subscriptions.h"

#include <QSignalBlocker>

#include <algorithm>

namespace varnel::picture {

namespace {

/// The position showing `value` among `count` items: the index of `value` in
/// `values`, or `value` itself when `values` is empty; -1 when none shows it.
int positionOfValue(const std::vector<std::uint32_t> &values, std::uint32_t value, int count)
{
    // With no values list and count 4, value 5 gives −1, so nothing is selected.
    if (values.empty())
        return value < std::uint32_t(count) ? int(value) : -1;
    const auto it = std::find(values.begin(), values.end(), value);
    const int position = it == values.end() ? -1 : int(it - values.begin());
    // A match lying at or beyond the item count also counts as not shown.
    return position < count ? position : -1;
}

/// The value item `position` stands for; nothing for a position without one.
std::optional<std::uint32_t> valueAtPosition(const std::vector<std::uint32_t> &values, int position, int count)
{
    if (position < 0 || position >= count)
        return std::nullopt;
    if (values.empty())
        return std::uint32_t(position);
    if (std::size_t(position) >= values.size())
        return std::nullopt;
    return values[std::size_t(position)];
}

}  // namespace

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
    // The inverted flag flips the meaning: register 0 with inverted set shows the button checked.
    m_button->setChecked((value != 0) != inverted);
}

void TRegisterToggle::onClicked(bool checked)
{
    // The value to write is taken from the click before the button is reverted.
    const bool on = checked != inverted;
    {
        // The click flipped the button; it shows the device's state until the report.
        const QSignalBlocker block(m_button);
        // Blocking keeps toggled from reaching other listeners while the button is reverted.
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

TRegisterChoice::TRegisterChoice(NotificationHub &hub, Reg reg, QComboBox *list, QObject *parent)
    : QObject(parent), m_hub(hub), m_driver(hub.driver()), m_reg(reg), m_list(list)
{
    connect(list, &QComboBox::activated, this, &TRegisterChoice::onActivated);
}

void TRegisterChoice::attach()
{
    app::follow(m_hub, this, m_reg, [this] { refresh(); });
}

int TRegisterChoice::count() const
{
    // With neither control, the count is 0: refresh selects −1 and every activation writes
    // nothing.
    return m_combo ? m_combo->count() : m_list ? m_list->count() : 0;
}

void TRegisterChoice::refresh()
{
    const std::uint32_t value = valueSource ? valueSource() : m_driver.ReadVar(m_reg);
    const int position = positionOfValue(values, value, count());
    // Neither emits what an operator's choice emits (activated).
    if (m_combo)
        m_combo->setItemIndex(position);
    if (m_list) {
        const QSignalBlocker block(m_list);
        m_list->setCurrentIndex(position);
    }
}

void TRegisterChoice::onActivated(int index)
{
    // Read before refresh, which resets the current index to the device's value.
    const std::optional<std::uint32_t> value = valueAtPosition(values, index, count());
    // The list shows the device's value until the report comes.
    {
        const QSignalBlocker block(m_combo);
        refresh();
    }
    // A position with no value is still reverted but writes nothing.
    if (!value)
        return;
    if (beforeWrite)
        beforeWrite(m_driver);
    m_driver.WriteVar(m_reg, *value);
}

// --- TRegisterRadioGroup --------------------------------------------------------

TRegisterRadioGroup::TRegisterRadioGroup(NotificationHub &hub, Reg reg, QList<QAbstractButton *> buttons,
                                         QObject *parent)
    : QObject(parent), m_hub(hub), m_driver(hub.driver()), m_reg(reg)
{
    for (int i = 0; i < buttons.size(); ++i) {
        QAbstractButton *b = buttons[i];
        // The group keeps one button checked itself: Qt's exclusivity would
        // refuse to show none.
        b->setCheckable(true);
        b->setAutoExclusive(false);
        m_buttons.push_back(b);
        // Each button's position is its index in the list given, captured per connection.
        connect(b, &QAbstractButton::clicked, this, [this, i] { onClicked(i); });
    }
}

void TRegisterRadioGroup::attach()
{
    app::follow(m_hub, this, m_reg, [this] { refresh(); });
}

void TRegisterRadioGroup::refresh()
{
    const int position = positionOfValue(values, m_driver.ReadVar(m_reg), int(m_buttons.size()));
    // A value no button shows keeps the previous choice checked rather than clearing the group.
    if (position >= 0)
        m_shown = position;
    check(m_shown);
}

int TRegisterRadioGroup::checkedPosition() const
{
    // Null entries are skipped; the result is the first checked button, or −1 if none is checked.
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i] && m_buttons[i]->isChecked())
            return i;
    return -1;
}

void TRegisterRadioGroup::check(int position)
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (!m_buttons[i])
            continue;
        const QSignalBlocker block(m_buttons[i]);
        m_buttons[i]->setChecked(i == position);
    }
}

void TRegisterRadioGroup::onClicked(int position)
{
    // A position that has no value leaves only the revert and writes nothing.
    check(m_shown);  // the device's choice stays checked until it answers
    if (const std::optional<std::uint32_t> value = valueAtPosition(values, position, int(m_buttons.size())))
        m_driver.WriteVar(m_reg, *value);
}

}  // namespace varnel::picture
