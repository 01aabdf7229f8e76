#pragma once
// Checking a mini configuration before any of it reaches the device: a
// damaged or hand-edited file must not replay a factory reset, raw mode or a
// register nobody answers. Only the lines a saved configuration is made of
// pass: "<c>PC" with c = 1..8, and "<value><CmdCode>" of a register whose save
// kind is SAVE_VALUE or SAVE_PER_CHANNEL, with the value written as a save
// writes it ("-1" or "0" for a Boolean, plain decimal otherwise) and within the
// register's range. Plain C++.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

/// The first line a file may not replay, and why.
struct MiniConfigFault {
    /// 1-based line number in the file (blank lines counted); 0 when the file
    /// holds no command at all.
    std::size_t lineNumber = 0;
    /// The line as it may be shown: at most a few dozen characters, anything
    /// not printable replaced by "?".
    std::string excerpt;
    std::string reason;
};

/// Checks `fileLines` (the file cut at its line ends, blank lines kept so the
/// numbers match the file; blank lines themselves pass). Nothing when every
/// line may be replayed.
std::optional<MiniConfigFault> CheckMiniConfig(const std::vector<std::string> &fileLines);

/// The message for the operator: "<file>: line 3 ("1YR") is not ...".
std::string DescribeMiniConfigFault(const std::string &fileName, const MiniConfigFault &fault);

}  // namespace varnel
