/*
 * Builds and drives the opening and closing animation groups of the effects panel. Each group
 * holds two radio buttons for cut or fade and a duration row: a spin box in tenths of a second
 * beside a line edit that shows the same value as seconds. The constructor builds the opening
 * group and then the closing one, and keeps the widget pointers that redraw, the handlers and the
 * event filter use later. redraw copies a slot's registers into the widgets and writes back any
 * animation the type does not offer. The click, spin and enter handlers put operator changes into
 * TEffectSlots, and only store them while redrawing() reports true.
 */
#include "picture/effects/effect_animations.h"

#include "core/format/number_format.h"
#include "picture/effects/effect_text.h"
#include "picture/effects/effects_panel_parts.h"
#include "widgets/controls/named_widgets.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace varnel::picture {

namespace {

// Formats tenths as seconds with exactly one decimal, so 25 gives "2.5s" and 30 gives "3.0s".
// entered uses it to put the edit back after an entry that is too large.
QString oneDecimalSeconds(int tenths)
{
    return QString::number(tenths / 10.0, 'f', 1) + QLatin1Char('s');
}

// Formats tenths as seconds through app::formatGeneral, with 3 as its second argument, and appends
// 's'. This is the text the edits show after every spin change.
QString spinText(int tenths)
{
    return QString::fromStdString(app::formatGeneral(tenths / 10.0, 3)) + QLatin1Char('s');
}

}  // namespace

TEffectAnimations::TEffectAnimations(app::RoomContext &context, TEffectSlots &model, QWidget *host,
                                     QObject *parent)
    : QObject(parent), m_context(context), m_slots(model)
{
    // build fills either the open members or the close members depending on its flag, so both
    // calls must run before redraw, the handlers or the filter touch any pointer.
    build(true, host);
    build(false, host);
}

void TEffectAnimations::build(bool opening, QWidget *host)
{
    auto *group = new QGroupBox(opening ? QStringLiteral("Opening Effect") : QStringLiteral("Closing Effect"), host);
    group->setObjectName(opening ? QStringLiteral("groupOpening") : QStringLiteral("groupClosing"));
    auto *grid = new QGridLayout(group);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(2);
    auto *choice = new QButtonGroup(group);
    // Binds to the member array for this group, so the loop fills m_openItems or m_closeItems
    // directly.
    std::array<QRadioButton *, 2> &items = opening ? m_openItems : m_closeItems;
    // Value 0 is cut and 1 is fade. The value is also the button id and the grid row, which leaves
    // row 2 for the duration row.
    for (std::uint32_t v = 0; v < 2; ++v) {
        const QString caption = opening ? (v == 0 ? QStringLiteral("Cut In") : QStringLiteral("Fade In"))
                                        : (v == 0 ? QStringLiteral("Cut Out") : QStringLiteral("Fade Out"));
        auto *r = new QRadioButton(caption, group);
        // The object name is "radio" plus the caption without spaces, for example "radioFadeIn".
        r->setObjectName(QStringLiteral("radio") + QString(caption).remove(QLatin1Char(' ')));
        choice->addButton(r, int(v));
        // The lambda captures the group flag and the value, so clicked knows the register and the
        // animation without looking at the sender.
        connect(r, &QRadioButton::clicked, this, [this, opening, v] { clicked(opening, v); });
        grid->addWidget(r, int(v), 0);
        items[v] = r;
    }
    auto *duration = new QWidget(group);
    duration->setObjectName(opening ? QStringLiteral("rowOpeningDuration") : QStringLiteral("rowClosingDuration"));
    auto *row = new QGridLayout(duration);
    row->setContentsMargins(0, 0, 0, 0);
    row->setHorizontalSpacing(4);
    row->setVerticalSpacing(0);
    const QString caption = opening ? QStringLiteral("Opening Duration") : QStringLiteral("Closing Duration");
    auto *label = app::namedLabel(caption, opening ? QStringLiteral("labelOpeningDuration")
                                                    : QStringLiteral("labelClosingDuration"), duration);
    auto *spin = new QSpinBox(duration);
    spin->setObjectName(opening ? QStringLiteral("Spin_EFFOPNDUR") : QStringLiteral("Spin_EFFCLSDUR"));
    spin->setAccessibleName(caption);
    // The range is in tenths, so the longest duration is 25.5 seconds. entered refuses entries
    // above this maximum.
    spin->setRange(0, 255);
    // The width fits the text "255" plus room for the arrow buttons.
    spin->setMaximumWidth(spin->fontMetrics().horizontalAdvance(QStringLiteral("255")) + 26);
    auto *edit = makeEffectsEdit(opening ? QStringLiteral("Edit_EFFOPNDUR") : QStringLiteral("Edit_EFFCLSDUR"),
                                 caption + QStringLiteral(" value"), duration);
    edit->setToolTip(QStringLiteral("Press enter to validate"));
    label->setBuddy(spin);
    row->addWidget(label, 0, 0, 1, 2);
    row->addWidget(spin, 1, 0);
    row->addWidget(edit, 1, 1);
    grid->addWidget(duration, 2, 0);
    // Both widgets go through eventFilter. Keystrokes on the spin box are moved to the edit, and a
    // mouse press on the edit gives focus back to the spin box.
    spin->installEventFilter(this);
    edit->installEventFilter(this);
    // Every value change rewrites the edit text, whether it comes from the operator, from entered
    // or from redraw. spinChanged then decides whether the value reaches the slot.
    connect(spin, &QSpinBox::valueChanged, this, [this, opening](int v) { spinChanged(opening, v); });
    connect(edit, &QLineEdit::returnPressed, this, [this, opening] { entered(opening); });
    edit->setText(spinText(spin->value()));
    if (opening) {
        m_openGroup = group;
        m_openDuration = duration;
        m_openSpin = spin;
        m_openEdit = edit;
    } else {
        m_closeGroup = group;
        m_closeSpin = spin;
        m_closeEdit = edit;
    }
}

QRadioButton *TEffectAnimations::button(bool opening, std::uint32_t value) const
{
    // Values above 1 give null rather than reading past the two-element array.
    return value > 1 ? nullptr : (opening ? m_openItems : m_closeItems)[value];
}

void TEffectAnimations::redraw(int slot, const EffectSlot &s, std::uint32_t type)
{
    // Only the kEffectTitle and kEffectPip types show the closing group and the opening duration.
    // Other types show only the opening choice.
    const bool window = type == kEffectTitle || type == kEffectPip;
    m_closeGroup->setVisible(window);
    m_openDuration->setVisible(window);

    // The animations the type offers.
    for (std::uint32_t v = 0; v < 2; ++v) {
        // A button is enabled when the type offers its animation, and the same test applies to
        // opening and closing.
        m_openItems[v]->setEnabled(animationOffered(type, v));
        m_closeItems[v]->setEnabled(animationOffered(type, v));
    }

    // The opening and closing; one the type does not offer falls back.
    for (Reg reg : {Reg::EFFOPEN, Reg::EFFCLOSE}) {
        const bool opening = reg == Reg::EFFOPEN;
        // Stored values above 1 are read as 1 (fade), so a register holding 7 shows the fade
        // button.
        std::uint32_t value = std::min<std::uint32_t>(s.get(reg), 1);
        if (!animationOffered(type, value)) {
            value = fallbackAnimation(type);
            // The fallback is written back into slot `slot`, so the slot matches the checked
            // button.
            m_slots.edit(slot, reg, value);
        }
        // setChecked does not emit clicked, so redrawing does not reach the clicked handler.
        button(opening, value)->setChecked(true);
    }

    // The durations, without sending.
    m_openSpin->setValue(int(s.get(Reg::EFFOPNDUR)));
    m_closeSpin->setValue(int(s.get(Reg::EFFCLSDUR)));
    // The edits are set explicitly because setValue emits valueChanged only when the value
    // differs. Text the operator left in an edit would otherwise survive an unchanged value.
    m_openEdit->setText(spinText(m_openSpin->value()));
    m_closeEdit->setText(spinText(m_closeSpin->value()));
}

void TEffectAnimations::enable()
{
    m_openGroup->setEnabled(true);
    m_closeGroup->setEnabled(true);
}

void TEffectAnimations::clicked(bool opening, std::uint32_t value)
{
    const Reg reg = opening ? Reg::EFFOPEN : Reg::EFFCLOSE;
    // While the panel redraws, the choice is only stored; otherwise it goes through edit. In both
    // cases chosen is emitted so listeners refresh.
    if (redrawing())
        m_slots.store(reg, value);
    else
        m_slots.edit(reg, value);
    emit chosen();
}

void TEffectAnimations::spinChanged(bool opening, int value)
{
    // The edit follows the spin even during a redraw; only the write to the slot is skipped.
    edit(opening)->setText(spinText(value));
    if (redrawing())
        return;
    const Reg reg = opening ? Reg::EFFOPNDUR : Reg::EFFCLSDUR;
    // Only a value that differs from what the driver currently reads for the register is sent.
    if (std::uint32_t(value) != m_context.driver.ReadVar(reg))
        m_slots.edit(reg, std::uint32_t(value));
}

void TEffectAnimations::entered(bool opening)
{
    QLineEdit *e = edit(opening);
    QSpinBox *s = spin(opening);
    // readSecondsEntry parses the typed text. Any result other than Tenths carries a message,
    // which is shown as an error while the spin keeps its value.
    const SecondsEntry entry = readSecondsEntry(e->text().toStdString());
    if (entry.kind != SecondsEntry::Tenths) {
        m_context.prompter.tell(QString::fromStdString(entry.message), app::MessagePrompter::Kind::Error);
        return;
    }
    // A value above the spin maximum is refused without a message, and the edit goes back to the
    // current spin value with one decimal.
    if (entry.tenths > s->maximum()) {
        e->setText(oneDecimalSeconds(s->value()));
        return;
    }
    // setValue triggers spinChanged, which rewrites the edit and sends the value. The next line
    // sets the text again for the case where the value was unchanged and no signal fired.
    s->setValue(entry.tenths);
    e->setText(spinText(entry.tenths));
}

bool TEffectAnimations::eventFilter(QObject *watched, QEvent *event)
{
    // The filter is installed only on the two spins and the two edits, so both groups are checked
    // here.
    for (bool opening : {true, false}) {
        QSpinBox *s = spin(opening);
        QLineEdit *e = edit(opening);
        if (watched == s && event->type() == QEvent::KeyPress) {
            // Typing goes to the edit beside the spin box; the arrows stay with the spin box.
            auto *key = static_cast<QKeyEvent *>(event);
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            // Tab and Backtab also stay with the spin box, so the keyboard can still move focus
            // away from it.
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                return false;
            default:
                break;
            }
            // Selecting all first makes the forwarded key replace the edit text rather than add to
            // it.
            e->setFocus(Qt::OtherFocusReason);
            e->selectAll();
            // A new event is sent to the edit, because the original is consumed here by returning
            // true.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                           ushort(key->count()));
            QCoreApplication::sendEvent(e, &copy);
            return true;
        }
        // A mouse press on the edit is swallowed and focus goes to the spin box. The edit is
        // reached by typing while the spin box has focus.
        if (watched == e && event->type() == QEvent::MouseButtonPress) {
            s->setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace varnel::picture
