/*
 * Drives the device's LLEVEL from a scrollbar and an edit. `scrolled` paces the operator's
 * positions through `m_buffer`, and `entered` checks typed text. Both go through `setLevel`, which
 * refreshes the display and emits `levelChanged` only on a real change, and then through
 * `sendLevel`. The owner calls `levelReported` on each LLEVEL report: a waiting buffered position
 * goes next, or else the device's value is taken. `m_dragged` keeps `showLevel` from moving the
 * bar while the operator holds the thumb.
 */
#include "logos/loader/luma_level_group.h"

#include "device/driver/vrk_610_d.h"
#include "widgets/binding/entry_text.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

namespace varnel::logos {

TLumaLevelGroup::TLumaLevelGroup(app::RoomContext &context, QWidget *parent)
    : QGroupBox(QStringLiteral(" Luma Key "), parent), m_context(context), m_buffer(context.clock)
{
    setObjectName(QStringLiteral("GroupBox_LumaKey"));
    auto *l = new QHBoxLayout(this);
    m_bar = new QScrollBar(Qt::Horizontal, this);
    m_bar->setObjectName(QStringLiteral("ScrollBar_LumaKey"));
    m_bar->setAccessibleName(QStringLiteral("Luma key level"));
    m_bar->setRange(0, kMaxLevel);
    m_bar->setPageStep(16);
    m_bar->setInvertedControls(false);
    m_edit = new QLineEdit(QStringLiteral("0"), this);
    m_edit->setObjectName(QStringLiteral("Edit_LumaKey"));
    m_edit->setAccessibleName(QStringLiteral("Luma key level"));
    m_edit->setFixedWidth(48);
    l->addWidget(m_bar, 1);
    l->addWidget(m_edit);
    // Here `sliderPosition` already holds the position the action asks for, but the value has not
    // yet been set, so the position is read instead of the value.
    connect(m_bar, &QAbstractSlider::actionTriggered, this, [this](int action) {
        // Only a thumb drag holds the scrollbar until its release.
        m_dragged = action == QAbstractSlider::SliderMove && m_bar->isSliderDown();
        scrolled(m_bar->sliderPosition());
    });
    // While the thumb is held, reports that come in do not pull the bar away from the operator's
    // hand.
    connect(m_bar, &QAbstractSlider::sliderPressed, this, [this] { m_dragged = true; });
    // The release sends the final position, so the level ends where the thumb stopped.
    connect(m_bar, &QAbstractSlider::sliderReleased, this, [this] {
        m_dragged = false;
        scrolled(m_bar->sliderPosition());
    });
    connect(m_edit, &QLineEdit::returnPressed, this, &TLumaLevelGroup::entered);
}

void TLumaLevelGroup::scrolled(int position)
{
    // Paced: the first position goes at once, later ones wait for the device's answers.
    if (m_buffer.Vide()) {
        setLevel(position);
        sendLevel(position);
    }
    m_buffer.Ajout(position);
}

void TLumaLevelGroup::entered()
{
    int entry = 0;
    // Text that is not an integer gives an error message and puts the current level back in the
    // edit. Nothing is sent.
    if (!picture::parseDecimalInteger(m_edit->text(), entry)) {
        m_context.prompter.tell(picture::notAnIntegerMessage(m_edit->text()), app::MessagePrompter::Kind::Error);
        showLevel();
        return;
    }
    // An entry out of range, such as 300 against a maximum of 255, only puts the edit back. The
    // current level is still sent below.
    if (entry >= m_bar->minimum() && entry <= m_bar->maximum())
        setLevel(entry);
    else
        showLevel();
    sendLevel(m_level);
}

void TLumaLevelGroup::setLevel(int level)
{
    // `showLevel` runs even when the level is unchanged, so rejected or odd typed text is always
    // replaced by the level.
    const bool changed = level != m_level;
    m_level = level;
    showLevel();
    if (changed)
        emit levelChanged(level);
}

void TLumaLevelGroup::showLevel()
{
    {
        // Signals are blocked so this rewrite by the program is not taken for the operator's
        // input.
        const QSignalBlocker block(m_edit);
        m_edit->setText(QString::number(m_level));
    }
    // The bar is left alone during a drag or while it is disabled. Blocking its signals keeps this
    // update from being heard as a new position.
    if (!m_dragged && m_bar->isEnabled()) {
        const QSignalBlocker block(m_bar);
        m_bar->setValue(m_level);
    }
}

void TLumaLevelGroup::sendLevel(int level)
{
    // The level here comes from the bar's range, 0 to 255, so the unsigned cast never wraps.
    m_context.driver.setLLEVEL(std::uint32_t(level));
}

void TLumaLevelGroup::levelReported()
{
    // Each report lets at most one paced position go to the device.
    if (!m_buffer.Vide()) {
        const int next = m_buffer.ExtraitReadOnly();
        setLevel(next);
        sendLevel(next);
        return;
    }
    setLevel(int(m_context.driver.LLEVEL()));
}

}  // namespace varnel::logos
