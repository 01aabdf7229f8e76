/*
 * Runs the column of effect keys and owns the effects panel. It builds the shared effect and
 * duration menus, the key and Edit buttons and the TEffectsPanel, then keeps them in step with
 * TEffectSlots and with driver reports bound by register. Operator clicks go through keyClicked
 * and chooseType, which update the slots, captions, panel and demo. Device reports on EFFECT,
 * EFFINDEX, EFFON and the other registers press keys, redraw the panel or unlock the keys. Two
 * timer steps refresh the key icons and pick up a finished query, which then recalls the matching
 * user key.
 */
#include "picture/effects/effect_keys.h"

#include "core/model/model_catalogue.h"
#include "widgets/controls/small_combo.h"
#include "picture/effects/effect_text.h"
#include "picture/effects/effects_panel.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace varnel::picture {

namespace {

using K = TEffectKeys;

/// The values of the duration menu, in tenths ("0.5s" .. "5s").
constexpr std::array<std::uint32_t, 6> kMenuDurations{5, 10, 20, 30, 40, 50};

// Draws a 14 by 14 icon: a grey disc for Normal, an amber disc with a pale spot for Lit, and a
// light grey disc crossed in red for Unavailable.
QPixmap keyPicture(TEffectKeys::KeyIcon look)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    switch (look) {
    case TEffectKeys::KeyIcon::Normal:
        p.setBrush(QColor(120, 126, 138));
        p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
        break;
    case TEffectKeys::KeyIcon::Lit:
        p.setBrush(QColor(255, 200, 40));
        p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 210));
        p.drawEllipse(QRectF(4.5, 4, 4, 4));
        break;
    case TEffectKeys::KeyIcon::Unavailable:
        p.setBrush(QColor(200, 200, 200));
        p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
        p.setPen(QPen(QColor(200, 0, 0), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(10, 10));
        p.drawLine(QPointF(10, 4), QPointF(4, 10));
        break;
    }
    return pm;
}

}  // namespace

QIcon TEffectKeys::icon(KeyIcon look)
{
    // The icons are built once on first use. The array order must match the KeyIcon values,
    // because look is cast to an index.
    static const std::array<QIcon, 3> icons{QIcon(keyPicture(KeyIcon::Normal)), QIcon(keyPicture(KeyIcon::Lit)),
                                            QIcon(keyPicture(KeyIcon::Unavailable))};
    return icons[std::size_t(look)];
}

TEffectKeys::TEffectKeys(app::RoomContext &context)
    : QObject(context.host.ownerWindow()), Room(context), m_slots(context.control.effectSlots)
{
    setObjectName(QStringLiteral("TEffectKeys"));
    // All cached looks start as Normal, which matches the icon each key is given in buildKeys.
    m_icons.fill(KeyIcon::Normal);
    buildMenus();
    buildKeys(context.host.region(app::Region::EffectKeys));
    // The defaults are reset before the panel is built, so the panel starts from them.
    m_slots.resetDefaults();
    // The panel shares the effect menu with the Edit buttons.
    m_panel = new TEffectsPanel(context, m_slots, m_effectMenu, this);
    connect(m_panel, &TEffectsPanel::typeChosen, this,
            [this](std::uint32_t type) { chooseType(m_slots.currentSlot(), type); });
    connect(m_panel, &TEffectsPanel::animationChosen, this, [this] {
        refreshHint(m_slots.currentSlot());
        refreshDemo();
    });
    refreshDemo();

    // Each register is bound to its handler. EFFNOSCAL only redraws the panel and EFFBTN only
    // refreshes the running lock.
    static constexpr std::array kBindings{
        app::bindingOf(Reg::EFFECT, &K::VRK_610_d1EFFECTchange),
        app::bindingOf(Reg::EFFPA, &K::VRK_610_d1EFFPAchange),
        app::bindingOf(Reg::EFFPB, &K::VRK_610_d1EFFPBchange),
        app::bindingOf(Reg::EFFPC, &K::VRK_610_d1EFFPCchange),
        app::bindingOf(Reg::EFFPD, &K::VRK_610_d1EFFPDchange),
        app::bindingOf(Reg::EFFPE, &K::VRK_610_d1EFFPEchange),
        app::bindingOf(Reg::EFFPF, &K::VRK_610_d1EFFPFchange),
        app::bindingOf(Reg::EFFPG, &K::VRK_610_d1EFFPGchange),
        app::bindingOf(Reg::EFFPH, &K::VRK_610_d1EFFPHchange),
        app::bindingOf(Reg::EFFOPT, &K::VRK_610_d1EFFOPTchange),
        app::bindingOf(Reg::EFFNOSCAL, &K::redrawByIndex),
        app::bindingOf(Reg::EFFINDEX, &K::VRK_610_d1EFFINDEXchange),
        app::bindingOf(Reg::EFFBTN, &K::refreshRunningLock),
        app::bindingOf(Reg::EFFON, &K::VRK_610_d1EFFONchange),
        app::bindingOf(Reg::EFFENABLE, &K::VRK_610_d1EFFENABLEchange),
        app::bindingOf(Reg::queryall, &K::VRK_610_d1QUERYALLchange),
    };

    // The Effects rank orders these handlers against other listeners of the same reports; the
    // EFFON handler relies on that order.
    bind(this, kBindings, NotifyRank::Effects);
    // This step calls recomputeIcons without a reset, so the active key's icon switches between
    // Lit and Normal on each call.
    onTimer(app::TimerStep::EffectKeyGlyphs, [this](const app::TickPhase &) { recomputeIcons(false); });
    onTimer(app::TimerStep::QueryDoneMatch, [this](const app::TickPhase &) { takeQueryDone(); });
}

TEffectKeys::~TEffectKeys()
{
    // The slots stop writing presets into the settings once the keys are gone.
    m_slots.keepPresetsIn(nullptr);
}

void TEffectKeys::buildMenus()
{
    QWidget *owner = context().host.ownerWindow();
    // The effect list, shared by the keys' small menu buttons and the effect name box.
    m_effectMenu = new QMenu(owner);
    m_effectMenu->setObjectName(QStringLiteral("menuEffect"));
    m_effectMenu->setToolTipsVisible(true);
    // The action order matches the type numbers. applyModel indexes the actions by type, and each
    // action's data holds its type for chooseType.
    for (std::uint32_t type = 0; type < kEffectTypeCount; ++type) {
        QAction *a = m_effectMenu->addAction(QString::fromLatin1(effectCaption(type)));
        a->setObjectName(QStringLiteral("actionEffect%1").arg(QString::fromLatin1(effectCaption(type))));
        a->setData(type);
        a->setToolTip(QString::fromLatin1(kEffectItemHint));
        a->setStatusTip(QString::fromLatin1(kEffectItemHint));
    }
    m_durationMenu = new QMenu(owner);
    m_durationMenu->setObjectName(QStringLiteral("menuKeyDuration"));
    // The first entry is a disabled title that showDurationMenu fills with the key number. It is
    // not checkable, so the check loop there leaves it alone.
    QAction *title = m_durationMenu->addAction(QString());
    title->setObjectName(QStringLiteral("actionKeyDurationTitle"));
    title->setEnabled(false);
    m_durationMenu->addSeparator();
    auto *group = new QActionGroup(m_durationMenu);
    // Each checkable entry carries its tenths as data. showDurationMenu checks the entry equal to
    // the key's EFFDUR.
    for (std::uint32_t tenths : kMenuDurations) {
        QAction *a = m_durationMenu->addAction(QString::fromStdString(durationText(tenths)));
        a->setObjectName(QStringLiteral("actionKeyDuration%1").arg(tenths));
        a->setData(tenths);
        a->setCheckable(true);
        group->addAction(a);  // a choice only moves the check mark
    }
}

void TEffectKeys::buildKeys(QWidget *region)
{
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(3);
    qobject_cast<QBoxLayout *>(region->layout())->addLayout(grid);
    auto *label = new QLabel(QStringLiteral("Effect Keys:"), region);
    label->setObjectName(QStringLiteral("labelEffectKeys"));
    grid->addWidget(label, 0, 0, 1, 4);
    for (int k = 1; k <= kKeys; ++k) {
        auto *key = new QPushButton(region);
        key->setObjectName(QStringLiteral("buttonEffectKey%1").arg(k));
        key->setCheckable(true);
        key->setIcon(icon(KeyIcon::Normal));
        key->setAccessibleDescription(QStringLiteral("Effect key %1").arg(k));
        // Keys below kFirstUserKey get the device hint and the rest the user hint. User keys later
        // switch between pressed and released hints in refreshHint.
        key->setToolTip(QString::fromLatin1(k < TEffectSlots::kFirstUserKey ? kDeviceKeyHint : kUserKeyHint));
        key->setContextMenuPolicy(Qt::CustomContextMenu);
        // The filter refreshes a user key's hint when the pointer enters it.
        key->installEventFilter(this);
        connect(key, &QPushButton::clicked, this, [this, k] { keyClicked(k); });
        connect(key, &QPushButton::customContextMenuRequested, this,
                [this, k, key](const QPoint &at) { showDurationMenu(k, key->mapToGlobal(at)); });
        auto *edit = new QPushButton(QStringLiteral("Edit"), region);
        edit->setObjectName(QStringLiteral("buttonEffectEdit%1").arg(k));
        edit->setToolTip(QStringLiteral("Effect of key %1").arg(k));
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("Edit")) + 14);
        connect(edit, &QPushButton::clicked, this, [this, k] { showEffectMenu(k); });
        // Keys fill columns of six, each Edit button just right of its key. Key 8, for example,
        // goes to row 1 + 7 % 6 = 2 and column (7 / 6) * 2 = 2.
        const int row = 1 + (k - 1) % 6;
        const int column = ((k - 1) / 6) * 2;
        // As wide as the glyph and the longest effect name need, not the
        // style's floor for a captioned button: the switching column stays narrow.
        int widest = 0;
        for (std::uint32_t type = 0; type < kEffectTypeCount; ++type)
            widest = std::max(widest, key->fontMetrics().horizontalAdvance(QString::fromLatin1(effectCaption(type))));
        // The key's minimum width is the widest effect name plus the icon, 4 pixels, the button
        // margin and both frame widths.
        key->setMinimumWidth(widest + key->iconSize().width() + 4 +
                             key->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, key) +
                             2 * key->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, key));
        grid->addWidget(key, row, column);
        grid->addWidget(edit, row, column + 1);
        m_keys[std::size_t(k - 1)] = key;
        m_edits[std::size_t(k - 1)] = edit;
        // Every key starts captioned as a cut until presets or reports say otherwise.
        setCaption(k, kEffectCut);
    }
}

// --- hooks ---------------------------------------------------------------------------------

void TEffectKeys::settingsApplied()
{
    // The stored presets are loaded first, and then user keys are recaptioned from them.
    m_slots.loadPresets(shell().settings.effectKeys);
    // From now on the settings written at shutdown are what the keys hold.
    m_slots.keepPresetsIn(&shell().settings.effectKeys);
    // Only user keys take captions from presets; device keys get theirs from EFFECT reports.
    for (int k = TEffectSlots::kFirstUserKey; k <= kKeys; ++k)
        setCaption(k, m_slots.keyType(k));
    // The panel is redrawn here only when the shown slot is a user key.
    if (m_slots.currentSlot() >= TEffectSlots::kFirstUserKey)
        m_panel->redraw(m_slots.currentSlot(), m_slots.keyType(m_slots.currentSlot()));
    refreshDemo();
    // The demo strip is loaded from its path each time settings are applied.
    m_panel->setDemoStrip(TEffectsPanel::loadDemoStrip(TEffectsPanel::demoStripPath()));
}

void TEffectKeys::applyModel(int model)
{
    const app::ModelFeatures &f = app::modelFeatures(model);
    for (int k = 1; k <= kKeys; ++k) {
        // The model decides, key by key, whether the key and its Edit button are visible.
        key(k)->setVisible(app::effectSelectShown(model, k));
        edit(k)->setVisible(app::effectEditShown(model, k));
    }
    // offered is indexed by type in the order cut, fade, title, pip, and it hides the menu entries
    // the model lacks.
    const std::array<bool, kEffectTypeCount> offered{f.cut, f.fade, f.title, f.pip};
    const QList<QAction *> items = m_effectMenu->actions();
    for (int type = 0; type < kEffectTypeCount; ++type)
        items.at(type)->setVisible(offered[std::size_t(type)]);
    m_disabledMarks = f.disabledEffectMarks;
    m_panel->applyModel(model);
    // A full reset clears any Lit or Unavailable icon left over from the previous model before the
    // marks are recomputed.
    recomputeIcons(true);
}

// --- keys ------------------------------------------------------------------------------------

void TEffectKeys::pressKey(int pressed)
{
    // Exactly one key is checked. None is checked when pressed is out of range, such as 0.
    for (int k = 1; k <= kKeys; ++k)
        key(k)->setChecked(k == pressed);
}

void TEffectKeys::setCaption(int k, std::uint32_t type)
{
    key(k)->setText(QString::fromStdString(keyCaption(effectCaption(type))));
}

void TEffectKeys::refreshHint(int k)
{
    if (k < TEffectSlots::kFirstUserKey || k > kKeys)
        return;  // keys 1..6 keep theirs
    key(k)->setToolTip(QString::fromLatin1(key(k)->isChecked() ? kUserKeyPressedHint : kUserKeyReleasedHint));
}

void TEffectKeys::refreshDemo()
{
    const EffectSlot &s = m_slots.slot(m_slots.currentSlot());
    // A cut effect has no closing, so the demo plays a cut out for it whatever EFFCLOSE holds.
    const std::uint32_t closing = s.type == kEffectCut ? 0 : s.get(Reg::EFFCLOSE);
    m_panel->setDemoAnimations(s.get(Reg::EFFOPEN), closing);
}

void TEffectKeys::setIcon(int k, KeyIcon look)
{
    // Unchanged looks are skipped, so the frequent timer calls touch a button only when its look
    // changes.
    if (m_icons[std::size_t(k - 1)] == look)
        return;
    m_icons[std::size_t(k - 1)] = look;
    key(k)->setIcon(icon(look));
}

void TEffectKeys::recomputeIcons(bool reset)
{
    if (reset)
        for (int k = 1; k <= kKeys; ++k)
            setIcon(k, KeyIcon::Normal);
    const int active = m_slots.activeKey();
    for (int k = 1; k <= kKeys; ++k) {
        const std::uint32_t type = m_slots.keyType(k);
        // A type is offered when its bit is set in the EFFENABLE mask. Types of 32 or more are
        // never offered, which keeps the shift in range.
        const bool offered = type < 32 && (m_enabledTypes >> type & 1u) != 0;
        // With disabled marks on, a key whose type is not offered shows Unavailable, even if it is
        // the active key. Otherwise the active key toggles on each call and the other keys rest at
        // Normal.
        if (m_disabledMarks && !offered)
            setIcon(k, KeyIcon::Unavailable);
        else if (k == active)
            setIcon(k, keyIcon(k) == KeyIcon::Lit ? KeyIcon::Normal : KeyIcon::Lit);
        else
            setIcon(k, KeyIcon::Normal);
    }
}

void TEffectKeys::keyClicked(int k)
{
    if (k < 1 || k > kKeys)
        return;
    // An Unavailable key cannot be selected. Pressing the previously selected key again undoes the
    // toggle the click caused.
    if (keyIcon(k) == KeyIcon::Unavailable) {
        pressKey(m_selectedKey);
        return;
    }
    // Marking the selection as the operator's stops a later EFFECT report on the application
    // memory from pressing the first user key by itself.
    m_operatorSelected = true;
    m_selectedKey = k;
    pressKey(k);
    operatorActions().selectEffectKey(k);
    const std::uint32_t type = m_slots.keyType(k);
    m_panel->showType(type);
    m_panel->redraw(k, type);
    // Only the clicked device key keeps its Edit button enabled. User keys' Edit buttons are left
    // as they are.
    for (int d = 1; d < TEffectSlots::kFirstUserKey; ++d)
        edit(d)->setEnabled(d == k);
    operatorActions().recallUserKey(k);
    refreshRunningLock();
}

void TEffectKeys::chooseType(int k, std::uint32_t type)
{
    // Keys outside 1..kKeys and unknown types are ignored.
    if (k < 1 || k > kKeys || type >= std::uint32_t(kEffectTypeCount))
        return;
    m_slots.setKeyType(k, type);
    // The panel is redrawn from EFFINDEX and the new type is sent only when the slots say the
    // change concerns the device.
    if (m_slots.typeChangeConcernsDevice(k)) {
        redrawByIndex();
        m_slots.sendTypeChange(k);
    }
    setCaption(k, type);
    // For the shown slot, running keyClicked again redraws the panel with the new type.
    if (k == m_slots.currentSlot()) {
        keyClicked(k);
        refreshHint(k);
        refreshDemo();
    }
    recomputeIcons(true);
}

void TEffectKeys::showEffectMenu(int k)
{
    QPushButton *button = edit(k);
    // The menu opens just below the Edit button, and the chosen action's data is the type.
    TSharedMenu::of(m_effectMenu)->popup(button, button->mapToGlobal(QPoint(0, button->height())), [this, k](QAction *a) {
        chooseType(k, a->data().toUInt());
    });
}

void TEffectKeys::showDurationMenu(int k, const QPoint &globalPos)
{
    const QList<QAction *> items = m_durationMenu->actions();
    items.first()->setText(QStringLiteral("Key n°%1").arg(k));
    const std::uint32_t duration = m_slots.slot(k).get(Reg::EFFDUR);
    // Types without a duration leave every entry unchecked. Otherwise the entry equal to the key's
    // EFFDUR is checked, and none is checked when EFFDUR matches no entry.
    const bool withDuration = hasDuration(m_slots.keyType(k));
    for (QAction *a : items)
        if (a->isCheckable())
            a->setChecked(withDuration && a->data().toUInt() == duration);
    m_durationMenu->popup(globalPos);
}

bool TEffectKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter)
        for (int k = TEffectSlots::kFirstUserKey; k <= kKeys; ++k)
            if (watched == key(k))
                refreshHint(k);
    return QObject::eventFilter(watched, event);
}

// --- panel ------------------------------------------------------------------------------------

void TEffectKeys::redrawByIndex()
{
    // EFFINDEX picks what to show. The application memory means the current slot with its own
    // type, a lower value names a device memory shown with the reported EFFECT type, and a higher
    // value changes nothing.
    const std::uint32_t memory = driver().EFFINDEX();
    if (memory == TEffectSlots::kApplicationMemory)
        m_panel->redraw(m_slots.currentSlot(), m_slots.keyType(m_slots.currentSlot()));
    else if (memory < TEffectSlots::kApplicationMemory)
        m_panel->redraw(int(memory), driver().EFFECT());
}

void TEffectKeys::refreshRunningLock()
{
    // The panel locks only while an effect runs (EFFON is 1) and the shown slot is the loaded one.
    m_panel->setRunningLock(driver().EFFON() == 1 && m_slots.currentSlot() == m_slots.loadedSlot());
}

// --- notification handlers -------------------------------------------------------------------

void TEffectKeys::VRK_610_d1EFFECTchange(TVRK_610_d &, int)
{
    // The slots took the type before (the active device key's type included).
    const std::uint32_t type = driver().EFFECT();
    // Unless the first user key was pressed by an earlier report, the device keys are released and
    // their Edit buttons disabled before the memory decides what to press.
    if (!m_key7PressedByReport)
        for (int k = 1; k < TEffectSlots::kFirstUserKey; ++k) {
            key(k)->setChecked(false);
            edit(k)->setEnabled(false);
        }
    const std::uint32_t memory = driver().EFFINDEX();
    // Memory 0 recaptions every device key with the type. A device memory presses and recaptions
    // that key alone. The application memory presses the first user key once, and only if the
    // operator has not selected a key.
    if (memory == 0) {
        for (int k = 1; k < TEffectSlots::kFirstUserKey; ++k)
            setCaption(k, type);
    } else if (memory < TEffectSlots::kApplicationMemory) {
        const int k = int(memory);
        pressKey(k);
        m_selectedKey = k;
        for (int d = 1; d < TEffectSlots::kFirstUserKey; ++d)
            edit(d)->setEnabled(d == k);
        setCaption(k, type);
    } else if (!m_operatorSelected && !m_key7PressedByReport) {
        pressKey(TEffectSlots::kFirstUserKey);
        m_key7PressedByReport = true;
    }
    // pipLeft is emitted on every EFFECT report whose type is not picture-in-picture.
    if (type != kEffectPip)
        emit pipLeft();
    recomputeIcons(false);
}

void TEffectKeys::maskOrPipReported(Reg reg)
{
    // The panel slider for the register moves to the value the driver reports.
    m_panel->moveSlider(reg, driver().ReadVar(reg));
}

void TEffectKeys::VRK_610_d1EFFPAchange(TVRK_610_d &, int) { maskOrPipReported(Reg::EFFPA); }
void TEffectKeys::VRK_610_d1EFFPBchange(TVRK_610_d &, int) { maskOrPipReported(Reg::EFFPB); }
void TEffectKeys::VRK_610_d1EFFPCchange(TVRK_610_d &, int) { maskOrPipReported(Reg::EFFPC); }
void TEffectKeys::VRK_610_d1EFFPDchange(TVRK_610_d &, int) { maskOrPipReported(Reg::EFFPD); }
void TEffectKeys::VRK_610_d1EFFPEchange(TVRK_610_d &, int) { maskOrPipReported(Reg::EFFPE); }
void TEffectKeys::VRK_610_d1EFFPFchange(TVRK_610_d &, int) { maskOrPipReported(Reg::EFFPF); }
void TEffectKeys::VRK_610_d1EFFPGchange(TVRK_610_d &, int) { maskOrPipReported(Reg::EFFPG); }
void TEffectKeys::VRK_610_d1EFFPHchange(TVRK_610_d &, int) { maskOrPipReported(Reg::EFFPH); }

void TEffectKeys::VRK_610_d1EFFOPTchange(TVRK_610_d &, int)
{
    m_panel->showBorderOption(driver().EFFOPT());
}

void TEffectKeys::VRK_610_d1EFFINDEXchange(TVRK_610_d &, int)
{
    // Icons are reset first. For the application memory, the current slot's own type is shown
    // again before the panel is redrawn.
    recomputeIcons(true);
    if (driver().EFFINDEX() >= TEffectSlots::kApplicationMemory) {
        m_panel->showType(m_slots.keyType(m_slots.currentSlot()));
        redrawByIndex();
    }
    refreshRunningLock();
}

void TEffectKeys::VRK_610_d1EFFONchange(TVRK_610_d &, int)
{
    // The T-bar and the source panel heard this report before (their ranks).
    refreshRunningLock();
    // Nothing more happens while an effect runs. Once it stops, every key and both animation
    // groups take input again.
    if (driver().EFFON() == 1)
        return;
    for (QPushButton *k : m_keys)
        k->setEnabled(true);
    m_panel->enableAnimations();
    const int loaded = m_slots.loadedSlot();
    if (loaded >= TEffectSlots::kFirstUserKey && driver().EFFBTN() == TEffectSlots::kApplicationMemory)
        keyClicked(loaded);  // memory 7 gets the loaded key's preset again
    recomputeIcons(false);
}

void TEffectKeys::VRK_610_d1EFFENABLEchange(TVRK_610_d &, int)
{
    // The icons go back to Normal before the new mask is stored. The mask takes effect on the next
    // recomputeIcons call, such as the timer step.
    for (int k = 1; k <= kKeys; ++k)
        setIcon(k, KeyIcon::Normal);
    m_enabledTypes = driver().EFFENABLE();
}

void TEffectKeys::VRK_610_d1QUERYALLchange(TVRK_610_d &, int)
{
    // The shell sets the query-done flag; the memory of key 7 is asked again here.
    if (driver().queryall() == 0 && driver().EFFBTN() == TEffectSlots::kApplicationMemory)
        m_slots.requery();
}

void TEffectKeys::takeQueryDone()
{
    // The flag is cleared by the first timer step that sees it. When a user key matches, that key
    // becomes the loaded slot and is selected as if clicked.
    if (!shell().queryDone)
        return;
    shell().queryDone = false;
    if (const auto k = m_slots.matchingUserKey()) {
        m_slots.setLoadedSlot(*k);
        keyClicked(*k);
    }
}

}  // namespace varnel::picture
