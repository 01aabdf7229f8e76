/*
 * Holds the output format list as caption/register-value pairs. From fixed data it answers three
 * questions: which list position holds a register value, which rates a format value allows, and
 * which test patterns the preview output offers.
 */
#include "core/output/output_tables.h"

namespace varnel::picture {

const std::array<OutputFormatItem, kOutputFormatCount> kOutputFormats{{
    {"852x480       16/9", 5},
    {"800x600       4/3", 0},
    {"1280x720     16/9", 6},
    {"1024x768     4/3", 1},
    {"1280x768     15/9", 7},
    {"1366x768     16/9", 8},
    {"1280x800      16/10", 10},
    {"1440x900      16/10", 11},
    {"1280x1024   5/4", 2},
    {"1400x1050   4/3", 3},
    {"1920x1080 16/9", 9},
    {"1600x1200   4/3", 4},
    {"1920x1200    16/10", 12},
    {"1920x1080 B   16/9", 13},
    {"1920x1080 C   16/9", 14},
    {"1920x1080 HD 16/9", 15},
}};

// The search goes by register value, not by position. For example, value 9 (1920x1080) is at
// position 10, and value 0 is at position 1.
std::optional<int> outputFormatItem(std::uint32_t value)
{
    for (int i = 0; i < kOutputFormatCount; ++i)
        if (kOutputFormats[std::size_t(i)].value == value)
            return i;
    return std::nullopt;
}

bool rateAllowed(int rate, std::uint32_t format)
{
    if (rate < 0 || rate >= kOutputRateCount || format >= std::uint32_t(kOutputFormatCount))
        return false;
    // Rates 0 and 1, 50 and 60 Hz, pass for every format in range.
    if (rate <= 1)
        return true;
    // The cases are register values, not list positions. Value 4 is 1600x1200 and value 9 is
    // 1920x1080.
    switch (format) {
    case 4:
    case 9:
    case 12:
    case 13:
    case 14:
    case 15:
        return false;
    default:
        return true;
    }
}

bool previewPatternOffered(int pattern)
{
    // Patterns 0, 1 and 4 are OFF, Centering and Grid in kTestPatterns.
    return pattern == 0 || pattern == 1 || pattern == 4;
}

}  // namespace varnel::picture
