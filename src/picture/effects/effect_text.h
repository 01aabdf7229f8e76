#pragma once
// Texts of the effect keys and the effects panel: durations shown in seconds,
// durations typed in seconds, and key captions that need two lines.

#include <cstdint>
#include <string>
#include <string_view>

namespace varnel::picture {

/// An effect duration in tenths as the panel shows it: three significant
/// digits and "s" (20 "2s", 25 "2.5s", 250 "25s").
std::string durationText(std::uint32_t tenths);

/// What a duration typed in seconds reads as.
struct SecondsEntry {
    enum Kind {
        Tenths,          ///< a whole number of tenths (`tenths`, any size)
        NotANumber,      ///< not a decimal number at all
        NotWholeTenths,  ///< a number, but finer than a tenth
    };
    Kind kind = NotANumber;
    int tenths = 0;
    /// The conversion error shown to the operator when the entry is refused.
    std::string message;
};

/// Reads a duration typed in seconds: blanks around it and one trailing "s" are
/// ignored, "." or "," separates the tenths ("1,5s" and "1.5" are 15). The
/// number is read exactly, never through a binary floating-point value.
/// Refusals carry the standard conversion error: "'x' is not a valid floating
/// point value" for text that is no number, "'12.5' is not a valid integer value"
/// for "1.25" (the entry in tenths is not whole).
SecondsEntry readSecondsEntry(std::string_view text);

/// A key caption: longer than 15 characters, it is broken into two lines at
/// the first blank from its 13th character on.
std::string keyCaption(std::string_view caption);

}  // namespace varnel::picture
