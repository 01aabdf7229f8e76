#pragma once
// The texts of the status panel's two grids, composed from the device's reports:
// which source is on main and preview, its signal type, detected format, line
// and frame frequency and sync, the reference, and per output its format, logo
// or frame sizes, frame rate and sync. Plain C++: no widgets.

#include <QString>

#include <array>
#include <cstdint>
#include <string_view>

namespace varnel::app {

inline constexpr int kStatusInputRows = 18;
inline constexpr int kStatusOutputRows = 16;
inline constexpr int kStatusColumns = 3;

/// `IFAMM` / `IFAMP` / `REFFAMM` value → caption of the detected input format.
inline constexpr int kDetectedFormatCount = 42;
extern const std::array<std::string_view, kDetectedFormatCount> kDetectedFormats;

/// What the device reports about one source (main or preview).
struct StatusSource {
    std::uint32_t input = 0;       ///< ICHM / ICHP: 0 none, 1..8
    std::uint32_t signalType = 0;  ///< the cached PRGBI of that input
    std::uint32_t format = 0;      ///< IFAMM / IFAMP
    bool interlaced = false;       ///< IINTM / IINTP
    std::uint32_t lineDuration = 0;   ///< ILDM / ILDP, in 1/UNITy
    std::uint32_t frameDuration = 0;  ///< IFDM / IFDP, in lines
    std::uint32_t sync = 0;           ///< ISYNCM / ISYNCP
    bool present = false;             ///< IPSIGM / IPSIGP
    bool hPositive = false;           ///< IHPOLM / IHPOLP
    bool vPositive = false;           ///< IVPOLM / IVPOLP
    bool outOfRange = false;          ///< IOORM / IOORP
};

/// What the device reports about one output (main or preview).
struct StatusOutput {
    int formatItem = -1;              ///< position in the output format list; -1 none
    std::uint32_t sync = 0;           ///< OSYNCM / OSYNCP
    std::uint32_t frameRate = 0;      ///< hundredths of a hertz
    std::array<std::uint32_t, 2> layerWidth{};   ///< LPIXELSIZ1x, LPIXELSIZ2x
    std::array<std::uint32_t, 2> layerHeight{};  ///< LLINESIZ1x, LLINESIZ2x
};

/// Everything the panel shows.
struct StatusState {
    std::uint32_t unit = 0;  ///< UNITy: the time base of the durations
    StatusSource main, preview;
    StatusOutput mainOutput, previewOutput;
    std::uint32_t referenceState = 0;   ///< REFSTAM
    std::uint32_t referenceFormat = 0;  ///< REFFAMM
    /// The names the operator gave to inputs 1..8 and to outputs 1 and 2.
    std::array<QString, 8> inputNames;
    std::array<QString, 2> outputNames;
    bool enableFrame = true;
    bool enableLogo = true;
    bool enablePreview = true;
};

using StatusRow = std::array<QString, kStatusColumns>;
struct StatusGrids {
    std::array<StatusRow, kStatusInputRows> input;
    std::array<StatusRow, kStatusOutputRows> output;
};

/// The grid rows whose single text spans the whole row.
bool statusRowSpans(bool inputGrid, int row);

/// The integer line frequency in kHz (UNITy × 10 / line duration); 0 when
/// either is 0.
std::uint32_t lineFrequency(std::uint32_t unit, std::uint32_t lineDuration);
/// The frame frequency text ("50", "59.94"), without unit; empty when a
/// duration or the time base is 0.
QString frameFrequencyText(std::uint32_t unit, const StatusSource &source);
/// The caption of the reference list at `referenceState`: input names for 1..8.
QString referenceText(const StatusState &state);

/// Every cell of both grids.
StatusGrids composeStatus(const StatusState &state);

}  // namespace varnel::app
