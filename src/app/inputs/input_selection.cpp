/*
 * Builds and drives the input selection region: the constructor creates the source panel, the
 * freeze and switch grid, a single-shot release timer, the register bindings and the main-timer
 * steps, while initialise() adds the sync-loss and autolock menus later. A click goes through
 * operatorActions(), and the buttons are then redrawn from driver registers, so their pressed
 * state follows the device rather than the click. render() asks sourceLook() for each source's
 * look from highlightState() and then calls applyEnabling(). applyEnabling() combines the
 * per-input PENA flags, the frame-memory availability and the lock held while a cut or fade runs.
 * Until initialise() runs, the sync-loss items are null, so every user of m_syncLossItems checks
 * each entry first.
 */
#include "app/inputs/input_selection.h"

#include "core/format/caption_text.h"
#include "widgets/controls/input_columns.h"
#include "widgets/controls/named_widgets.h"
#include "widgets/room/button_look.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace varnel::app {

namespace {

// Excludes 0 ("Black") and anything past the last frame, so the result can safely index m_sources
// with a register value.
bool isSource(std::uint32_t v)
{
    return v >= 1 && v <= std::uint32_t(kSources);
}

// applyModel swaps these captions: the "Main" forms on models with a preview output, the bare and
// "background" forms otherwise.
const QString kFreezeMain = QStringLiteral("FREEZE\nMain");
const QString kFreezeAlone = QStringLiteral("FREEZE");
const QString kSwitchMain = QStringLiteral("Switch\nMain");
const QString kSwitchBackground = QStringLiteral("Switch\nbackground");

}  // namespace

// The features start as model 0's and stay that way until applyModel runs.
TInputSelection::TInputSelection(RoomContext &context)
    : QObject(context.host.ownerWindow()), Room(context), m_features(modelFeatures(0))
{
    setObjectName(QStringLiteral("TInputSelection"));
    // Every input counts as used until a PENA report arrives; index 0 of m_used is never read.
    m_used.fill(true);
    buildSourcePanel(context.host.region(Region::InputPanel));
    buildSwitchButtons(context.host.region(Region::SwitchButtons));

    // The timer is restarted by switchPressed and by sourcePressed when a switch took the source;
    // after 5000 ms without a restart both switch buttons come up.
    m_switchTimer = new QTimer(this);
    m_switchTimer->setObjectName(QStringLiteral("timerSwitchRelease"));
    m_switchTimer->setSingleShot(true);
    m_switchTimer->setInterval(kSwitchReleaseMs);
    connect(m_switchTimer, &QTimer::timeout, this, &TInputSelection::releaseSwitches);

    // Each register change calls its member; several simply redraw through render().
    static constexpr std::array kBindings{
        bindingOf(Reg::ICHM, &TInputSelection::VRK_610_d1ICHMchange),
        bindingOf(Reg::ICHNM, &TInputSelection::render),
        bindingOf(Reg::ICHP, &TInputSelection::VRK_610_d1ICHPchange),
        bindingOf(Reg::ICHNP, &TInputSelection::render),
        bindingOf(Reg::IFRZM, &TInputSelection::refreshFreezeButtons),
        bindingOf(Reg::IFRZP, &TInputSelection::refreshFreezeButtons),
        bindingOf(Reg::OBLACKM, &TInputSelection::VRK_610_d1OBLACKMchange),
        bindingOf(Reg::TAKE, &TInputSelection::refreshSwitchEnabling),
        bindingOf(Reg::EFFON, &TInputSelection::refreshLock),
        bindingOf(Reg::EFFECT, &TInputSelection::VRK_610_d1EFFECTchange),
        bindingOf(Reg::PCHAN, &TInputSelection::VRK_610_d1PCHANchange),
        bindingOf(Reg::PENA, &TInputSelection::VRK_610_d1PENAchange),
        bindingOf(Reg::LDISPLAY, &TInputSelection::VRK_610_d1LDISPLAYchange),
        bindingOf(Reg::SYNCLOSS, &TInputSelection::refreshSyncLoss),
        bindingOf(Reg::EIPSIGP, &TInputSelection::refreshAutolock),
    };

    bind(this, kBindings, NotifyRank::Sources);
    m_frameStored.fill(true);
    onTimer(TimerStep::InputHighlight, [this](const TickPhase &) { highlightTick(); });
    onTimer(TimerStep::BlackBlink, [this](const TickPhase &) {
        // The black phase flips only while OBLACKM is 1; its change handler resets the phase so
        // each blackout starts on the plain look.
        if (driver().OBLACKM() == 1)
            m_blackPhase = !m_blackPhase;
        render();
    });
    // A pressed switch button blinks while a window effect is on air.
    onTimer(TimerStep::SwitchBlink, [this](const TickPhase &p) {
        // Only a checked switch button is asked to blink, and only while a window effect is on
        // air; otherwise blinkButton gets false.
        const bool keyedTake = windowEffectOnAir();
        for (QPushButton *b : {m_switchMain, m_switchPreview})
            blinkButton(b, keyedTake && b->isChecked(), p.blink, {false, false, QColor(Qt::darkGreen)},
                        {true, false, {}});
    });
    onTimer(TimerStep::FreezeBlink, [this](const TickPhase &p) {
        // Each freeze button blinks while its own freeze register reads 1.
        const std::pair<QPushButton *, bool> freezes[] = {{m_freezeMain, driver().IFRZM() == 1},
                                                          {m_freezePreview, driver().IFRZP() == 1}};
        for (const auto &[button, frozen] : freezes)
            blinkButton(button, frozen, p.blink, {true, false, {}}, {false, true, QColor(Qt::blue)});
    });
    // The first render shows the device's current values before any report arrives.
    render();
}

void TInputSelection::buildSourcePanel(QWidget *region)
{
    m_panel = new QGroupBox(QStringLiteral("Input selection"), region);
    m_panel->setObjectName(QStringLiteral("groupInputSelection"));
    region->layout()->addWidget(m_panel);
    auto *inputLayout = new QVBoxLayout(m_panel);
    // One column per input, shared with the rows other rooms add under the
    // buttons; column 0 is for those rows' captions.
    auto *columns = new QGridLayout;
    columns->setObjectName(QLatin1String(kInputColumnsName));
    columns->setHorizontalSpacing(4);
    columns->setVerticalSpacing(2);
    inputLayout->addLayout(columns);
    inputLayout->addStretch(1);
    m_frameRow = new QHBoxLayout;
    // The style gives a captioned push button a floor of about 80 pixels, which
    // would make the eight input columns wider than the screen allows: these
    // buttons ask only for their caption's room.
    auto fitToCaption = [](QPushButton *b, const QString &widest) {
        const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
        const int frame = 2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        // Minimum width is the caption's advance plus the button margin plus two frame widths; for
        // example a 22-pixel caption with a margin of 6 and a frame of 2 gives 32.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(widest) + margin + frame);
    };
    for (int s = 1; s <= 8; ++s) {
        // Each input: its selection button with the input's logo button below.
        auto *b = new TSourceButton(QStringLiteral("Input %1").arg(s), m_panel);
        b->setObjectName(QStringLiteral("buttonInput%1").arg(s));
        b->setGlyph(idleGlyph());
        m_sources[std::size_t(s)] = b;
        auto *logo = namedButton(QStringLiteral("OFF"), QStringLiteral("buttonLogo%1").arg(s), m_panel);
        logo->setAccessibleDescription(QStringLiteral("Logo display of input %1").arg(s));
        logo->setToolTip(QStringLiteral("Logo display of input %1").arg(s));
        fitToCaption(logo, QStringLiteral("OFF"));
        m_logos[std::size_t(s)] = logo;
        connect(logo, &QPushButton::clicked, this, [this, s] { logoPressed(s); });
        columns->addWidget(b, 0, s);
        columns->addWidget(logo, 1, s);
    }
    for (int f = 1; f <= 4; ++f) {
        auto *b = namedButton(QStringLiteral("Frame %1").arg(f), QStringLiteral("buttonFrame%1").arg(f), m_panel);
        // Sources are indexed as in the registers: 1..8 inputs, 9..12 frames, 0 "Black".
        m_sources[std::size_t(8 + f)] = b;
        m_frameRow->addWidget(b);
    }
    m_sources[0] = namedButton(QStringLiteral("Black"), QStringLiteral("buttonBlack"), m_panel);
    m_frameRow->addWidget(m_sources[0]);
    // The frame buttons and "Black" are widened by the bold/regular difference of their caption,
    // so a pressed source going bold does not overflow its button.
    for (int k : {0, 9, 10, 11, 12}) {
        QFont bold = m_sources[std::size_t(k)]->font();
        bold.setBold(true);  // a pressed source's caption is bold
        QPushButton *b = m_sources[std::size_t(k)];
        const int boldWidth = QFontMetrics(bold).horizontalAdvance(b->text()) - b->fontMetrics().horizontalAdvance(b->text());
        fitToCaption(b, b->text());
        b->setMinimumWidth(b->minimumWidth() + boldWidth);
    }
    // The frame row sits in row 2 and spans columns 1..8, under the input buttons.
    columns->addLayout(m_frameRow, 2, 1, 1, 8);
    for (int k = 1; k <= kSources; ++k) {
        // "Rename" opens the Customize window on this source.
        QPushButton *b = m_sources[std::size_t(k)];
        auto *rename = new QAction(QStringLiteral("Rename"), b);
        rename->setObjectName(QStringLiteral("actionRenameSource%1").arg(k));
        // Customize items are zero-based: source 1 asks for item 0 and frame 4 (source 12) for
        // item 11.
        connect(rename, &QAction::triggered, this, [this, k] { emit renameRequested(k - 1); });
        b->addAction(rename);
        b->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    for (int k = 0; k <= kSources; ++k) {
        QPushButton *b = m_sources[std::size_t(k)];
        // Pressed shows the device's state; a click does not keep its own toggle.
        b->setCheckable(true);
        if (k == 0)
            connect(b, &QPushButton::clicked, this, &TInputSelection::blackPressed);
        else
            connect(b, &QPushButton::clicked, this, [this, k] { sourcePressed(k); });
    }
}

void TInputSelection::buildSwitchButtons(QWidget *region)
{
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    qobject_cast<QBoxLayout *>(region->layout())->addLayout(grid);
    m_freezeMain = namedButton(kFreezeMain, QStringLiteral("buttonFreezeMain"), region);
    m_freezePreview = namedButton(QStringLiteral("FREEZE\nPreview"), QStringLiteral("buttonFreezePreview"), region);
    m_switchMain = namedButton(kSwitchMain, QStringLiteral("buttonSwitchMain"), region);
    m_switchPreview = namedButton(QStringLiteral("Switch\nPreview"), QStringLiteral("buttonSwitchPreview"), region);
    for (QPushButton *b : {m_freezeMain, m_freezePreview, m_switchMain, m_switchPreview}) {
        // As wide as the longer caption line needs, not the style's floor.
        int widest = 0;
        // Every button is also measured against "background", so "Switch\nbackground" fits when
        // applyModel renames the main switch, and all four buttons share one width.
        for (const QString &line : b->text().split(QLatin1Char('\n')) + QStringList{QStringLiteral("background")})
            widest = std::max(widest, b->fontMetrics().horizontalAdvance(line));
        b->setMinimumWidth(widest + b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                           2 * b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
    }
    grid->addWidget(m_freezeMain, 0, 0);
    grid->addWidget(m_freezePreview, 0, 1);
    grid->addWidget(m_switchMain, 1, 0);
    grid->addWidget(m_switchPreview, 1, 1);
    connect(m_freezeMain, &QPushButton::clicked, this, &TInputSelection::freezeMainPressed);
    connect(m_freezePreview, &QPushButton::clicked, this, &TInputSelection::freezePreviewPressed);
    for (QPushButton *f : {m_freezeMain, m_freezePreview})
        f->setCheckable(true);
    for (QPushButton *s : {m_switchMain, m_switchPreview}) {
        s->setCheckable(true);
        s->setEnabled(false);  // until a window effect is on air
        connect(s, &QPushButton::clicked, this, &TInputSelection::switchPressed);
    }
}

void TInputSelection::initialise()
{
    // The menus are built here and not in the constructor; until this runs, the sync-loss items
    // are null.
    buildMenus();
}

// For WindowText the caller's colour is returned unchanged; applyLook never reaches that case
// because it passes an invalid QColor itself.
QColor TInputSelection::colour(SourceLook::Colour c, const QColor &windowText)
{
    switch (c) {
    case SourceLook::Red:
        return QColor(210, 0, 0);
    case SourceLook::Green:
        return QColor(0, 150, 0);
    case SourceLook::Blue:
        return QColor(0, 0, 230);
    case SourceLook::WindowText:
        break;
    }
    return windowText;
}

QIcon TInputSelection::idleGlyph()
{
    // The glyph is built once, on the first call, and the same icon is returned after that.
    static const QIcon icon = sourceGlyph(false);
    return icon;
}

QIcon TInputSelection::selectedGlyph()
{
    static const QIcon icon = sourceGlyph(true);
    return icon;
}

void TInputSelection::applyModel(int model)
{
    m_features = modelFeatures(model);
    const ModelFeatures &f = m_features;
    // Inputs and frames the model lacks; "Black" takes the place of the first
    // frame button that is hidden.
    for (int k = 1; k <= 8; ++k) {
        m_sources[std::size_t(k)]->setVisible(k <= f.inputs);
        m_logos[std::size_t(k)]->setVisible(k <= f.inputs && f.anyLogo());
    }
    for (int fr = 1; fr <= 4; ++fr)
        m_sources[std::size_t(8 + fr)]->setVisible(fr <= f.frames);
    m_frameRow->removeWidget(m_sources[0]);
    // The frame row holds Frame 1..4 followed by "Black"; inserting at index f.frames puts "Black"
    // right after the last visible frame, e.g. with 2 frames the order becomes Frame 1, Frame 2,
    // Black, then the hidden Frames 3 and 4.
    m_frameRow->insertWidget(f.frames, m_sources[0]);
    // Single output: the main buttons act on the background, the preview ones go.
    m_freezePreview->setVisible(f.previewOutput);
    m_switchPreview->setVisible(f.previewOutput);
    m_freezeMain->setText(f.previewOutput ? kFreezeMain : kFreezeAlone);
    m_switchMain->setText(f.previewOutput ? kSwitchMain : kSwitchBackground);
    // Sync-loss items follow the buttons' visibility; they may not exist yet if the menus are not
    // built.
    for (int k = 1; k <= 8; ++k)
        if (QAction *a = m_syncLossItems[std::size_t(k)])
            a->setVisible(k <= f.inputs);
    for (int fr = 1; fr <= 4; ++fr)
        if (QAction *a = m_syncLossItems[std::size_t(8 + fr)])
            a->setVisible(fr <= f.frames);
    render();
}

// --- operator actions --------------------------------------------------------------

bool TInputSelection::windowEffectOnAir() const
{
    return operatorActions().windowEffectOnAir();
}

void TInputSelection::sourcePressed(int source)
{
    // A switch button that took the source stays down for another release time.
    if (operatorActions().pressSource(source, {m_switchMain->isChecked(), m_switchPreview->isChecked()},
                              m_features.previewOutput))
        m_switchTimer->start();
    render();
}

void TInputSelection::freezeMainPressed()
{
    // Refreshing right after the write puts back the checked states the click toggled, so the
    // buttons show the device's values.
    operatorActions().toggleFreezeMain(m_features.previewOutput);
    refreshFreezeButtons();
}

void TInputSelection::freezePreviewPressed()
{
    operatorActions().toggleFreezePreview();
    refreshFreezeButtons();
}

void TInputSelection::blackPressed()
{
    operatorActions().toggleBlack();
    render();
}

void TInputSelection::switchPressed()
{
    // Unlike the source buttons, the switch keeps the toggle from its click; the restarted timer
    // and the plain look make its blink start afresh.
    m_switchTimer->start();
    for (QPushButton *s : {m_switchMain, m_switchPreview})
        setButtonLook(s, ButtonLook::plain());
}

void TInputSelection::releaseSwitches()
{
    // Stopping matters when this is called directly while the timer is still running, so it cannot
    // fire a second time.
    m_switchTimer->stop();
    for (QPushButton *s : {m_switchMain, m_switchPreview}) {
        s->setChecked(false);
        setButtonLook(s, ButtonLook::plain());
    }
}

void TInputSelection::logoPressed(int input)
{
    // The logo is toggled from the cached LDISPLAY value: a cached 0 asks for on, anything else
    // for off. Numbers outside 1..8 are ignored.
    if (input >= 1 && input <= 8)
        operatorActions().setInputLogo(input, shell().channels.value(Reg::LDISPLAY, input) == 0);
}

// --- notification handlers -----------------------------------------------------------

void TInputSelection::VRK_610_d1ICHMchange(TVRK_610_d &, int)
{
    const std::uint32_t ichm = driver().ICHM();
    // The tooltip changes only for a real source, so a main of 0 leaves the previous one; frames
    // 9..12 change the tooltip but emit no signal.
    if (isSource(ichm))
        m_switchMain->setToolTip(m_sources[ichm]->text());
    if (ichm <= 8)
        emit mainSourceChanged(int(ichm));
    render();
}

void TInputSelection::VRK_610_d1ICHPchange(TVRK_610_d &, int)
{
    const std::uint32_t ichp = driver().ICHP();
    if (ichp <= 8)
        emit previewSourceChanged(int(ichp));
    render();
}

void TInputSelection::VRK_610_d1OBLACKMchange(TVRK_610_d &, int)
{
    m_blackPhase = false;
    render();
}

void TInputSelection::VRK_610_d1EFFECTchange(TVRK_610_d &, int)
{
    // A new effect type may put a window effect on air, or lift the lock of a
    // running cut or fade.
    refreshSwitchEnabling();
    refreshLock();
}

void TInputSelection::refreshSwitchEnabling()
{
    const bool on = windowEffectOnAir();
    for (QPushButton *s : {m_switchMain, m_switchPreview}) {
        s->setEnabled(on);
        if (!on)
            s->setChecked(false);
    }
}

void TInputSelection::refreshLock()
{
    const std::uint32_t effect = driver().EFFECT();
    // The lock needs an effect running that is neither a title nor a PiP; for example, EFFON 1
    // with EFFECT equal to kEffectTitle leaves the panel unlocked.
    m_locked = driver().EFFON() == 1 && effect != kEffectTitle && effect != kEffectPip;
    render();
}

void TInputSelection::VRK_610_d1PCHANchange(TVRK_610_d &, int)
{
    emit channelChanged(int(driver().PCHAN()));
}

void TInputSelection::VRK_610_d1PENAchange(TVRK_610_d &, int)
{
    const std::uint32_t pchan = driver().PCHAN();
    if (pchan > 8)
        return;  // frame channels carry no input controls
    const TChannelCache &cache = shell().channels;
    // PCHAN 0 refreshes all eight inputs, plus the frames' flag from channel 0; PCHAN 3 refreshes
    // only input 3.
    const int first = pchan == 0 ? 1 : int(pchan);
    const int last = pchan == 0 ? 8 : int(pchan);
    for (int k = first; k <= last; ++k)
        m_used[std::size_t(k)] = cache.value(Reg::PENA, k) != 0;
    if (pchan == 0)
        m_framesUsed = cache.value(Reg::PENA, 0) != 0;
    applyEnabling();
}

void TInputSelection::VRK_610_d1LDISPLAYchange(TVRK_610_d &, int)
{
    // Uses the same channel range as the PENA handler: 0 refreshes all inputs, 1..8 refreshes a
    // single one.
    const std::uint32_t pchan = driver().PCHAN();
    if (pchan > 8)
        return;
    const int first = pchan == 0 ? 1 : int(pchan);
    const int last = pchan == 0 ? 8 : int(pchan);
    for (int k = first; k <= last; ++k)
        refreshLogoButton(k);
}

void TInputSelection::refreshFreezeButtons()
{
    // Pressed while frozen; the main timer makes a frozen button blink.
    const std::pair<QPushButton *, bool> freezes[] = {{m_freezeMain, driver().IFRZM() == 1},
                                                      {m_freezePreview, driver().IFRZP() == 1}};
    for (const auto &[button, frozen] : freezes) {
        // A button that is not frozen gets the plain look back, which clears whatever colour the
        // blink left on it.
        button->setChecked(frozen);
        if (!frozen)
            setButtonLook(button, ButtonLook::plain());
    }
}

void TInputSelection::showFrameSource(int frame, bool available, const QString &caption)
{
    // Only frames 1..4 are accepted; m_frameStored is zero-based, while the button sits at index 8
    // + frame.
    if (frame < 1 || frame > 4)
        return;
    m_frameStored[std::size_t(frame - 1)] = available;
    m_sources[std::size_t(8 + frame)]->setText(caption);
    if (QAction *a = m_syncLossItems[std::size_t(8 + frame)])
        a->setEnabled(available);
    applyEnabling();
}

// --- display -------------------------------------------------------------------------

HighlightState TInputSelection::highlightState() const
{
    HighlightState s;
    s.ichm = driver().ICHM();
    s.ichp = driver().ICHP();
    s.ichnp = driver().ICHNP();
    s.previewOutput = m_features.previewOutput;
    s.effectRunning = driver().EFFON() == 1;
    // highlightTick flips the phase every 500 ms step, and sourceLook can use it to alternate a
    // look.
    s.phase = m_phase;
    return s;
}

void TInputSelection::highlightTick()
{
    m_phase = !m_phase;
    render();
}

void TInputSelection::applyLook(int source, const SourceLook &look)
{
    QPushButton *b = m_sources[std::size_t(source)];
    // The look is kept so shownLook can report what is on screen.
    m_looks[std::size_t(source)] = look;
    b->setChecked(look.pressed);
    // A WindowText look passes an invalid QColor so the button keeps its default text colour; the
    // other looks are turned into fixed colours.
    setButtonLook(b, {look.bold, false, look.colour == SourceLook::WindowText ? QColor() : colour(look.colour, {})});
    if (source >= 1 && source <= 8)
        static_cast<TSourceButton *>(b)->setGlyph(look.glyphSelected ? selectedGlyph() : idleGlyph());
}

void TInputSelection::render()
{
    const HighlightState s = highlightState();
    for (int k = 1; k <= kSources; ++k) {
        applyLook(k, sourceLook(k, s));
        // What the colours say, for screen readers.
        const auto source = std::uint32_t(k);
        const bool main = source == s.ichm;
        // Preview is announced only when the model has a preview output or an effect runs. A
        // request is announced only when ICHNP differs from ICHP: with ICHP 3 and ICHNP 3, input 3
        // is not "requested".
        const bool preview = source == s.ichp && (s.previewOutput || s.effectRunning);
        const bool requested = source == s.ichnp && s.ichnp != s.ichp;
        QStringList said;
        if (main)
            said << QStringLiteral("on main");
        if (preview)
            said << QStringLiteral("on preview");
        if (requested)
            said << QStringLiteral("requested for preview");
        m_sources[std::size_t(k)]->setAccessibleDescription(said.join(QStringLiteral(", ")));
    }
    // "Black": pressed while the main output is black, blinking bold red.
    SourceLook black;
    // When OBLACKM is not 1, the default-constructed look is applied to "Black".
    if (driver().OBLACKM() == 1) {
        black.pressed = true;
        black.bold = m_blackPhase;
        black.colour = m_blackPhase ? SourceLook::Red : SourceLook::WindowText;
    }
    applyLook(0, black);
    applyEnabling();
}

void TInputSelection::applyEnabling()
{
    for (int k = 1; k <= kSources; ++k) {
        // Inputs follow their PENA flag; frames need both the frames' flag and a stored picture.
        // Frame 1 (k = 9) reads m_frameStored[0].
        const bool used = k <= 8 ? m_used[std::size_t(k)] : m_framesUsed && m_frameStored[std::size_t(k - 9)];
        m_sources[std::size_t(k)]->setEnabled(used && !m_locked);
    }
    // "Black" and the logo buttons depend only on the lock.
    m_sources[0]->setEnabled(!m_locked);
    for (int k = 1; k <= 8; ++k)
        m_logos[std::size_t(k)]->setEnabled(!m_locked);
}

void TInputSelection::refreshLogoButton(int input)
{
    QPushButton *l = m_logos[std::size_t(input)];
    // A nonzero cached LDISPLAY shows "ON" in the default colour; zero shows "OFF" in red.
    const bool on = shell().channels.value(Reg::LDISPLAY, input) != 0;
    l->setText(on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    setButtonLook(l, {false, false, on ? QColor() : QColor(210, 0, 0)});
}

void TInputSelection::namesChanged()
{
    const OperatorNames &names = shell().settings.names;
    for (int k = 1; k <= kSources; ++k) {
        // Sources 1..8 take names.inputs[0..7] and sources 9..12 take names.frames[0..3]; the menu
        // items get the name through literalCaption.
        const QString &name = k <= 8 ? names.inputs[std::size_t(k - 1)] : names.frames[std::size_t(k - 9)];
        m_sources[std::size_t(k)]->setText(name);  // painted as written, no accelerator
        if (QAction *a = m_syncLossItems[std::size_t(k)])
            a->setText(literalCaption(name));
    }
}

}  // namespace varnel::app
