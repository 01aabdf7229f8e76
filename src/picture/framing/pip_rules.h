#pragma once
// The PiP framing rules without widgets: where the screen, the window (mask) and
// the image are drawn for given register values, what lies under the pointer,
// which cursor shows, how a drag turns into new values, which register each
// value goes to, and the aspect locks of the adjustment window.

#include "device/registers/register_table.h"
#include "core/framing/framing_math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace varnel::picture {

/// The eight values the framing control edits, in register order EFFPA..EFFPH.
enum class PipField : std::uint8_t { MaskHPOS, MaskVPOS, MaskHSIZ, MaskVSIZ, PiPHPOS, PiPVPOS, PiPHSIZ, PiPVSIZ };
inline constexpr int kPipFieldCount = 8;

/// Which rectangle is being edited.
enum class PipTarget : std::uint8_t { Window, Image };

/// What the framing control shows: the eight values and what scales the image.
struct PipValues {
    std::array<int, kPipFieldCount> fields{};
    int outputWidth = 0;   ///< OHSIZ
    int outputHeight = 0;  ///< OVSIZ
    int pictureWidth = 0;  ///< PIPIMGHSIZ
    int pictureHeight = 0; ///< PIPIMGVSIZ
    bool noScale = false;  ///< EFFNOSCAL
    double coeffSize = 2.0;

    int get(PipField f) const { return fields[std::size_t(f)]; }
    void set(PipField f, int v) { fields[std::size_t(f)] = v; }
};

/// The rectangles of one drawing.
struct PipLayout {
    double width = 0;   ///< the control
    double height = 0;
    FrameRect screen;
    FrameRect window;
    double hw = 0;  ///< half sizes of the window
    double hh = 0;
    /// False in no-scale mode while the output size is not known: only the
    /// window is drawn and the image takes no part in hit tests.
    bool imageShown = true;
    FrameRect image;       ///< the whole image
    FrameRect drawnImage;  ///< clipped to the window unless in no-scale mode
};

PipLayout pipLayout(const PipValues &values, double width, double height);

inline constexpr double kPipEdgeTolerance = 5;
inline constexpr double kPipInsideTolerance = 6;

/// What lies under the pointer: 0 nothing, 1 window, 2 image (the window wins).
int pipUnder(const PipLayout &layout, double x, double y);

using PipCursor = FramingCursor;
/// The cursor over the rectangle being edited; in no-scale mode the image's
/// edges show no resize cursor.
PipCursor pipCursor(const PipLayout &layout, PipTarget edited, bool noScale, double x, double y);

/// A button press on the drawing.
struct PipPress {
    bool onWindowEdge = false;
    bool onImageEdge = false;
    /// A left press selects this rectangle (none when both edge flags are
    /// set: the chooser list decides). A press inside the rectangle being
    /// edited keeps it: the scaled image is drawn clipped to the window, so
    /// letting the window win there would leave the image impossible to drag.
    std::optional<PipTarget> select;
    bool showChooser() const { return onWindowEdge && onImageEdge; }
};
PipPress pipPress(const PipLayout &layout, PipTarget edited, double x, double y, bool leftButton);

/// One value a drag produced.
struct PipChange {
    PipField field;
    int value;
    bool operator==(const PipChange &) const = default;
};

/// A left-button drag: the first move decides the operation from the pointer's
/// place over the edited rectangle and captures the anchors; later moves give
/// the changed values (clamped; unchanged values are left out).
class PipDrag {
public:
    enum class Operation : std::uint8_t { None, Move, Resize };

    /// Arms the drag (no button held, or the button was released).
    void arm() { m_armed = true; m_operation = Operation::None; }
    bool armed() const { return m_armed; }
    Operation operation() const { return m_operation; }

    /// A pointer move with the left button held. `values` are the control's
    /// current values; the changes are applied to them.
    std::vector<PipChange> move(const PipLayout &layout, PipValues &values, PipTarget edited, double x, double y);

private:
    void begin(const PipLayout &layout, const PipValues &values, PipTarget edited, double x, double y);

    bool m_armed = true;
    Operation m_operation = Operation::None;
    Edge m_edge = Edge::None;
    double m_anchorX = 0;
    double m_anchorY = 0;
    double m_reference = 0;  ///< image resize: r0 of the first move
    int m_startSize = 0;     ///< image resize: the size at the first move
};

/// Which register a value of the control goes to.
struct PipRegisterRow {
    PipField field;
    Reg reg;
    bool inverted;         ///< sent as 255 minus the control value
    bool onlyWhenChanged;  ///< sent only when it differs from the device's register
};
inline constexpr std::array<PipRegisterRow, kPipFieldCount> kPipRegisterTable{{
    {PipField::MaskHPOS, Reg::EFFPA, false, false},
    {PipField::MaskVPOS, Reg::EFFPB, false, false},
    {PipField::MaskHSIZ, Reg::EFFPC, false, true},
    {PipField::MaskVSIZ, Reg::EFFPD, false, true},
    {PipField::PiPHPOS, Reg::EFFPE, true, false},
    {PipField::PiPVPOS, Reg::EFFPF, true, false},
    {PipField::PiPHSIZ, Reg::EFFPG, false, true},
    {PipField::PiPVSIZ, Reg::EFFPH, false, true},
}};
const PipRegisterRow &pipRow(PipField field);
/// The register value of a control value (255 - x for the image positions); the
/// same conversion turns a register value back into a control value.
std::uint32_t pipRegisterValue(PipField field, int controlValue);

/// Aspect ratio of a lock: `width` (or `widthFallback` when 0) over `height`
/// (or `heightFallback` when 0); none when either side is still 0, so the
/// lock is refused instead of dividing by zero.
std::optional<double> pipLockRatio(std::uint32_t width, std::uint32_t widthFallback, std::uint32_t height,
                                   std::uint32_t heightFallback);

/// What a locked size change sends: both sizes, the changed one first; or
/// nothing, the control being set back to the device's value.
struct LockedSizes {
    bool send = false;
    int horizontal = 0;
    int vertical = 0;
    bool horizontalFirst = true;
    bool operator==(const LockedSizes &) const = default;
};
/// The range of a size register: the window's sizes cannot go below 30.
struct SizeRange {
    int lo = 0;
    int hi = 255;
};
/// The range of the sizes a lock couples (EFFPC/EFFPD or EFFPG/EFFPH).
SizeRange pipSizeRange(bool window);

/// A locked size typed into a spin box (or dragged, `clampPartner` false).
/// Partner = round(h / ratio) or round(v * ratio), halves to even. A partner
/// above the range is clamped with the changed size reduced to match when
/// `clampPartner` (the window's spin boxes); otherwise, and for a partner
/// below 0, nothing is sent. A partner between 0 and the range's low end is
/// raised to it and the changed size moved to keep the ratio, as far as the
/// range allows: the register would not hold the smaller value.
LockedSizes lockedSizes(bool horizontalChanged, int value, double ratio, bool clampPartner, SizeRange range = {});

}  // namespace varnel::picture
