#pragma once
// Vocabulary of the output registers: the output format list and the register
// value of each item, the output rates and which rates each format allows, the
// sync types and the test patterns. Plain C++: no widgets.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varnel::picture {

inline constexpr int kOutputFormatCount = 16;

/// One item of the output format list: its caption and the `OFMTM` value it sends.
struct OutputFormatItem {
    std::string_view caption;
    std::uint32_t value;
};
/// The output format list in its order (the status panel shows the same positions).
extern const std::array<OutputFormatItem, kOutputFormatCount> kOutputFormats;

/// The list position of an `OFMTM` / `OFMTP` value; nothing for a value no item holds.
std::optional<int> outputFormatItem(std::uint32_t value);

inline constexpr int kOutputRateCount = 4;
/// `ORATEM` value → caption.
inline constexpr std::array<std::string_view, kOutputRateCount> kOutputRates{"50 Hz", "60 Hz", "72 Hz", "75 Hz"};

/// Whether rate `rate` (0..3) may be used with output format value `format`
/// (0..15): every format at 50 and 60 Hz, at 72 and 75 Hz not 4, 9, 12, 13, 14, 15.
bool rateAllowed(int rate, std::uint32_t format);

/// `OSYNCM` / `OSYNCP` value → caption ("&&" shows one "&").
inline constexpr std::array<std::string_view, 3> kOutputSyncs{"H && V", "Comp", "SOG"};
/// `OPATM` / `OPATP` value → caption.
inline constexpr std::array<std::string_view, 6> kTestPatterns{
    "OFF", "Centering", "Vertical color bar", "Vertical grey scale", "Grid", "Burst"};
/// Whether the preview output can show test pattern `pattern` (the colour bar,
/// grey scale and burst are main-output patterns).
bool previewPatternOffered(int pattern);
/// `OSCREENM` value → caption.
inline constexpr std::array<std::string_view, 2> kScreenTypes{"4/3", "16/9"};

}  // namespace varnel::picture
