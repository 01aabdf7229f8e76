// The simulated device's factory state: the value of every register when the
// device starts, and the factory reset that brings the settings back to it.
#include "device_model.h"
#include "source_signals.h"

#include <algorithm>

namespace varnel::sim {

void DeviceModel::setDefaults()
{
    for (int i = 0; i < kRegisterCount; ++i) {
        const auto &info = registerInfo(static_cast<std::uint16_t>(i));
        m_reg[i] = static_cast<std::uint32_t>(std::max<std::int32_t>(info.minimum, 0));
    }
    const ModelProfile &m = m_profile;
    set(Reg::DEV, m.dev);
    set(Reg::Ready, 1);
    set(Reg::UNITy, 2700);
    set(Reg::VERI1, 0x5641);
    set(Reg::VERI2, 0x524E);
    set(Reg::VERI3, m.dev);
    set(Reg::VERI4, 1042);
    set(Reg::VERK, 0xA5C3);
    set(Reg::VERA, 27);
    set(Reg::VERB, 5);
    set(Reg::VERC, 4);
    set(Reg::VERD, 0x3C1F);
    set(Reg::VERV, m.protocol);
    set(Reg::VERUPD, m.firmware);
    set(Reg::REV, 3);
    set(Reg::OPT, m.options);
    set(Reg::DOLLARS, m.family);

    set(Reg::ICHM, 1);
    set(Reg::ICHNM, 1);
    const std::uint32_t second = m.inputs >= 2 ? 2 : 1;
    set(Reg::ICHP, second);
    set(Reg::ICHNP, second);
    for (int side = 0; side < 2; ++side) {
        const SignalInfo s = signalOf(side == 0 ? 1 : second, m.inputs);
        const int base = side == 0 ? idx(Reg::ILDM) : idx(Reg::ILDP);
        const std::uint32_t values[] = {s.lineDur, s.lineSync, s.frameDur, s.frameSync, s.present,   s.hpol,
                                        s.vpol,    s.sync,     s.interlaced, 0,          s.family};
        for (int k = 0; k < 11; ++k)
            m_reg[base + k] = values[k];
    }
    // picture settings of both outputs: centred, neutral
    for (int base : {idx(Reg::HPOSM), idx(Reg::HPOSP)}) {
        for (int k = 0; k < 8; ++k)
            m_reg[base + k] = 128;  // positions, sizes, brightness, contrast, colour, hue
        m_reg[base + 8] = 3;        // sharpness
        m_reg[base + 11] = 100;     // zoom sizes
        m_reg[base + 12] = 100;
        m_reg[base + 13] = 128;  // zoom position
        m_reg[base + 14] = 128;
        m_reg[base + 15] = 128;  // red, green, blue levels
        m_reg[base + 16] = 128;
        m_reg[base + 17] = 128;
        m_reg[base + 18] = 1344;  // total pixels per line
        m_reg[base + 19] = 16;    // phase
    }
    set(Reg::OFMTM, 2);
    set(Reg::OFMTP, 2);
    set(Reg::ORATEM, 1);
    set(Reg::ORATEP, 1);
    set(Reg::REFFAMM, 12);
    set(Reg::REFFRQM, 6000);
    updateOutputSize(false);

    for (int ch = 0; ch < kChannelCount; ++ch) {
        const bool present = ch < m.inputs;
        m_channel[idx(Reg::PENA)][ch] = present ? 1 : 0;
        m_channel[idx(Reg::PRGBI)][ch] = ch < 4 ? 1 : 4;  // computer on 1..4, video on 5..8
        m_channel[idx(Reg::LHPOS1M)][ch] = 10;
        m_channel[idx(Reg::LVPOS1M)][ch] = 10;
        m_channel[idx(Reg::LHPOS2M)][ch] = 200;
        m_channel[idx(Reg::LVPOS2M)][ch] = 10;
        m_channel[idx(Reg::LHPOS1P)][ch] = 10;
        m_channel[idx(Reg::LVPOS1P)][ch] = 10;
        m_channel[idx(Reg::LHPOS2P)][ch] = 200;
        m_channel[idx(Reg::LVPOS2P)][ch] = 10;
        m_channel[idx(Reg::ALEV)][ch] = 48;
        m_channel[idx(Reg::ABAL)][ch] = 32;
    }

    // network: the device at 192.168.0.10:10500, its peer, its gateway, a /24
    m_octets = {{{192, 168, 0, 10}, {192, 168, 0, 100}, {192, 168, 0, 1}}};
    m_ports = {10500, 10000, 0};
    set(Reg::NETMASK, 8);
    set(Reg::LANENABLE, 1);
    set(Reg::TCPIP, 1);

    // logos and frames: every memory empty
    set(Reg::LFRAMEDUR, 10);
    set(Reg::LLOGODUR, 50);
    set(Reg::LHPCAP, 64);
    set(Reg::LVPCAP, 64);
    set(Reg::LHSCAP, 64);
    set(Reg::LVSCAP, 64);
    for (Reg r : {Reg::LHSIZ1M, Reg::LVSIZ1M, Reg::LHSIZ2M, Reg::LVSIZ2M, Reg::LHSIZ1P, Reg::LVSIZ1P, Reg::LHSIZ2P,
                  Reg::LVSIZ2P})
        set(r, 40);
    set(Reg::LLEVEL, 16);
    set(Reg::LNFRAMESCAP, 10);
    set(Reg::LREFRESHCAP, 40);
    set(Reg::LFMAXCAP, 64);
    set(Reg::LTIMECAP, 30);
    for (Reg r : {Reg::LREFRESH1M, Reg::LREFRESH2M, Reg::LREFRESH1P, Reg::LREFRESH2P, Reg::LINFREFRESH})
        set(r, 40);
    updateCaptureSize(false);
    m_pictures.updateBits();

    // audio
    set(Reg::ACHANM, 1);
    set(Reg::ACHANP, second);
    set(Reg::AMASTM, 200);
    set(Reg::AMASTP, 200);

    // effects
    const bool anyEffect = m.cut || m.fade || m.title || m.pip;
    set(Reg::EFFENABLE, (m.cut ? 1u : 0u) | (m.fade ? 2u : 0u) | (m.title ? 4u : 0u) | (m.pip ? 8u : 0u));
    set(Reg::TAKEEVA, m.preview && anyEffect ? 1 : 0);
    set(Reg::EFFECT, m.fade ? 1 : 0);
    set(Reg::EFFDUR, 10);
    set(Reg::EFFPA, 64);
    set(Reg::EFFPB, 64);
    set(Reg::EFFPC, 128);
    set(Reg::EFFPD, 128);
    set(Reg::EFFPE, 64);
    set(Reg::EFFPF, 64);
    set(Reg::EFFPG, 128);
    set(Reg::EFFPH, 128);
    set(Reg::EFFOPNDUR, 10);
    set(Reg::EFFCLSDUR, 10);
    if (m.fade) {  // a fade opens and closes by fading
        set(Reg::EFFOPEN, 1);
        set(Reg::EFFCLOSE, 1);
    }
    // Effect memories: 0 and 7 hold the effect above; the device's own keys
    // 1..6 hold a cut, fades, a title and a PiP, as far as the model has them.
    const std::array<bool, 4> offered{m.cut, m.fade, m.title, m.pip};
    const std::array<std::uint32_t, 7> wanted{0, 0, 1, 2, 3, 1, 0};
    for (int memory = 0; memory < kEffectMemories; ++memory) {
        auto &slot = m_effectMemories[static_cast<std::size_t>(memory)];
        for (std::size_t f = 0; f < kEffectRegisters.size(); ++f)
            slot[f] = m_reg[idx(kEffectRegisters[f])];
        if (memory < 1 || memory > 6)
            continue;
        std::uint32_t type = wanted[static_cast<std::size_t>(memory)];
        for (std::uint32_t t = 0; t < 4 && !offered[type]; ++t)
            type = (type + 1) % 4;
        if (!offered[type])
            continue;
        slot[0] = type;
        slot[1] = memory == 5 ? 20 : 10;                           // EFFDUR
        slot[13] = slot[15] = type == 1 ? 1 : 0;                    // EFFOPEN, EFFCLOSE
        if (type == 2)
            slot[6] = 128;                                          // EFFPE: the intensity of a title
    }
    set(Reg::PIPIMGHSIZ, 512);
    set(Reg::PIPIMGVSIZ, 384);
    set(Reg::FAMLISTM, 0x0FFF);
    set(Reg::FAMLISTP, 0x0FFF);
}

void DeviceModel::factoryReset()
{
    // Every setting goes back to its factory value and is reported; the
    // framings (picture position and size), the network settings, the
    // selections and the picture memories are kept.
    const DeviceModel factory(m_profile);
    auto kept = [](int i) {
        return (i >= idx(Reg::HPOSM) && i <= idx(Reg::VSIZM)) || (i >= idx(Reg::HPOSP) && i <= idx(Reg::VSIZP)) ||
               (i >= idx(Reg::LANENABLE) && i <= idx(Reg::TCPIP)) || isAction(static_cast<std::uint16_t>(i));
    };
    for (int i = 0; i < kRegisterCount; ++i) {
        const auto index = static_cast<std::uint16_t>(i);
        const RegisterInfo &info = registerInfo(index);
        if (!info.writable || kept(i) || info.storage != Storage::Plain || m_reg[i] == factory.m_reg[i])
            continue;
        m_reg[i] = factory.m_reg[i];
        broadcast(report(index));
    }
    const std::uint32_t pchan = m_reg[idx(Reg::PCHAN)];
    bool anySelected = false;
    for (int ch = 1; ch <= kChannelCount; ++ch) {
        bool selected = false;
        for (int i = 0; i < kRegisterCount; ++i) {
            const auto index = static_cast<std::uint16_t>(i);
            if (registerInfo(index).storage != Storage::PerChannel ||
                m_channel[i][ch - 1] == factory.m_channel[i][ch - 1])
                continue;
            if (!selected) {
                broadcast(report(idx(Reg::PCHAN), static_cast<std::uint32_t>(ch)));
                selected = anySelected = true;
            }
            m_channel[i][ch - 1] = factory.m_channel[i][ch - 1];
            broadcast(report(index, m_channel[i][ch - 1]));
        }
    }
    if (anySelected)  // clients keep the device's own selection
        broadcast(report(idx(Reg::PCHAN), pchan));
    updateOutputSize(true);
}

}  // namespace varnel::sim
