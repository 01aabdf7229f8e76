/*
 * Hosts the PiP framing control and keeps it in step with the device and the effect slots. The
 * constructor builds the control and binds thirteen registers to handlers, each of which sets
 * every PiP field from the device through refreshFromDevice. setPartners links the effect keys and
 * the adjustment window and must run before initialise, which moves the control into the effects
 * panel and connects its redraws; a redraw sets the control from the shown slot instead of the
 * device. Operator edits reach controlChanged, which applies the adjustment window's aspect locks
 * and stores values in the current slot through send.
 */
#include "picture/framing/form_cadrage_pip.h"

#include "picture/effects/effect_keys.h"
#include "picture/effects/effects_panel.h"
#include "picture/framing/cadrage_pip.h"
#include "picture/framing/form_manuel_cadrage.h"

#include <QFrame>
#include <QVBoxLayout>

namespace varnel::picture {

TForm_CadragePIP::TForm_CadragePIP(app::RoomContext &context)
    : QWidget(context.host.ownerWindow(), Qt::Window | Qt::FramelessWindowHint), Room(context)
{
    setObjectName(QStringLiteral("TForm_CadragePIP"));
    setWindowTitle(QString::fromLatin1(kCaption));
    // Parented to this hidden window until initialise puts it in the effects panel's layout.
    m_control = new TCadragePIP(this);
    m_control->setFixedSize(kWidth, kHeight);
    m_control->setCoeffSize(2.0);
    connect(m_control, &TCadragePIP::fieldChanged, this, &TForm_CadragePIP::controlChanged);
    // The code is clamped into the three texts, so 5 names the image and -1 gives the idle text;
    // the point is not used.
    connect(m_control, &TCadragePIP::underPointer, this, [this](int what, QPoint) {
        static const char *const texts[] = {app::AlertText::kIdle, "Window", "Image"};
        shell().alert.show(QString::fromLatin1(texts[std::clamp(what, 0, 2)]));
    });

    using F = TForm_CadragePIP;
    static constexpr std::array kBindings{
        app::bindingOf(Reg::EFFPA, &F::VRK_610_d1EFFPAchange),
        app::bindingOf(Reg::EFFPB, &F::VRK_610_d1EFFPBchange),
        app::bindingOf(Reg::EFFPC, &F::VRK_610_d1EFFPCchange),
        app::bindingOf(Reg::EFFPD, &F::VRK_610_d1EFFPDchange),
        app::bindingOf(Reg::EFFPE, &F::VRK_610_d1EFFPEchange),
        app::bindingOf(Reg::EFFPF, &F::VRK_610_d1EFFPFchange),
        app::bindingOf(Reg::EFFPG, &F::VRK_610_d1EFFPGchange),
        app::bindingOf(Reg::EFFPH, &F::VRK_610_d1EFFPHchange),
        app::bindingOf(Reg::EFFNOSCAL, &F::VRK_610_d1EFFNOSCALchange),
        app::bindingOf(Reg::PIPIMGHSIZ, &F::VRK_610_d1PIPIMGHSIZchange),
        app::bindingOf(Reg::PIPIMGVSIZ, &F::VRK_610_d1PIPIMGVSIZchange),
        app::bindingOf(Reg::OHSIZM, &F::VRK_610_d1OHSIZMchange),
        app::bindingOf(Reg::OVSIZM, &F::VRK_610_d1OVSIZMchange),
    };
    bind(this, kBindings);
}

// Either partner may be null; without the adjustment window there are no aspect locks, no opening
// on a right press and no refresh after an aspect change.
void TForm_CadragePIP::setPartners(TEffectKeys *keys, TForm_ManuelCadrage *manual)
{
    m_keys = keys;
    m_manual = manual;
    if (m_manual) {
        m_manual->setControl(m_control);
        connect(m_control, &TCadragePIP::rightPressed, m_manual, &TForm_ManuelCadrage::openByOperator);
        // A new aspect ratio changes the control's height, so its fields are set again from the
        // device registers.
        connect(m_manual, &TForm_ManuelCadrage::aspectApplied, this, &TForm_CadragePIP::refreshFromDevice);
    }
}

void TForm_CadragePIP::initialise()
{
    // The control lives in the effects panel; this window is never shown.
    if (!m_keys)
        return;
    // Without effect keys nothing is hosted and panel redraws are never connected, which is what
    // lets panelRedrawn use m_keys unchecked.
    QFrame *host = m_keys->panel().framingHost();
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_control, 0, Qt::AlignCenter);
    // The 2-pixel margins on each side add 4, so the host is at least 168 by 127.
    host->setMinimumSize(kWidth + 4, kHeight + 4);
    m_control->show();
    connect(&m_keys->panel(), &TEffectsPanel::redrawn, this, &TForm_CadragePIP::panelRedrawn);
}

// The control works in control terms: pipRegisterValue turns each register back, so an inverted
// register holding 55 shows as 200 (255 - 55), and plain registers pass unchanged.
void TForm_CadragePIP::refreshFromDevice()
{
    const TVRK_610_d &d = driver();
    m_control->setNoScale(d.EFFNOSCAL() != 0);
    m_control->setOutputSize(int(d.OHSIZM()), int(d.OVSIZM()));
    m_control->setPictureSize(int(d.PIPIMGHSIZ()), int(d.PIPIMGVSIZ()));
    for (const PipRegisterRow &row : kPipRegisterTable)
        m_control->setField(row.field, int(pipRegisterValue(row.field, int(d.ReadVar(row.reg)))));
}

// Every report, whatever the register, sets all fields again; the sender and number are not used.
void TForm_CadragePIP::VRK_610_d1EFFPAchange(TVRK_610_d &, int) { refreshFromDevice(); }
void TForm_CadragePIP::VRK_610_d1EFFPBchange(TVRK_610_d &, int) { refreshFromDevice(); }
void TForm_CadragePIP::VRK_610_d1EFFPCchange(TVRK_610_d &, int) { refreshFromDevice(); }
void TForm_CadragePIP::VRK_610_d1EFFPDchange(TVRK_610_d &, int) { refreshFromDevice(); }
void TForm_CadragePIP::VRK_610_d1EFFPEchange(TVRK_610_d &, int) { refreshFromDevice(); }
void TForm_CadragePIP::VRK_610_d1EFFPFchange(TVRK_610_d &, int) { refreshFromDevice(); }
void TForm_CadragePIP::VRK_610_d1EFFPGchange(TVRK_610_d &, int) { refreshFromDevice(); }
void TForm_CadragePIP::VRK_610_d1EFFPHchange(TVRK_610_d &, int) { refreshFromDevice(); }
void TForm_CadragePIP::VRK_610_d1EFFNOSCALchange(TVRK_610_d &, int) { refreshFromDevice(); }
void TForm_CadragePIP::VRK_610_d1PIPIMGHSIZchange(TVRK_610_d &, int) { refreshFromDevice(); }
void TForm_CadragePIP::VRK_610_d1PIPIMGVSIZchange(TVRK_610_d &, int) { refreshFromDevice(); }
void TForm_CadragePIP::VRK_610_d1OHSIZMchange(TVRK_610_d &, int) { refreshFromDevice(); }
void TForm_CadragePIP::VRK_610_d1OVSIZMchange(TVRK_610_d &, int) { refreshFromDevice(); }

// Shows the slot the panel draws rather than the device, then makes the adjustment window follow
// the same slot; it stays open only for a PiP effect and is hidden for any other type.
void TForm_CadragePIP::panelRedrawn(int slot, std::uint32_t type)
{
    const EffectSlot &s = m_keys->effectSlots().slot(slot);
    m_control->setNoScale(s.get(Reg::EFFNOSCAL) != 0);
    for (const PipRegisterRow &row : kPipRegisterTable)
        m_control->setField(row.field, int(pipRegisterValue(row.field, int(s.get(row.reg)))));
    if (!m_manual)
        return;
    m_manual->showSlot(s);
    if (type == kEffectPip)
        m_manual->showQuietly();
    else
        m_manual->hide();
}

// True only with effects on, the application-memory button active and the edited slot not the
// loaded one; needs m_keys, which controlChanged checks first.
bool TForm_CadragePIP::showEditsAtOnce() const
{
    const TEffectSlots &presets = m_keys->effectSlots();
    return driver().EFFON() == 1 && driver().EFFBTN() == TEffectSlots::kApplicationMemory &&
           presets.currentSlot() != presets.loadedSlot();
}

void TForm_CadragePIP::send(Reg reg, std::uint32_t value, bool onlyWhenChanged)
{
    TEffectSlots &presets = m_keys->effectSlots();
    if (onlyWhenChanged && value == driver().ReadVar(reg))
        presets.store(reg, value);
    else
        presets.edit(reg, value);
}

// Ignored until effect keys exist. Only size fields consult a lock, and only when the adjustment
// window is present and that lock holds a ratio.
void TForm_CadragePIP::controlChanged(PipField field, int value)
{
    if (!m_keys)
        return;
    const PipRegisterRow &row = pipRow(field);
    const bool windowSize = field == PipField::MaskHSIZ || field == PipField::MaskVSIZ;
    const bool imageSize = field == PipField::PiPHSIZ || field == PipField::PiPVSIZ;
    std::optional<double> ratio;
    if (m_manual && windowSize)
        ratio = m_manual->windowLock();
    else if (m_manual && imageSize)
        ratio = m_manual->imageLock();
    if (!ratio) {
        // Unlocked: the value is turned into register terms and stored alone; the control is set
        // at once only when no report will come back.
        send(row.reg, pipRegisterValue(field, value), row.onlyWhenChanged);
        if (showEditsAtOnce())
            m_control->setField(field, value);
        return;
    }
    const bool horizontal = field == PipField::MaskHSIZ || field == PipField::PiPHSIZ;
    // The partner is not clamped here, so a partner beyond the register range sends nothing.
    const LockedSizes sizes = lockedSizes(horizontal, value, *ratio, false, pipSizeRange(windowSize));
    if (!sizes.send) {
        m_control->setField(field, int(driver().ReadVar(row.reg)));  // back to the device's value
        return;
    }
    const PipField hField = windowSize ? PipField::MaskHSIZ : PipField::PiPHSIZ;
    const PipField vField = windowSize ? PipField::MaskVSIZ : PipField::PiPVSIZ;
    // The field the operator moved goes first, its partner second: a window width edit sends
    // MaskHSIZ, then MaskVSIZ.
    const std::pair<PipField, int> order[] = {
        horizontal ? std::pair{hField, sizes.horizontal} : std::pair{vField, sizes.vertical},
        horizontal ? std::pair{vField, sizes.vertical} : std::pair{hField, sizes.horizontal},
    };
    for (const auto &[f, v] : order) {
        send(pipRow(f).reg, std::uint32_t(v), pipRow(f).onlyWhenChanged);
        if (showEditsAtOnce())
            m_control->setField(f, v);
    }
}

}  // namespace varnel::picture
