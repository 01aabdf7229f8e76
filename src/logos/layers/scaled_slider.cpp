/*
 * Binds one register to any number of scrollbar and edit pairs. The hub's notification for the
 * register calls refresh, which writes the register's value into every view. Scrolls and Enter
 * only write through send, so the views change when the device's report arrives. The bar works in
 * value × scale, and a position is divided by scale on the way back.
 */
#include "logos/layers/scaled_slider.h"

#include "widgets/binding/entry_text.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

namespace varnel::logos {

TScaledSlider::TScaledSlider(NotificationHub &hub, app::MessagePrompter &prompter, ScaledSliderRule rule,
                             QObject *parent)
    : QObject(parent), m_driver(hub.driver()), m_prompter(prompter), m_rule(std::move(rule))
{
    m_subscription.push_back(hub.subscribe(m_rule.reg, [this](TVRK_610_d &, int) { refresh(); },
                                           NotifyRank::Window, "scaled slider"));
}

void TScaledSlider::addView(QScrollBar *bar, QLineEdit *edit)
{
    bar->setRange(m_rule.barMin, m_rule.barMax);
    m_views.emplace_back(bar, edit);
    connect(bar, &QAbstractSlider::actionTriggered, this,
            [this, bar](int) { send(std::uint32_t(std::max(bar->sliderPosition(), 0) / m_rule.scale)); });
    connect(bar, &QAbstractSlider::sliderReleased, this,
            [this, bar] { send(std::uint32_t(std::max(bar->sliderPosition(), 0) / m_rule.scale)); });
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { entered(edit); });
    refresh();
}

void TScaledSlider::refresh()
{
    const std::uint32_t v = m_driver.ReadVar(m_rule.reg);
    for (auto &[bar, edit] : m_views) {
        // A bar the operator is dragging is left alone so refresh does not pull it from under the
        // mouse. The blocker keeps the programmatic move from emitting the bar's signals.
        if (bar && !bar->isSliderDown()) {
            const QSignalBlocker block(bar);
            bar->setValue(int(v) * m_rule.scale);
        }
        if (edit)
            edit->setText(m_rule.text(v));
    }
}

void TScaledSlider::send(std::uint32_t value)
{
    if (beforeWrite)
        beforeWrite(m_driver);
    m_driver.WriteVar(idx(m_rule.reg), value);
}

void TScaledSlider::entered(QLineEdit *edit)
{
    const SliderEntry e = m_rule.entry(edit->text());
    if (e.notANumber) {
        m_prompter.tell(picture::notAnIntegerMessage(edit->text()), app::MessagePrompter::Kind::Error);
        return;
    }
    // A refused entry sends the current value again, so the device's report redraws the edit with
    // the real value.
    send(e.value.value_or(m_driver.ReadVar(m_rule.reg)));
}

}  // namespace varnel::logos
