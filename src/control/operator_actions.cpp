/*
 * Turns operator requests into driver register writes. Where the result depends on the device, a
 * method reads the driver's last reported values, and it checks its own argument ranges before
 * writing anything. Source presses branch on whether a title or PiP effect is on air. T-bar moves
 * go through tbarSend, so a position the device already holds is not sent again. Effect keys are
 * handed to the shared TEffectSlots, selection before recall. Some writes keep a fixed order, such
 * as PCHAN before the logo register it addresses.
 */
#include "control/operator_actions.h"

namespace varnel::control {

// Example: position 55 read downwards gives 255 - 55 = 200, and nothing is sent if TBARPO already
// reports 200; a position outside 0..255 never sends.
std::optional<std::uint32_t> tbarSend(int position, bool downwards, std::uint32_t deviceTbarpo)
{
    if (position < 0 || position > int(kTbarTop))
        return std::nullopt;
    const auto p = std::uint32_t(downwards ? int(kTbarTop) - position : position);
    if (p == deviceTbarpo)
        return std::nullopt;
    return p;
}

// --- sources, black, freeze ---------------------------------------------------------------

bool OperatorActions::windowEffectOnAir() const
{
    const std::uint32_t effect = m_driver.EFFECT();
    // Both conditions count: a title or PiP type chosen while TAKE is 0 still sends every source
    // press to preview only.
    return (effect == kEffectTitle || effect == kEffectPip) && m_driver.TAKE() == 1;
}

void OperatorActions::selectForPreview(int source)
{
    if (source >= 1 && source <= kSourceCount)
        m_driver.setICHNP(std::uint32_t(source));
}

void OperatorActions::selectForMain(int source)
{
    if (source >= 1 && source <= kSourceCount)
        m_driver.setICHNM(std::uint32_t(source));
}

bool OperatorActions::pressSource(int source, SwitchButtons down, bool previewOutput)
{
    if (source < 1 || source > kSourceCount)
        return false;
    // With no window effect on air, no switch button counts, so the result is false even when one
    // is held.
    if (!windowEffectOnAir()) {
        selectForPreview(source);
        return false;
    }
    if (down.main)
        selectForMain(source);
    if (down.preview)
        selectForPreview(source);
    // Example: on a model without a preview output, with both switch buttons up, the source still
    // reaches preview; with switch main down, preview is left alone even under autotake.
    if ((!previewOutput || m_driver.TAKEAUTO() == 1) && !down.main)
        selectForPreview(source);
    return down.main || down.preview;
}

void OperatorActions::toggleBlack()
{
    m_driver.setOBLACKM(m_driver.OBLACKM() ? 0 : 1);
}

void OperatorActions::toggleFreezeMain(bool previewOutput)
{
    // The new value is computed once, so preview gets the same value as main rather than its own
    // toggle, and the two freezes end up in step even if they differed.
    const std::uint32_t v = m_driver.IFRZM() ? 0 : 1;
    m_driver.setIFRZM(v);
    if (!previewOutput)
        m_driver.setIFRZP(v);
}

void OperatorActions::toggleFreezePreview()
{
    m_driver.setIFRZP(m_driver.IFRZP() ? 0 : 1);
}

// --- TAKE and the T-bar --------------------------------------------------------------------

void OperatorActions::take()
{
    // With TAKE reported 0 this sends 1, and with 1 it sends 0.
    m_driver.setTAKE(1 - m_driver.TAKE());
}

void OperatorActions::moveTbar(int position, bool downwards)
{
    if (const auto p = tbarSend(position, downwards, m_driver.TBARPO()))
        m_driver.setTBARPO(*p);
}

void OperatorActions::tbarEffectEnded()
{
    // Only a bar at 255 is reset; a bar stopped anywhere else keeps its position.
    if (m_driver.TBARPO() == kTbarTop)
        m_driver.setTBARPO(0);
}

void OperatorActions::setAutotake(bool on)
{
    m_driver.setTAKEAUTO(on ? 1 : 0);
}

// --- transition ------------------------------------------------------------------------------

void OperatorActions::setTransition(std::uint32_t switchEffect)
{
    m_driver.setEFFSW(switchEffect);
}

bool OperatorActions::setFrameFadeDuration(int tenths)
{
    // Example: 4 or 51 tenths is refused; if the device reported 20 earlier, 20 is written back so
    // its answer puts a surface's entry back to 20.
    if (tenths < kFrameFadeMin || tenths > kFrameFadeMax) {
        // Before the device's first report there is no value of its own to send.
        if (m_driver.Reported(Reg::LFRAMEDUR))
            m_driver.setLFRAMEDUR(m_driver.LFRAMEDUR());
        return false;
    }
    m_driver.setLFRAMEDUR(std::uint32_t(tenths));
    return true;
}

void OperatorActions::setFadeColour(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    m_driver.setBCFBLUE(blue);
    m_driver.setBCFGREEN(green);
    m_driver.setBCFRED(red);
}

// --- effect keys ------------------------------------------------------------------------------

void OperatorActions::selectEffectKey(int key)
{
    m_slots.select(key);
}

bool OperatorActions::recallUserKey(int key)
{
    return m_slots.loadUserKeyIfIdle(key);
}

void OperatorActions::pressEffectKey(int key)
{
    // Selection comes first, so EFFINDEX names the key's memory before any load; the recall result
    // is dropped because keys 1..6, or a running effect, simply stop after selection.
    selectEffectKey(key);
    recallUserKey(key);
}

// --- logo layers and the input menus ----------------------------------------------------------

void OperatorActions::setInputLogo(int input, bool on)
{
    // Input 0 is refused here although setLayerLogo accepts it.
    if (input < 1 || input > 8)
        return;
    // PCHAN picks the input that the following LDISPLAY write applies to, so it must go first.
    m_driver.setPCHAN(std::uint32_t(input));
    m_driver.setLDISPLAY(on ? 1 : 0);
}

void OperatorActions::setLayerLogo(int input, int layer, std::uint32_t logo, bool everyInput)
{
    if (input < 0 || input > 8 || (layer != 1 && layer != 2))
        return;
    const bool second = layer == 2;
    // The four registers pair every input (LGLOGO) or the input's own (LPLOGO) with layer 1 or 2.
    const Reg reg = everyInput ? (second ? Reg::LGLOGO2 : Reg::LGLOGO1) : (second ? Reg::LPLOGO2 : Reg::LPLOGO1);
    m_driver.setPCHAN(std::uint32_t(input));
    m_driver.WriteVar(reg, logo);
}

void OperatorActions::setSyncLossSource(int source)
{
    // Unlike the source buttons, 0 is accepted here, for black.
    if (source >= 0 && source <= kSourceCount)
        m_driver.setSYNCLOSS(std::uint32_t(source));
}

void OperatorActions::setAutolock(bool on)
{
    // The register runs opposite to the setting: autolock on writes 0.
    m_driver.setEIPSIGP(on ? 0 : 1);
}

}  // namespace varnel::control
