/*
 * Builds the controls the effects panel and its tabs share. addSlotRow places a label, scrollbar
 * and edit into one grid row, names them from one stem and binds them through a TSlotSlider. The
 * slider's callbacks store values into the TEffectSlots model and ask it whether sending is
 * allowed.
 */
#include "picture/effects/effects_panel_parts.h"

#include "widgets/binding/register_slider.h"
#include "widgets/controls/named_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace varnel::picture {

QLineEdit *makeEffectsEdit(const QString &name, const QString &accessible, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(accessible);
    e->setAlignment(Qt::AlignRight);
    // Wide enough for the text "25.5s" plus 8 pixels, the longest duration text the edits are
    // sized for.
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("25.5s")) + 8);
    return e;
}

QPushButton *makeEffectsToggle(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = app::namedButton(text, name, parent);
    b->setCheckable(true);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

void displayOnly(QWidget *w)
{
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
}

QGroupBox *pageGroup(QWidget *page, const QString &title, const QString &name)
{
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 2, 0, 0);
    auto *group = new QGroupBox(title, page);
    group->setObjectName(name);
    column->addWidget(group);
    return group;
}

QGridLayout *sliderGrid(QWidget *owner)
{
    // Without an owner the grid is unparented, and the caller must add it to a layout.
    auto *grid = owner ? new QGridLayout(owner) : new QGridLayout;
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(4);
    return grid;
}

SlotRow addSlotRow(app::RoomContext &context, TEffectSlots &model, QWidget *host, QGridLayout *grid, int row,
                   const char *name, Reg reg, const QString &caption, QObject *owner)
{
    const QString stem = QLatin1String(name);
    // E.g. name "EFFPE" gives Label_EFFPE, ScrollBar_EFFPE and Edit_EFFPE.
    auto *label = app::namedLabel(caption, QStringLiteral("Label_%1").arg(stem), host);
    auto *bar = new QScrollBar(Qt::Horizontal, host);
    bar->setObjectName(QStringLiteral("ScrollBar_%1").arg(stem));
    bar->setAccessibleName(caption);
    bar->setMinimumWidth(50);
    auto *edit = makeEffectsEdit(QStringLiteral("Edit_%1").arg(stem), caption + QStringLiteral(" value"), host);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(bar, row, 1);
    grid->addWidget(edit, row, 2);
    auto *slider = new TSlotSlider(context.hub, context.prompter, SlotSliderRow{name, reg, caption, false}, bar,
                                   edit, owner);
    bar->setPageStep(kEffectsLargeStep);
    // Both callbacks capture the model by reference, so the model must outlive the slider.
    slider->storeInSlot = [&model, reg](int v) { model.store(reg, std::uint32_t(v)); };
    slider->maySend = [&model] { return model.maySend(); };
    return {slider, label};
}

}  // namespace varnel::picture
