#pragma once
// The small builders the effects panel and its tabs share: edits, labels,
// toggles, the group of a tab and the slider rows of an effect slot. They live
// here so that every part of the panel builds its controls the same way.

#include "widgets/room/room_context.h"
#include "picture/effects/effect_slots.h"

#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;

namespace varnel::picture {

class TSlotSlider;

/// The page step of the panel's scrollbars.
inline constexpr int kEffectsLargeStep = 10;

QLineEdit *makeEffectsEdit(const QString &name, const QString &accessible, QWidget *parent);
QPushButton *makeEffectsToggle(const QString &text, const QString &name, QWidget *parent);
/// Shows a control without letting the operator change it.
void displayOnly(QWidget *w);
/// A parameter tab: one group box at the top of the page.
QGroupBox *pageGroup(QWidget *page, const QString &title, const QString &name);
/// The tight grid of a group's slider rows (label, scrollbar, edit, button).
QGridLayout *sliderGrid(QWidget *owner);

/// One slider row of the shown slot: its slider and its label.
struct SlotRow {
    TSlotSlider *slider = nullptr;
    QLabel *label = nullptr;
};

/// Builds a slider row for `reg` ("Label_", "ScrollBar_" and "Edit_" + `name`)
/// into `grid` at `row`: the operator's values go into the current slot and
/// reach the device under the slot-send rule. The slider belongs to `owner`.
SlotRow addSlotRow(app::RoomContext &context, TEffectSlots &model, QWidget *host, QGridLayout *grid, int row,
                   const char *name, Reg reg, const QString &caption, QObject *owner);

}  // namespace varnel::picture
