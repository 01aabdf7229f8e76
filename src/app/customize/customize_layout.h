#pragma once
// The Customize window's plain rules: which name grids show and how many rows
// for a model and an item, which row is framed, where an edited row's name goes
// in the name lists, and how a typed name is made safe for the settings file.

#include "core/model/model_catalogue.h"
#include "core/settings/settings_file.h"

#include <QString>

#include <array>
#include <optional>

namespace varnel::app {

/// The five name grids, in window order.
enum class NameGrid { Input, Frame, Logo, Audio, Output };
inline constexpr int kNameGridCount = 5;

/// What the window shows for an item (0..7 inputs, 8..11 frames, 20..27 audio
/// channels) or for none.
struct CustomizeArrangement {
    std::array<bool, kNameGridCount> shown{};
    std::array<int, kNameGridCount> rows{};
    /// The grid and row framed in red.
    std::optional<std::pair<NameGrid, int>> framed;
};
CustomizeArrangement customizeArrangement(const ModelFeatures &model, std::optional<int> item);

/// The grid rows' default labels ("Input 1", .., "Animated Logo", "Output 2").
QString defaultLabel(NameGrid grid, int row);
/// The name of `row` in `grid`; nullptr beyond the list.
QString *nameAt(OperatorNames &names, NameGrid grid, int row);

/// A name as it is kept: line breaks and other control characters become
/// blanks (they would break the settings file's lines), characters Windows-1252
/// lacks become "?".
QString keptName(const QString &typed);

}  // namespace varnel::app
