#pragma once
// TEffectAnimations: the "Opening Effect" and "Closing Effect" groups of the
// effects panel (cut or fade, and their durations). It builds them into the
// panel's box and redraws them for the shown slot; an animation the slot's type
// does not offer falls back, and the choice goes into the slot.

#include "widgets/room/room_context.h"
#include "picture/effects/effect_slots.h"

#include <QObject>

#include <array>
#include <functional>

class QGroupBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QWidget;

namespace varnel::picture {

class TEffectAnimations : public QObject {
    Q_OBJECT
public:
    /// Builds both groups with `host` as their parent; the caller lays them out.
    TEffectAnimations(app::RoomContext &context, TEffectSlots &model, QWidget *host, QObject *parent);

    /// True while the panel redraws: what is set then is stored, never sent.
    std::function<bool()> redrawing = [] { return false; };

    /// Shows slot `slot` (`s`) as an effect of type `type`: what the type offers,
    /// the chosen animations (falling back where needed) and the durations.
    void redraw(int slot, const EffectSlot &s, std::uint32_t type);
    /// Both groups take operator input again.
    void enable();

    QGroupBox *group(bool opening) const { return opening ? m_openGroup : m_closeGroup; }
    QRadioButton *button(bool opening, std::uint32_t value) const;
    QSpinBox *spin(bool opening) const { return opening ? m_openSpin : m_closeSpin; }
    QLineEdit *edit(bool opening) const { return opening ? m_openEdit : m_closeEdit; }

signals:
    /// The operator chose an opening or closing animation.
    void chosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build(bool opening, QWidget *host);
    void clicked(bool opening, std::uint32_t value);
    void spinChanged(bool opening, int value);
    void entered(bool opening);

    app::RoomContext &m_context;
    TEffectSlots &m_slots;
    QGroupBox *m_openGroup = nullptr;
    QGroupBox *m_closeGroup = nullptr;
    std::array<QRadioButton *, 2> m_openItems{};
    std::array<QRadioButton *, 2> m_closeItems{};
    QWidget *m_openDuration = nullptr;
    QSpinBox *m_openSpin = nullptr;
    QLineEdit *m_openEdit = nullptr;
    QSpinBox *m_closeSpin = nullptr;
    QLineEdit *m_closeEdit = nullptr;
};

}  // namespace varnel::picture
