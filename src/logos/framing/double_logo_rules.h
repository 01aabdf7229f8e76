#pragma once
// The double-logo framing rules without widgets: the drawing area's size for an
// output's aspect ratio, the conversions between register values and pixels,
// the hit zones of the logos and the capture area, the mismatch flags, and the
// channel step that precedes a logo position write.

#include <array>
#include <cstdint>
#include <optional>

namespace varnel::logos {

/// The drawing area, in pixels.
struct AreaSize {
    int width = 255;
    int height = 255;
    bool operator==(const AreaSize &) const = default;
};

/// One row of the aspect table: an output ratio and its drawing area.
struct AspectRow {
    double ratio;
    AreaSize area;
};
inline constexpr std::array<AspectRow, 5> kAspectTable{{
    {1.33, {340, 255}},
    {1.5, {382, 255}},
    {1.77, {453, 255}},
    {3.0, {765, 255}},
    {0.0, {255, 255}},
}};
/// Half-width of the window an entry matches in (strict on both sides).
inline constexpr double kAspectWindow = 0.085;

/// The drawing area for an output of `width` x `height`, starting from
/// `current`: 255 x 255 when a size is 0; otherwise the first matching entry,
/// or in the capture modes every matching entry in table order (the last one
/// wins); none when no entry matches (the area stays as it is).
std::optional<AreaSize> aspectArea(int width, int height, bool captureMode);

/// The capture modes (record a still or an animated logo) show the capture area.
inline bool isCaptureMode(int lmode) { return lmode == 1 || lmode == 2; }

/// Register value 0..255 to pixels over `extent`: round(value * extent / 255),
/// halves to even.
int valueToPixels(int value, int extent);
/// Pixel to capture value: round(p * 255 / extent), p raised to 0 if negative.
int pixelToCapture(double p, int extent);
/// A logo's top-left corner for `position` (0 against the left/top edge, 255
/// against the right/bottom edge): position * (extent - size) / 255.
double logoCorner(int position, int extent, int size);
/// The inverse: round(corner * 255 / (extent - size)), 0 when the logo fills
/// the extent, clamped to 0..255.
int logoPosition(double corner, int extent, int size);

/// A logo's picture is larger than the output.
enum class ForceMismatch : std::uint8_t { DontCare = 0, Mismatch = 1, NoMismatch = 2 };
bool mismatch(ForceMismatch force, int outputWidth, int outputHeight, int pictureWidth, int pictureLines);

/// A logo's rectangle in the drawing area.
struct LogoBox {
    double x = 0;
    double y = 0;
    int w = 0;
    int h = 0;
};
/// Inside the logo, with a 5-pixel margin at the right and bottom.
bool insideLogo(const LogoBox &logo, int x, int y);
/// Within 7 pixels of the logo's top-left corner.
bool onLogoCorner(const LogoBox &logo, int x, int y);

/// The capture area as drawn, in pixels.
struct CaptureBox {
    int x0 = 0;
    int y0 = 0;
    int w = 0;
    int h = 0;
};
bool onCaptureCorner(const CaptureBox &c, int x, int y);
bool inMoveZone(const CaptureBox &c, int x, int y);
bool inWidthZone(const CaptureBox &c, int x, int y);
bool inHeightZone(const CaptureBox &c, int x, int y);
bool onSizeCorner(const CaptureBox &c, int x, int y);

/// The channel step before a logo position is written for the input on a side:
/// the PCHAN value to send, or none when the device already addresses that
/// input, a request is pending, or the source is not an input (frames 9..12
/// lie outside PCHAN's range 0..8).
std::optional<std::uint32_t> channelStep(std::uint32_t pchan, std::uint32_t input, bool requestPending);

}  // namespace varnel::logos
