/*
 * Builds and runs the PiP adjustment window: eight spin boxes laid out in register-table order,
 * two aspect-lock buttons, the drawing's aspect-ratio choice and the 1:1 button. Register reports
 * and slot views both reach the spin boxes through setSpinQuietly, whose m_quiet counter makes
 * spinChanged drop the valueChanged signals they raise. Operator edits in spinChanged go into the
 * current effect slot, as a locked pair through sendLocked when the matching lock holds a ratio.
 * The window places itself once, the first time either opening path shows it.
 */
#include "picture/framing/form_manuel_cadrage.h"

#include "picture/effects/effect_keys.h"
#include "picture/effects/effects_panel.h"
#include "picture/framing/cadrage_pip.h"
#include "widgets/controls/input_columns.h"
#include "widgets/room/window_placement.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

namespace varnel::picture {

namespace {

// Linear search of the register table; nullopt for a register outside it, which is how spin
// returns null for such registers.
std::optional<std::size_t> fieldIndex(Reg reg)
{
    for (std::size_t i = 0; i < kPipRegisterTable.size(); ++i)
        if (kPipRegisterTable[i].reg == reg)
            return i;
    return std::nullopt;
}

// The register's table name in Latin-1, used to build object names such as "SpinEdit_" followed by
// it.
QString regText(Reg reg)
{
    const std::string_view name = registerInfo(reg).name;
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Drawn at run time into a transparent 16 by 16 pixmap.
QIcon lockIcon(bool locked)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 2));
    // The shackle: closed over the body when locked, swung open otherwise.
    p.drawArc(QRectF(locked ? 4 : 8, 1, 8, 10), 0, 180 * 16);
    p.drawLine(QPointF(locked ? 4 : 8, 6), QPointF(locked ? 4 : 8, 8));
    // The body is gold when locked and grey when open.
    p.fillRect(QRectF(2, 8, 12, 7), locked ? QColor(200, 150, 20) : QColor(150, 150, 150));
    return QIcon(pm);
}

}  // namespace

TForm_ManuelCadrage::TForm_ManuelCadrage(app::RoomContext &context)
    : QWidget(context.host.ownerWindow(), Qt::Tool | Qt::WindowStaysOnTopHint), Room(context)
{
    setObjectName(QStringLiteral("TForm_ManuelCadrage"));
    setWindowTitle(QString::fromLatin1(kCaption));
    // Widgets are built before the report handlers are bound, since those handlers set spin boxes.
    build();

    using M = TForm_ManuelCadrage;
    static constexpr std::array kBindings{
        app::bindingOf(Reg::EFFPA, &M::VRK_610_d1EFFPAchange),
        app::bindingOf(Reg::EFFPB, &M::VRK_610_d1EFFPBchange),
        app::bindingOf(Reg::EFFPC, &M::VRK_610_d1EFFPCchange),
        app::bindingOf(Reg::EFFPD, &M::VRK_610_d1EFFPDchange),
        app::bindingOf(Reg::EFFPE, &M::VRK_610_d1EFFPEchange),
        app::bindingOf(Reg::EFFPF, &M::VRK_610_d1EFFPFchange),
        app::bindingOf(Reg::EFFPG, &M::VRK_610_d1EFFPGchange),
        app::bindingOf(Reg::EFFPH, &M::VRK_610_d1EFFPHchange),
    };
    bind(this, kBindings);
}

// Two groups side by side: group 0 is the PiP window from table rows 0 to 3, group 1 the image
// from rows 4 to 7. Each group takes two grid columns, so the image's horizontal size (k = 2) is
// table index 6 at grid row 3, columns 2 and 3.
void TForm_ManuelCadrage::build()
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 6, 6, 6);
    const char *captions[] = {"Horizontal position", "Vertical position", "Horizontal size", "Vertical size"};
    for (int group = 0; group < 2; ++group) {
        const bool window = group == 0;
        auto *heading = new QPushButton(window ? QStringLiteral("PiP Window") : QStringLiteral("Image"), this);
        heading->setObjectName(window ? QStringLiteral("Label_PipWindow") : QStringLiteral("Label_Image"));
        heading->setFlat(true);
        heading->setToolTip(window ? QStringLiteral("Edit the PiP window in the drawing")
                                   : QStringLiteral("Edit the image in the drawing"));
        // Chooses which rectangle the drawing edits; does nothing before setControl.
        connect(heading, &QPushButton::clicked, this, [this, window] {
            if (m_control)
                m_control->setEdited(window ? PipTarget::Window : PipTarget::Image);
        });
        const int column = group * 2;
        grid->addWidget(heading, 0, column, 1, 2);
        for (int k = 0; k < 4; ++k) {
            const std::size_t index = std::size_t(group * 4 + k);
            const Reg reg = kPipRegisterTable[index].reg;
            auto *label = new QLabel(QString::fromLatin1(captions[k]), this);
            label->setObjectName(QStringLiteral("Label_%1").arg(regText(reg)));
            auto *spin = new QSpinBox(this);
            spin->setObjectName(QStringLiteral("SpinEdit_%1").arg(regText(reg)));
            spin->setAccessibleName(label->text() + (window ? QStringLiteral(" of the PiP window")
                                                            : QStringLiteral(" of the image")));
            // Window sizes keep a floor of 30, the same smallest mask size a drag in the drawing
            // allows.
            const bool maskSize = reg == Reg::EFFPC || reg == Reg::EFFPD;
            spin->setRange(maskSize ? 30 : 0, 255);
            // Set before valueChanged is connected, so building edits no slot.
            spin->setValue(maskSize ? 30 : 0);
            label->setBuddy(spin);
            grid->addWidget(label, 1 + k, column);
            grid->addWidget(spin, 1 + k, column + 1);
            m_spins[index] = spin;
            // Kept so the 1:1 mode can hide the image size labels along with their spin boxes.
            if (!window && k >= 2)
                m_imageSizeLabels[std::size_t(k - 2)] = label;
            connect(spin, &QSpinBox::valueChanged, this, [this, reg](int v) { spinChanged(reg, v); });
        }
    }
    m_windowLockButton = new QPushButton(lockIcon(false), QString(), this);
    m_windowLockButton->setObjectName(QStringLiteral("SpeedButton_LockWindow"));
    m_imageLockButton = new QPushButton(lockIcon(false), QString(), this);
    m_imageLockButton->setObjectName(QStringLiteral("SpeedButton_LockImage"));
    for (bool window : {true, false}) {
        QPushButton *b = lockButton(window);
        b->setCheckable(true);
        b->setAccessibleName(window ? QStringLiteral("Keep the PiP window's aspect ratio")
                                    : QStringLiteral("Keep the image's aspect ratio"));
        b->setToolTip(b->accessibleName());
        // lockClicked then sets the checked state itself from whether a ratio could be taken.
        connect(b, &QPushButton::clicked, this, [this, window](bool on) { lockClicked(window, on); });
    }
    grid->addWidget(m_windowLockButton, 5, 1, Qt::AlignRight);
    grid->addWidget(m_imageLockButton, 5, 3, Qt::AlignRight);

    auto *aspectLabel = new QLabel(QStringLiteral("Aspect ratio"), this);
    aspectLabel->setObjectName(QStringLiteral("Label_AspectRatio"));
    m_aspect = new QComboBox(this);
    m_aspect->setObjectName(QStringLiteral("ComboBox_AspectRatio"));
    m_aspect->addItems({QStringLiteral("4/3"), QStringLiteral("16/9")});
    m_aspect->setCurrentIndex(0);  // the drawing starts at 4/3
    aspectLabel->setBuddy(m_aspect);
    connect(m_aspect, &QComboBox::activated, this, &TForm_ManuelCadrage::aspectChosen);
    grid->addWidget(aspectLabel, 6, 0);
    grid->addWidget(m_aspect, 6, 1);

    m_oneToOne = new QPushButton(QStringLiteral("1:1"), this);
    m_oneToOne->setObjectName(QStringLiteral("SpeedButton_OneToOne"));
    m_oneToOne->setCheckable(true);
    m_oneToOne->setToolTip(QStringLiteral("Image at its own pixel size"));
    connect(m_oneToOne, &QPushButton::clicked, this, &TForm_ManuelCadrage::oneToOneClicked);
    grid->addWidget(m_oneToOne, 6, 2);

    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("Button_Ok"));
    // Ok only hides: edits were already stored in the slot as they were made.
    connect(ok, &QPushButton::clicked, this, &QWidget::hide);
    grid->addWidget(ok, 6, 3);
}

QSpinBox *TForm_ManuelCadrage::spin(Reg reg) const
{
    const auto i = fieldIndex(reg);
    return i ? m_spins[*i] : nullptr;
}

// m_placed is set before positioning, so later showings leave the window where the operator moved
// it.
void TForm_ManuelCadrage::placeFirstTime()
{
    if (m_placed)
        return;
    m_placed = true;
    // Beside the main window; with no room there, over the empty part of the
    // input panel under its rows rather than over the frame row, the logo
    // selectors or the effect being framed.
    QWidget *owner = context().host.ownerWindow();
    // The main window may be about to grow for the controls just shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QRect spare;
    // With no input columns found the spare rectangle stays empty.
    if (QGridLayout *rows = app::inputColumns(context().host.region(app::Region::InputPanel))) {
        QWidget *panel = rows->parentWidget();
        // From 8 pixels below the rows to the panel's bottom-right corner; invalid when the rows
        // reach the bottom, otherwise mapped from panel to owner coordinates.
        const QRect below(QPoint(rows->geometry().left(), rows->geometry().bottom() + 8), panel->rect().bottomRight());
        if (below.isValid())
            spare = QRect(panel->mapTo(owner, below.topLeft()), below.size());
    }
    app::placeBesideOwner(this, owner, spare);
}

void TForm_ManuelCadrage::openByOperator()
{
    placeFirstTime();
    // Cleared because showQuietly may have left it set, which would keep this window from taking
    // focus.
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    show();
    raise();
    activateWindow();
}

void TForm_ManuelCadrage::showQuietly()
{
    placeFirstTime();
    // Already open: not shown again, and focus is left where it is.
    if (isVisible())
        return;
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
}

void TForm_ManuelCadrage::setSpinQuietly(Reg reg, int value)
{
    if (QSpinBox *s = spin(reg)) {
        // A counter rather than a flag, so nested quiet settings stay quiet until the outermost
        // one ends.
        ++m_quiet;
        s->setValue(value);
        --m_quiet;
    }
}

// Slot values are raw register terms, shown without the inversion the framing control applies.
void TForm_ManuelCadrage::showSlot(const EffectSlot &slot)
{
    for (const PipRegisterRow &row : kPipRegisterTable)
        setSpinQuietly(row.reg, int(slot.get(row.reg)));
    showNoScale(slot.get(Reg::EFFNOSCAL) != 0);
}

// In 1:1 mode the image has no size to edit, so its two size spin boxes, their labels and its lock
// are hidden.
void TForm_ManuelCadrage::showNoScale(bool on)
{
    m_oneToOne->setChecked(on);
    for (Reg reg : {Reg::EFFPG, Reg::EFFPH})
        spin(reg)->setVisible(!on);
    for (QLabel *l : m_imageSizeLabels)
        l->setVisible(!on);
    m_imageLockButton->setVisible(!on);
}

void TForm_ManuelCadrage::reported(Reg reg)
{
    // Reads the current register value from the driver rather than using the report's arguments.
    setSpinQuietly(reg, int(driver().ReadVar(reg)));
}

void TForm_ManuelCadrage::VRK_610_d1EFFPAchange(TVRK_610_d &, int) { reported(Reg::EFFPA); }
void TForm_ManuelCadrage::VRK_610_d1EFFPBchange(TVRK_610_d &, int) { reported(Reg::EFFPB); }
void TForm_ManuelCadrage::VRK_610_d1EFFPCchange(TVRK_610_d &, int) { reported(Reg::EFFPC); }
void TForm_ManuelCadrage::VRK_610_d1EFFPDchange(TVRK_610_d &, int) { reported(Reg::EFFPD); }
void TForm_ManuelCadrage::VRK_610_d1EFFPEchange(TVRK_610_d &, int) { reported(Reg::EFFPE); }
void TForm_ManuelCadrage::VRK_610_d1EFFPFchange(TVRK_610_d &, int) { reported(Reg::EFFPF); }
void TForm_ManuelCadrage::VRK_610_d1EFFPGchange(TVRK_610_d &, int) { reported(Reg::EFFPG); }
void TForm_ManuelCadrage::VRK_610_d1EFFPHchange(TVRK_610_d &, int) { reported(Reg::EFFPH); }

// Dropped while setting quietly, without effect keys, or while the effects panel is redrawing.
void TForm_ManuelCadrage::spinChanged(Reg reg, int value)
{
    if (m_quiet || !m_keys || m_keys->panel().redrawing())
        return;
    const bool windowSize = reg == Reg::EFFPC || reg == Reg::EFFPD;
    const bool imageSize = reg == Reg::EFFPG || reg == Reg::EFFPH;
    // A window lock clamps an out-of-range partner into the range; an image lock sends nothing
    // then.
    if (windowSize && m_windowRatio) {
        sendLocked(reg == Reg::EFFPC, reg, value, *m_windowRatio, true);
        return;
    }
    if (imageSize && m_imageRatio) {
        sendLocked(reg == Reg::EFFPG, reg, value, *m_imageRatio, false);
        return;
    }
    // Unlocked: stored only when it differs from the device's value.
    if (std::uint32_t(value) != driver().ReadVar(reg))
        m_keys->effectSlots().edit(reg, std::uint32_t(value));
}

// With the window locked at 4/3, EFFPC set to 120 gives a partner of 90, so EFFPC 120 and then
// EFFPD 90 are edited into the slot.
void TForm_ManuelCadrage::sendLocked(bool horizontal, Reg changed, int value, double ratio, bool clampPartner)
{
    const bool window = changed == Reg::EFFPC || changed == Reg::EFFPD;
    const LockedSizes sizes = lockedSizes(horizontal, value, ratio, clampPartner, pipSizeRange(window));
    if (!sizes.send) {
        // Nothing sent: the spin box quietly returns to the device's value.
        setSpinQuietly(changed, int(driver().ReadVar(changed)));
        return;
    }
    const Reg h = window ? Reg::EFFPC : Reg::EFFPG;
    const Reg v = window ? Reg::EFFPD : Reg::EFFPH;
    TEffectSlots &presets = m_keys->effectSlots();
    if (sizes.horizontalFirst) {
        presets.edit(h, std::uint32_t(sizes.horizontal));
        presets.edit(v, std::uint32_t(sizes.vertical));
    } else {
        presets.edit(v, std::uint32_t(sizes.vertical));
        presets.edit(h, std::uint32_t(sizes.horizontal));
    }
}

void TForm_ManuelCadrage::lockClicked(bool window, bool on)
{
    // Any earlier ratio is dropped first, so a failed relock leaves the lock off.
    std::optional<double> &ratio = window ? m_windowRatio : m_imageRatio;
    ratio.reset();
    if (on) {
        const TVRK_610_d &d = driver();
        // Sizes come from the device, a 0 falling back to the other group's size: for the window
        // with EFFPC 0, EFFPG 160 and EFFPD 120 the ratio is 160 / 120, about 1.33.
        ratio = window ? pipLockRatio(d.EFFPC(), d.EFFPG(), d.EFFPD(), d.EFFPH())
                       : pipLockRatio(d.EFFPG(), d.EFFPC(), d.EFFPH(), d.EFFPD());
    }
    // Sizes of 0 (nothing reported yet) give no ratio: the lock stays off.
    lockButton(window)->setChecked(ratio.has_value());
    // The icon follows the lock actually held, not the button press.
    lockButton(window)->setIcon(lockIcon(ratio.has_value()));
}

void TForm_ManuelCadrage::aspectChosen(int index)
{
    if (!m_control || index < 0)
        return;
    const double ratio = index == 0 ? 4.0 / 3.0 : 16.0 / 9.0;
    // The width stays and the height follows: 164 wide gives 123 at 4/3 and 92 at 16/9 (164 / 1.78
    // = 92.25).
    m_control->setFixedHeight(int(roundNearest(m_control->width() / ratio)));
    // The same 4 pixels of margin the host's minimum size allows.
    if (m_control->parentWidget())
        m_control->parentWidget()->setMinimumHeight(m_control->height() + 4);
    emit aspectApplied();
}

void TForm_ManuelCadrage::oneToOneClicked(bool on)
{
    if (!m_keys)
        return;
    // Stores the 1:1 state in the slot whether or not the device already holds it.
    m_keys->effectSlots().edit(Reg::EFFNOSCAL, on ? 1u : 0u);
}

}  // namespace varnel::picture
