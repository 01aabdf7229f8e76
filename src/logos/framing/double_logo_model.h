#pragma once
// The state and mouse handling of a double-logo framing control without the
// widget: the register values it shows, the drawing area, the capture area and
// logo rectangles, the capture and logo drags with their write queues, and the
// events they raise. The widget paints what this says and passes the mouse on.

#include "logos/framing/double_logo_rules.h"
#include "logos/framing/write_queue.h"
#include "core/framing/framing_math.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace varnel::logos {

/// The values the control shows, named after its properties.
enum class FramingValue : std::uint8_t {
    LHPCAP, LVPCAP, LHSCAP, LVSCAP,  ///< capture area
    LHPOS1, LVPOS1, LHPOS2, LVPOS2,  ///< logo positions
    LHSIZ1, LVSIZ1, LHSIZ2, LVSIZ2,  ///< logo sizes (display only)
};
inline constexpr int kFramingValueCount = 12;

/// During a drag and on queue releases, or on button release.
enum class MoveCode : std::uint8_t { Moving = 0, EndMove = 1 };

/// A value the control wants written: the handler reads it from the control.
struct FramingEvent {
    FramingValue value;
    MoveCode code;
    bool operator==(const FramingEvent &) const = default;
};

/// What lies under the pointer.
enum class Hover : std::uint8_t { None = 0, Logo1 = 1, Logo2 = 2 };

/// The buttons and keys of a mouse event, as the rules look at them.
struct MouseState {
    bool leftAlone = false;      ///< the left button and nothing else, no Shift, Ctrl or Alt
    bool nothingHeld = false;    ///< no button and no key
};

class DoubleLogoModel {
public:
    DoubleLogoModel();

    // --- properties ----------------------------------------------------------------
    void setLmode(int lmode);
    int lmode() const { return m_lmode; }
    /// A reported value: stored; it answers the queued write in flight of that
    /// value, which releases the next one (an event raised).
    std::vector<FramingEvent> setValue(FramingValue v, int value);
    int value(FramingValue v) const { return m_values[std::size_t(v)]; }
    void setOutputSize(int width, int height);
    void setPictureSize(int logo, int pixels, int lines);
    void setForceMismatch(int logo, ForceMismatch force);
    void setLogoPresent(int logo, bool present) { m_present[std::size_t(logo - 1)] = present; }
    bool logoPresent(int logo) const { return m_present[std::size_t(logo - 1)]; }
    void setNumLogo(int logo) { m_numLogo = logo; }
    int numLogo() const { return m_numLogo; }
    void setEnabledMouseUp(bool on) { m_enabledMouseUp = on; }

    // --- what is drawn ---------------------------------------------------------------
    AreaSize area() const { return m_area; }
    CaptureBox capture() const { return m_capture; }
    LogoBox logo(int n) const;
    bool mismatchOf(int logo) const { return m_mismatch[std::size_t(logo - 1)]; }

    // --- the mouse ---------------------------------------------------------------------
    void press(int x, int y, MouseState m);
    struct MoveResult {
        std::vector<FramingEvent> events;
        std::optional<Hover> hover;  ///< raised (OnNoneOrLogo1OrLogo2Change) with the clamped pointer
        int x = 0;
        int y = 0;
    };
    MoveResult move(int x, int y, MouseState m);
    /// Ends the drags. A capture drag (with `EnabledMouseUp`) writes the newest
    /// value of each of its coordinates not written yet (`EndMove`).
    std::vector<FramingEvent> release();
    picture::FramingCursor cursor() const { return m_cursor; }

    /// Forgets the queued values and the drags (the link was lost, the mode changed).
    void clearQueues();

private:
    void applyAspect();
    void recomputeCapture();
    void recomputeMismatch();
    /// Sets `v` to `value` and raises its event.
    void raise(FramingValue v, int value, MoveCode code, std::vector<FramingEvent> &out);
    /// Queues a value from the mouse; what may go out at once is raised.
    template <std::size_t N>
    void push(WriteQueue<N> &q, const std::array<FramingValue, N> &names, const std::array<int, N> &values,
              std::vector<FramingEvent> &out);
    void setInternal(FramingValue v, int value) { m_values[std::size_t(v)] = value; }

    void captureMove(int x, int y, MouseState m, std::vector<FramingEvent> &out);
    void widthStep(int x, MouseState m, std::vector<FramingEvent> &out);
    void heightStep(int y, MouseState m, std::vector<FramingEvent> &out);
    /// The width (or height) step: `pixels` from the capture area's left (top).
    void sizeStep(bool horizontal, int pixels, MouseState m, std::vector<FramingEvent> &out);
    void cornerStep(int x, int y, MouseState m, std::vector<FramingEvent> &out);
    void moveStep(int x, int y, MouseState m, std::vector<FramingEvent> &out);
    void logoMove(int x, int y, MouseState m, MoveResult &out);

    int m_lmode = 0;
    std::array<int, kFramingValueCount> m_values{};
    std::array<int, 4> m_reportedCapture{};  ///< the capture area as last reported
    AreaSize m_area;
    CaptureBox m_capture;
    int m_outputWidth = 0;
    int m_outputHeight = 0;
    std::array<int, 2> m_pixels{};
    std::array<int, 2> m_lines{};
    std::array<ForceMismatch, 2> m_force{ForceMismatch::DontCare, ForceMismatch::DontCare};
    std::array<bool, 2> m_mismatch{};
    std::array<bool, 2> m_present{};
    int m_numLogo = 1;
    bool m_enabledMouseUp = true;

    // Capture drag.
    bool m_moveArmed = false;
    bool m_widthRunning = false;
    bool m_heightRunning = false;
    bool m_cornerRunning = false;
    bool m_grab = false;
    int m_grabX = 0;
    int m_grabY = 0;
    // Logo drags.
    std::array<bool, 2> m_logoArmed{};
    std::array<bool, 2> m_logoGrab{};
    std::array<int, 2> m_logoGrabX{};
    std::array<int, 2> m_logoGrabY{};
    picture::FramingCursor m_cursor = picture::FramingCursor::Default;

    PairQueue m_capturePosition;
    SingleQueue m_captureWidth;
    SingleQueue m_captureHeight;
    std::array<PairQueue, 2> m_logoPosition;
};

}  // namespace varnel::logos
