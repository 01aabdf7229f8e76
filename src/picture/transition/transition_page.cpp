/*
 * Builds the Transition settings page and the switch-effect menu, and keeps both in step with the
 * device's registers. The constructor builds the radio grid, the fade controls and the menu, then
 * ties the EFFSW, fade colour, LFRAMEDUR, LEMPTYF and OPT registers to handlers that redraw what
 * depends on them. Operator choices are sent through operatorActions(). The radios and menu marks
 * are put back to the device's value at once, and the colour box and timing edit change only when
 * the register reports back. refreshCovers decides which fade choices are hidden behind a cover
 * panel, using the model's frame count, the empty-frame bits, the too-large flags and the Clean
 * Fade option.
 */
#include "picture/transition/transition_page.h"

#include "core/model/model_catalogue.h"
#include "widgets/binding/entry_text.h"
#include "widgets/binding/register_slider.h"
#include "picture/effects/effect_text.h"
#include "core/format/number_format.h"

#include <QAction>
#include <QActionGroup>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace varnel::picture {

// Indexed by value: entry v has value v, and buildMenu, setCovered and refreshSwitchEffect rely on
// this when they index by value. The item field places the choice in the sixteen-cell grid; for
// example value 6 sits at item 5, and the four frame fades sit at items 12 to 15.
const std::array<SwitchEffect, 9> kSwitchEffects{{
    {0, 0, "Color Switch", "Color Switch"},
    {1, 4, "Clean cut from all", "Clean cut from all"},
    {2, 12, "Fade frame n°1", "Fade frame 1"},
    {3, 13, "Fade frame n°2", "Fade frame 2"},
    {4, 14, "Fade frame n°3", "Fade frame 3"},
    {5, 15, "Fade frame n°4", "Fade frame 4"},
    {6, 5, "Clean cut from video", "Clean cut from video"},
    {7, 6, "Clean cut from computer", "Clean cut from computer"},
    {8, 8, "Clean Fade ", "Clean Fade"},
}};

// Searches the nine entries for the one placed at `item`. Items 1 to 3, 7 and 9 to 11 hold no
// effect and give nullopt.
std::optional<std::uint32_t> switchEffectAt(int item)
{
    for (const SwitchEffect &e : kSwitchEffects)
        if (e.item == item)
            return e.value;
    return std::nullopt;
}

namespace {

using P = TTransitionPage;

// Radio item of value 8, Clean Fade; it is the only item outside the frame fades that
// refreshCovers ever covers.
constexpr int kCleanFadeItem = 8;
constexpr std::uint32_t kCleanFadeOption = 0x2;  // OPT bit 1

// Frame k is value k + 1, so frame 3 reads kSwitchEffects[4].caption; only frames 1 to 4 stay
// inside the table.
QString fadeFrameCaption(int frame)
{
    return QString::fromUtf8(kSwitchEffects[std::size_t(frame + 1)].caption);
}

// The four frame fades; the frame fade timing controls are enabled only for these values.
bool isFrameFade(std::uint32_t value)
{
    return value >= 2 && value <= 5;
}

}  // namespace

TTransitionPage::TTransitionPage(app::RoomContext &context) : QWidget(nullptr), Room(context)
{
    setObjectName(QStringLiteral("TabSheet_Transition"));
    // Created before the build calls, because they add their group boxes through layout().
    auto *layout = new QVBoxLayout(this);
    buildRadioGroup();
    buildFadeControls();
    layout->addStretch(1);
    // The menu must exist before refreshSwitchEffect runs, since that method checks m_menuItems
    // and walks m_menu's actions.
    buildMenu();
    // Default prompt: QColorDialog returns an invalid colour when the operator cancels, and that
    // becomes nullopt.
    askColour = [this](const QColor &current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, this, QStringLiteral("Fade Color"));
        if (!c.isValid())
            return std::nullopt;
        return c;
    };

    context.host.settingsPages()->addTab(this, QString::fromLatin1(kCaption));
    static constexpr std::array kBindings{
        app::bindingOf(Reg::EFFSW, &P::refreshSwitchEffect),
        app::bindingOf(Reg::BCFRED, &P::VRK_610_d1BCFREDchange),
        app::bindingOf(Reg::BCFGREEN, &P::VRK_610_d1BCFGREENchange),
        app::bindingOf(Reg::BCFBLUE, &P::VRK_610_d1BCFBLUEchange),
        app::bindingOf(Reg::LFRAMEDUR, &P::VRK_610_d1LFRAMEDURchange),
        app::bindingOf(Reg::LEMPTYF, &P::VRK_610_d1LEMPTYFchange),
        app::bindingOf(Reg::OPT, &P::VRK_610_d1OPTchange),
    };
    bind(this, kBindings, NotifyRank::Window);
    // Draws the first state from the current register values, after every widget the refresh
    // methods touch has been built.
    refreshSwitchEffect();
    refreshColour();
    refreshCovers();
}

void TTransitionPage::buildRadioGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Switch effect"), this);
    group->setObjectName(QStringLiteral("groupSwitchEffect"));
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(2);
    m_fadeFrameLabel = new QLabel(QStringLiteral("Fade Frame"), group);
    m_fadeFrameLabel->setObjectName(QStringLiteral("labelFadeFrame"));
    grid->addWidget(m_fadeFrameLabel, 0, kColumns - 1);
    for (int i = 0; i < kItems; ++i) {
        // Items run down the columns: four to a column.
        const int row = 1 + i % (kItems / kColumns);
        // With four rows to a column, item 13 lands at row 2, column 3. Row 0 holds only the Fade
        // Frame label, above column 3, where items 12 to 15 sit.
        const int column = i / (kItems / kColumns);
        const auto value = switchEffectAt(i);
        if (!value)
            continue;  // an empty placeholder
        // Two-page stack: page 0 is the radio and page 1 the cover panel, and setCovered switches
        // between them. Each radio has its own cell as parent, so Qt's auto-exclusive grouping
        // never links them; refreshSwitchEffect unchecks them itself.
        auto *cell = new QStackedWidget(group);
        cell->setObjectName(QStringLiteral("cellSwitchItem%1").arg(i));
        auto *radio = new QRadioButton(QString::fromUtf8(kSwitchEffects[*value].caption), cell);
        radio->setObjectName(QStringLiteral("radioSwitchItem%1").arg(i));
        // The click only asks for the value; itemChosen then puts the radios back to the device's
        // current value.
        connect(radio, &QRadioButton::clicked, this, [this, i] { itemChosen(i); });
        auto *cover = new QLabel(cell);
        cover->setObjectName(QStringLiteral("coverSwitchItem%1").arg(i));
        cover->setFrameShape(QFrame::Panel);
        cover->setFrameShadow(QFrame::Sunken);
        cover->setEnabled(false);
        // Only the frame fades and Clean Fade are ever covered.
        if (i == kCleanFadeItem)
            cover->setText(QStringLiteral("Clean Fade (Not available)"));
        else if (i >= fadeFrameItem(1))
            cover->setText(fadeFrameCaption(i - fadeFrameItem(1) + 1) + QStringLiteral(" (Empty)"));
        cell->addWidget(radio);
        cell->addWidget(cover);
        grid->addWidget(cell, row, column);
        // Placeholder items keep null slots in all three arrays.
        m_cells[std::size_t(i)] = cell;
        m_items[std::size_t(i)] = radio;
        m_covers[std::size_t(i)] = cover;
    }
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnStretch(c, 1);
    layout()->addWidget(group);
}

void TTransitionPage::buildFadeControls()
{
    auto *group = new QGroupBox(QStringLiteral("Fade"), this);
    group->setObjectName(QStringLiteral("groupFade"));
    auto *grid = new QGridLayout(group);
    auto *colourCaption = new QLabel(QStringLiteral("Fade Color"), group);
    colourCaption->setObjectName(QStringLiteral("labelFadeColor"));
    m_colourBox = new QPushButton(group);
    m_colourBox->setObjectName(QStringLiteral("buttonFadeColor"));
    m_colourBox->setAccessibleName(QStringLiteral("Fade Color"));
    m_colourBox->setToolTip(QStringLiteral("Click to choose fade color"));
    m_colourBox->setFixedSize(60, 22);
    colourCaption->setBuddy(m_colourBox);
    connect(m_colourBox, &QPushButton::clicked, this, &TTransitionPage::chooseFadeColour);
    grid->addWidget(colourCaption, 0, 0);
    grid->addWidget(m_colourBox, 0, 1, Qt::AlignLeft);

    m_frameFadeRow = new QWidget(group);
    m_frameFadeRow->setObjectName(QStringLiteral("rowFrameFade"));
    auto *row = new QHBoxLayout(m_frameFadeRow);
    row->setContentsMargins(0, 0, 0, 0);
    m_frameFadeCaption = new QLabel(QStringLiteral("Frame fade timing"), m_frameFadeRow);
    m_frameFadeCaption->setObjectName(QStringLiteral("Label_LFRAMEDUR"));
    m_frameFadeBar = new QScrollBar(Qt::Horizontal, m_frameFadeRow);
    m_frameFadeBar->setObjectName(QStringLiteral("ScrollBar_LFRAMEDUR"));
    m_frameFadeBar->setAccessibleName(QStringLiteral("Frame fade timing"));
    m_frameFadeBar->setMinimumWidth(160);
    m_frameFadeEdit = new QLineEdit(m_frameFadeRow);
    m_frameFadeEdit->setObjectName(QStringLiteral("Edit_LFRAMEDUR"));
    m_frameFadeEdit->setAccessibleName(QStringLiteral("Frame fade timing value"));
    // Wide enough for text like 00.0, plus 14 pixels.
    m_frameFadeEdit->setMaximumWidth(m_frameFadeEdit->fontMetrics().horizontalAdvance(QStringLiteral("00.0")) + 14);
    m_frameFadeEdit->setAlignment(Qt::AlignRight);
    // Lets eventFilter select the whole text when the edit is clicked.
    m_frameFadeEdit->installEventFilter(this);
    m_frameFadeSeconds = new QLabel(QStringLiteral(" s"), m_frameFadeRow);
    m_frameFadeSeconds->setObjectName(QStringLiteral("labelFrameFadeSeconds"));
    m_frameFadeCaption->setBuddy(m_frameFadeEdit);
    row->addWidget(m_frameFadeCaption);
    row->addWidget(m_frameFadeBar, 1);
    row->addWidget(m_frameFadeEdit);
    row->addWidget(m_frameFadeSeconds);
    // Column 2 takes the spare width, so the colour button in column 1 stays beside its caption.
    grid->addWidget(m_frameFadeRow, 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    layout()->addWidget(group);

    // The scrollbar is a register slider; the edit shows seconds.
    m_frameFade = new TRegisterSlider(context().hub, context().prompter,
                                      RegisterSliderRow{"LFRAMEDUR", Reg::LFRAMEDUR, QStringLiteral("Frame fade timing")},
                                      this);
    // Only the scrollbar goes to the slider. The edit is filled by refreshFrameFade and read by
    // frameFadeEntered, in seconds rather than in the register's tenths.
    m_frameFade->addView(m_frameFadeBar, nullptr);
    m_frameFadeBar->setPageStep(5);
    connect(m_frameFadeEdit, &QLineEdit::returnPressed, this, &TTransitionPage::frameFadeEntered);
}

void TTransitionPage::buildMenu()
{
    QWidget *owner = context().host.ownerWindow();
    // Parented to the owner window, not to this page.
    m_menu = new QMenu(owner);
    m_menu->setObjectName(QStringLiteral("menuSwitchEffect"));
    auto *cleanCut = new QMenu(QStringLiteral("Clean Cut"), m_menu);
    cleanCut->setObjectName(QStringLiteral("menuCleanCut"));
    auto *fadeFrame = new QMenu(QStringLiteral("Fade Frame"), m_menu);
    fadeFrame->setObjectName(QStringLiteral("menuFadeFrame"));
    // Adds one checkable action for `value` and stores it at m_menuItems[value].
    auto add = [this](QMenu *menu, std::uint32_t value) {
        QAction *a = menu->addAction(QString::fromUtf8(kSwitchEffects[value].menuCaption));
        a->setObjectName(QStringLiteral("actionSwitchEffect%1").arg(value));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, value] {
            refreshSwitchEffect();  // the check marks show the device's value until it answers
            operatorActions().setTransition(value);
        });
        m_menuItems[value] = a;
    };
    // Menu order: Color Switch, the Clean Cut submenu (values 1, 6, 7), the Fade Frame submenu (2
    // to 5), then Clean Fade. All nine values get an action, so no m_menuItems slot is null.
    add(m_menu, 0);
    m_menu->addMenu(cleanCut);
    for (std::uint32_t v : {1u, 6u, 7u})
        add(cleanCut, v);
    m_menu->addMenu(fadeFrame);
    for (std::uint32_t v = 2; v <= 5; ++v)
        add(fadeFrame, v);
    add(m_menu, 8);
    // Checkable so that refreshSwitchEffect can mark the submenu holding the current value.
    for (QMenu *sub : {cleanCut, fadeFrame})
        sub->menuAction()->setCheckable(true);

    // The TAKE area's transition button opens it.
    auto *command = new QAction(QStringLiteral("Transition"), owner);
    command->setObjectName(QStringLiteral("actionSwitchEffect"));
    // Owned by the owner window; the page keeps no pointer to it.
    command->setMenu(m_menu);
}

// --- the model and the device's options ------------------------------------------------

void TTransitionPage::applyModel(int model)
{
    const app::ModelFeatures &f = app::modelFeatures(model);
    m_frames = f.frames;
    m_cleanFadeModel = f.cleanFade;
    // With no frames the timing row is hidden; fewer than four frames cover the missing fades in
    // refreshCovers.
    m_frameFadeRow->setVisible(f.frames > 0);
    refreshCovers();
}

bool TTransitionPage::cleanFadeOffered() const
{
    // Both must hold. On a Clean Fade model, OPT 0x3 offers it and OPT 0x1 does not; on any other
    // model no OPT value offers it.
    return m_cleanFadeModel && (driver().OPT() & kCleanFadeOption) != 0;
}

void TTransitionPage::VRK_610_d1OPTchange(TVRK_610_d &, int)
{
    // Only the Clean Fade cover depends on OPT, but every cover is recomputed.
    refreshCovers();
}

void TTransitionPage::VRK_610_d1LEMPTYFchange(TVRK_610_d &, int)
{
    const std::uint32_t empty = driver().LEMPTYF();
    // Bits 0 to 3 map to frames 1 to 4, so LEMPTYF 0x5 marks frames 1 and 3 empty; higher bits are
    // ignored.
    for (int k = 1; k <= kFadeFrames; ++k)
        m_frameEmpty[std::size_t(k - 1)] = (empty >> (k - 1) & 1u) != 0;  // a set bit: frame k is empty
    refreshCovers();
}

void TTransitionPage::refreshCovers()
{
    bool allCovered = true;
    for (int k = 1; k <= kFadeFrames; ++k) {
        // Covered when the model has fewer frames, or the frame is empty or too large. For
        // example, with m_frames 2 and nothing empty, frames 3 and 4 are covered.
        const bool c = k > m_frames || m_frameEmpty[std::size_t(k - 1)] || m_frameTooLarge[std::size_t(k - 1)];
        setCovered(fadeFrameItem(k), c);
        allCovered = allCovered && c;
    }
    // The label shows while at least one frame fade is offered.
    m_fadeFrameLabel->setVisible(!allCovered);
    setCovered(kCleanFadeItem, !cleanFadeOffered());
}

void TTransitionPage::setCovered(int item, bool covered)
{
    // `item` must have a cell, which is true only of items that hold a switch effect.
    m_cells[std::size_t(item)]->setCurrentIndex(covered ? 1 : 0);
    // A covered choice cannot be made from the menu either.
    if (const auto value = switchEffectAt(item))
        m_menuItems[*value]->setEnabled(!covered);
}

bool TTransitionPage::covered(int item) const
{
    // at() throws outside 0 to 15; placeholder items have no cell and count as uncovered.
    const QStackedWidget *cell = m_cells.at(std::size_t(item));
    return cell && cell->currentIndex() == 1;
}

void TTransitionPage::setFadeFrameCaption(int frame, const QString &caption)
{
    // Frames outside 1 to 4 are ignored. Only the radio's caption changes; the cover keeps its own
    // text.
    if (frame >= 1 && frame <= kFadeFrames)
        item(fadeFrameItem(frame))->setText(caption);
}

void TTransitionPage::setFadeFrameCovered(int frame, bool c)
{
    if (frame < 1 || frame > kFadeFrames)
        return;
    // This is not recorded in m_frameEmpty or m_frameTooLarge. The next refreshCovers, run on
    // LEMPTYF, OPT, model or too-large changes, recomputes this cover from those arrays and may
    // undo it.
    setCovered(fadeFrameItem(frame), c);
    bool all = true;
    for (int k = 1; k <= kFadeFrames; ++k)
        all = all && fadeFrameCovered(k);
    m_fadeFrameLabel->setVisible(!all);
}

void TTransitionPage::setFadeFrameTooLarge(int frame, bool tooLarge)
{
    if (frame < 1 || frame > kFadeFrames)
        return;
    // Stored so that every later refreshCovers keeps the frame covered.
    m_frameTooLarge[std::size_t(frame - 1)] = tooLarge;
    refreshCovers();
}

bool TTransitionPage::fadeFrameCovered(int frame) const
{
    // False for frames outside 1 to 4.
    return frame >= 1 && frame <= kFadeFrames && covered(fadeFrameItem(frame));
}

// --- switch effect --------------------------------------------------------------------------

void TTransitionPage::itemChosen(int item)
{
    const auto value = switchEffectAt(item);
    refreshSwitchEffect();  // the radio group shows the device's value until it answers
    // Placeholder items have no value and send nothing.
    if (value)
        operatorActions().setTransition(*value);
}

void TTransitionPage::refreshSwitchEffect()
{
    const std::uint32_t value = driver().EFFSW();
    // Every mark is cleared first, so at most one action, one submenu entry and one radio end up
    // checked.
    for (QAction *a : m_menuItems)
        a->setChecked(false);
    for (QAction *a : m_menu->actions())
        if (a->menu())
            a->setChecked(false);
    for (QRadioButton *r : m_items) {
        if (!r)
            continue;
        // Qt ignores setChecked(false) on a checked auto-exclusive button, so exclusivity is
        // turned off around the uncheck.
        r->setAutoExclusive(false);
        r->setChecked(false);
        r->setAutoExclusive(true);
    }
    // Values of 9 and above leave everything unchecked. For example, EFFSW 6 checks "Clean cut
    // from video", the Clean Cut submenu entry and the radio at item 5.
    if (value < m_menuItems.size()) {
        QAction *a = m_menuItems[value];
        a->setChecked(true);
        // Values 0 and 8 live directly in m_menu and mark no submenu.
        if (auto *parent = qobject_cast<QMenu *>(a->parent()); parent && parent != m_menu)
            parent->menuAction()->setChecked(true);
        item(kSwitchEffects[value].item)->setChecked(true);
    }
    const bool frameFade = isFrameFade(value);
    m_frameFadeBar->setEnabled(frameFade);
    m_frameFadeEdit->setEnabled(frameFade);
    m_frameFadeSeconds->setEnabled(frameFade);
}

// --- fade colour and frame fade time -----------------------------------------------------------

QColor TTransitionPage::fadeColour() const
{
    // Each register is clamped to 255, so BCFRED 300 shows as full red.
    return QColor(int(std::min<std::uint32_t>(driver().BCFRED(), 255)), int(std::min<std::uint32_t>(driver().BCFGREEN(), 255)),
                  int(std::min<std::uint32_t>(driver().BCFBLUE(), 255)));
}

void TTransitionPage::refreshColour()
{
    const QColor c = fadeColour();
    // name() gives the #rrggbb form used by the style sheet.
    m_colourBox->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid palette(dark); }")
                                   .arg(c.name()));
}

void TTransitionPage::VRK_610_d1BCFREDchange(TVRK_610_d &, int) { refreshColour(); }
void TTransitionPage::VRK_610_d1BCFGREENchange(TVRK_610_d &, int) { refreshColour(); }
void TTransitionPage::VRK_610_d1BCFBLUEchange(TVRK_610_d &, int) { refreshColour(); }

void TTransitionPage::chooseFadeColour()
{
    // askColour is public and may be replaced or left empty; when empty, clicking does nothing.
    if (!askColour)
        return;
    const std::optional<QColor> chosen = askColour(fadeColour());
    if (!chosen)
        return;  // cancelled: nothing is sent
    // The box keeps its old colour until the device reports the new channel values.
    operatorActions().setFadeColour(std::uint32_t(chosen->red()), std::uint32_t(chosen->green()), std::uint32_t(chosen->blue()));
}

void TTransitionPage::VRK_610_d1LFRAMEDURchange(TVRK_610_d &, int)
{
    // The slider redraws the scrollbar and refreshFrameFade redraws the edit, both from the new
    // LFRAMEDUR.
    m_frameFade->refresh();
    refreshFrameFade();
}

void TTransitionPage::refreshFrameFade()
{
    // LFRAMEDUR counts tenths of a second, so 25 is shown from 2.5.
    m_frameFadeEdit->setText(QString::fromStdString(app::formatGeneral(driver().LFRAMEDUR() / 10.0, 2)));
}

void TTransitionPage::frameFadeEntered()
{
    const SecondsEntry entry = readSecondsEntry(m_frameFadeEdit->text().toStdString());
    // Any other result carries a message that is shown as an error. Nothing is sent, and this
    // method leaves the typed text in place.
    if (entry.kind != SecondsEntry::Tenths) {
        context().prompter.tell(QString::fromStdString(entry.message), app::MessagePrompter::Kind::Error);
        return;
    }
    // A value out of range is refused: the device's answer to its own value restores the edit.
    operatorActions().setFrameFadeDuration(entry.tenths);
}

bool TTransitionPage::eventFilter(QObject *watched, QEvent *event)
{
    // A click in the edit selects its whole text (after the click placed the cursor).
    if (watched == m_frameFadeEdit && event->type() == QEvent::MouseButtonPress)
        QTimer::singleShot(0, m_frameFadeEdit, &QLineEdit::selectAll);
    // The press is passed on, so the click still places the cursor before selectAll runs.
    return QWidget::eventFilter(watched, event);
}

}  // namespace varnel::picture
