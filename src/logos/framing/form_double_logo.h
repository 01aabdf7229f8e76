#pragma once
// TForm_doubleLogo_Main and TForm_doubleLogo_Preview: the windows that own the
// two double-logo framing controls. The windows are never shown: their
// controls go into the mode strips of the "Logo && Frame" page's "Main" and
// "Preview" tabs. Each window feeds its control from the device's reports (the
// positions of the input on its output), writes what the control raises, runs
// the channel step before the device addresses another input, and names the
// logo under the pointer in the status bar and the hint with the caption of
// that input's logo selector.

#include "widgets/room/room.h"
#include "logos/framing/double_logo_model.h"

#include <QWidget>

namespace varnel::logos {

class TCadrageDoubleLogo;
class TLogoArea;

class TForm_doubleLogo : public QWidget, public app::Room {
    Q_OBJECT
public:
    enum class Side { Main, Preview };

    TForm_doubleLogo(app::RoomContext &context, Side side);
    /// The logo area, whose selectors name a hovered logo (set by the shell's wiring).
    void setLogoArea(TLogoArea *area) { m_area = area; }
    void initialise() override;

    TCadrageDoubleLogo *control() const { return m_control; }
    Side side() const { return m_side; }
    /// The input on this window's output (ICHM or ICHP).
    std::uint32_t input() const;
    /// The texts kept for logo 1 and logo 2 (hint and alert panel).
    const std::array<QString, 2> &logoTexts() const { return m_logoTexts; }

protected:
    // Reactions shared by both sides' handlers.
    void modeReported();
    void captureReported(FramingValue v, Reg reg);
    void positionReported(FramingValue v, Reg reg);
    void sizeReported(FramingValue v, Reg reg);
    void pictureSizesReported();
    void outputSizeReported();
    void linkChanged();
    void channelReported() { m_channelRequested = false; }
    /// The framing refresh: every value again as if reported, then which logos
    /// the input on this output has.
    void refreshFraming();

private:
    void controlChanged(FramingValue v, MoveCode code);
    /// A logo drag that must write nothing: its queued values are forgotten.
    void dropDrag();
    void hovered(Hover hover);
    /// The caption of `source`'s logo `slot` selector (1 or 2) in the input panel.
    QString selectorText(int slot, std::uint32_t source) const;
    /// The registers of this side for a value of the control.
    Reg registerOf(FramingValue v) const;

    Side m_side;
    TCadrageDoubleLogo *m_control = nullptr;
    TLogoArea *m_area = nullptr;
    bool m_channelRequested = false;
    std::array<QString, 2> m_logoTexts;
};

class TForm_doubleLogo_Main : public TForm_doubleLogo {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Cadrage logo(s) main";
    explicit TForm_doubleLogo_Main(app::RoomContext &context);

    void VRK_610_d1LMODEchange(TVRK_610_d &, int) { modeReported(); }
    void VRK_610_d1LHPCAPchange(TVRK_610_d &, int) { captureReported(FramingValue::LHPCAP, Reg::LHPCAP); }
    void VRK_610_d1LVPCAPchange(TVRK_610_d &, int) { captureReported(FramingValue::LVPCAP, Reg::LVPCAP); }
    void VRK_610_d1LHSCAPchange(TVRK_610_d &, int) { captureReported(FramingValue::LHSCAP, Reg::LHSCAP); }
    void VRK_610_d1LVSCAPchange(TVRK_610_d &, int) { captureReported(FramingValue::LVSCAP, Reg::LVSCAP); }
    void VRK_610_d1LHPOS1Mchange(TVRK_610_d &, int) { positionReported(FramingValue::LHPOS1, Reg::LHPOS1M); }
    void VRK_610_d1LVPOS1Mchange(TVRK_610_d &, int) { positionReported(FramingValue::LVPOS1, Reg::LVPOS1M); }
    void VRK_610_d1LHPOS2Mchange(TVRK_610_d &, int) { positionReported(FramingValue::LHPOS2, Reg::LHPOS2M); }
    void VRK_610_d1LVPOS2Mchange(TVRK_610_d &, int) { positionReported(FramingValue::LVPOS2, Reg::LVPOS2M); }
    void VRK_610_d1LHSIZ1Mchange(TVRK_610_d &, int) { sizeReported(FramingValue::LHSIZ1, Reg::LHSIZ1M); }
    void VRK_610_d1LVSIZ1Mchange(TVRK_610_d &, int) { sizeReported(FramingValue::LVSIZ1, Reg::LVSIZ1M); }
    void VRK_610_d1LHSIZ2Mchange(TVRK_610_d &, int) { sizeReported(FramingValue::LHSIZ2, Reg::LHSIZ2M); }
    void VRK_610_d1LVSIZ2Mchange(TVRK_610_d &, int) { sizeReported(FramingValue::LVSIZ2, Reg::LVSIZ2M); }
    void VRK_610_d1LPIXELSIZ1Mchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LLINESIZ1Mchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LPIXELSIZ2Mchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LLINESIZ2Mchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LPIXELSIZ1Pchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LLINESIZ1Pchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LPIXELSIZ2Pchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LLINESIZ2Pchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LPLOGO1change(TVRK_610_d &, int) { pictureSizesReported(); refreshFraming(); }
    void VRK_610_d1LPLOGO2change(TVRK_610_d &, int) { pictureSizesReported(); refreshFraming(); }
    void VRK_610_d1OHSIZMchange(TVRK_610_d &, int) { outputSizeReported(); }
    void VRK_610_d1OVSIZMchange(TVRK_610_d &, int) { outputSizeReported(); }
    void VRK_610_d1ICHMchange(TVRK_610_d &, int) { refreshFraming(); }
    void VRK_610_d1PCHANchange(TVRK_610_d &, int) { channelReported(); }
    void VRK_610_d1Connected(TVRK_610_d &, int) { linkChanged(); }
};

class TForm_doubleLogo_Preview : public TForm_doubleLogo {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Cadrage logo(s) preview";
    explicit TForm_doubleLogo_Preview(app::RoomContext &context);

    void VRK_610_d1LMODEchange(TVRK_610_d &, int) { modeReported(); }
    void VRK_610_d1LHPOS1Pchange(TVRK_610_d &, int) { positionReported(FramingValue::LHPOS1, Reg::LHPOS1P); }
    void VRK_610_d1LVPOS1Pchange(TVRK_610_d &, int) { positionReported(FramingValue::LVPOS1, Reg::LVPOS1P); }
    void VRK_610_d1LHPOS2Pchange(TVRK_610_d &, int) { positionReported(FramingValue::LHPOS2, Reg::LHPOS2P); }
    void VRK_610_d1LVPOS2Pchange(TVRK_610_d &, int) { positionReported(FramingValue::LVPOS2, Reg::LVPOS2P); }
    void VRK_610_d1LHSIZ1Pchange(TVRK_610_d &, int) { sizeReported(FramingValue::LHSIZ1, Reg::LHSIZ1P); }
    void VRK_610_d1LVSIZ1Pchange(TVRK_610_d &, int) { sizeReported(FramingValue::LVSIZ1, Reg::LVSIZ1P); }
    void VRK_610_d1LHSIZ2Pchange(TVRK_610_d &, int) { sizeReported(FramingValue::LHSIZ2, Reg::LHSIZ2P); }
    void VRK_610_d1LVSIZ2Pchange(TVRK_610_d &, int) { sizeReported(FramingValue::LVSIZ2, Reg::LVSIZ2P); }
    void VRK_610_d1LPIXELSIZ1Mchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LLINESIZ1Mchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LPIXELSIZ2Mchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LLINESIZ2Mchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LPIXELSIZ1Pchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LLINESIZ1Pchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LPIXELSIZ2Pchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LLINESIZ2Pchange(TVRK_610_d &, int) { pictureSizesReported(); }
    void VRK_610_d1LPLOGO1change(TVRK_610_d &, int) { pictureSizesReported(); refreshFraming(); }
    void VRK_610_d1LPLOGO2change(TVRK_610_d &, int) { pictureSizesReported(); refreshFraming(); }
    void VRK_610_d1OHSIZMchange(TVRK_610_d &, int) { outputSizeReported(); }
    void VRK_610_d1OVSIZMchange(TVRK_610_d &, int) { outputSizeReported(); }
    void VRK_610_d1ICHPchange(TVRK_610_d &, int) { refreshFraming(); }
    void VRK_610_d1PCHANchange(TVRK_610_d &, int) { channelReported(); }
    void VRK_610_d1Connected(TVRK_610_d &, int) { linkChanged(); }
};

}  // namespace varnel::logos
