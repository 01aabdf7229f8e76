#pragma once
// The register descriptions of the service console: one row per documented
// command, "command code" padded to 13 characters, "response code" padded to
// 10, then what the register means. A row whose box is cleared hides the lines
// of its response code from the received grid.

#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace varnel::console {

inline constexpr int kDescriptionCount = 269;

/// The rows in their documented order, which is also the order of the
/// "Checked" lines of the settings file (UTF-8 text).
const std::vector<std::string> &descriptionRows();

/// The order the check list shows them in: alphabetical, ignoring case (then by
/// case), as indexes into descriptionRows().
const std::vector<int> &displayOrder();

/// The headings of the rows' columns, padded as the rows are.
std::string descriptionHeading();

/// The row's first word, its command code ("PC" of "PC           PC   ...").
std::string rowCommand(std::string_view row);
/// The row's second word, the response code it hides. A tab ends the word like
/// a blank does.
std::string rowResponseCode(std::string_view row);

using CheckedRows = std::array<bool, kDescriptionCount>;

/// The response codes of the rows whose box is cleared.
std::set<std::string, std::less<>> hiddenCodes(const CheckedRows &checked);

/// The first row, in display order, that holds two blanks followed by `code`
/// (the row a received line's code points at), as an index into
/// descriptionRows(); -1 when none does.
int descriptionOfCode(std::string_view code);

}  // namespace varnel::console
