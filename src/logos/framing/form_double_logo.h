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

    // --- what the device reports (bound for this window's side) -----------------------
    void modeReported();
    /// A capture value (main only), or a logo position or size of this side.
    void valueReported(Reg reg);
    void pictureSizesReported();
    /// A logo chosen for an input: its picture size and whether it is there.
    void logoChosen();
    void outputSizeReported();
    void linkChanged();
    void channelReported() { m_channelRequested = false; }
    /// The framing refresh: every value again as if reported, then which logos
    /// the input on this output has.
    void refreshFraming();

private:
    void bindSide();
    void captureReported(FramingValue v, Reg reg);
    void positionReported(FramingValue v, Reg reg);
    void sizeReported(FramingValue v, Reg reg);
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
};

class TForm_doubleLogo_Preview : public TForm_doubleLogo {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Cadrage logo(s) preview";
    explicit TForm_doubleLogo_Preview(app::RoomContext &context);
};

}  // namespace varnel::logos
