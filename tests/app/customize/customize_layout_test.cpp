// The Customize window's plain rules: grids and rows by model and item, the
// framed row, where a row's name lives, and names made safe for the file.
#include "app/customize/customize_layout.h"

#include <gtest/gtest.h>

namespace varnel::app {
namespace {

using Shown = std::array<bool, kNameGridCount>;  // input, frame, logo, audio, output

// Each row gives a model number, an optional item index, the grids expected shown in Shown's
// order, and the grid and zero-based row expected framed. By these rows, item 2 frames input row
// 2, item 9 frame row 1 and item 27 audio row 7. Items 12 and 15 frame nothing and show every
// grid, as no item does. Model 2 shows neither the frame nor the logo grid, and its item 9 shows
// no grid at all.
TEST(CustomizeArrangement, GridsAndFramedRowByModelAndItem)
{
    struct Row {
        const char *name;
        int model;
        std::optional<int> item;
        Shown shown;
        std::optional<std::pair<NameGrid, int>> framed;
    };
    const Row rows[] = {
        {"all items, full model", 1, std::nullopt, {1, 1, 1, 1, 1}, std::nullopt},
        {"all items, no logos nor frames", 2, std::nullopt, {1, 0, 0, 1, 1}, std::nullopt},
        {"input 3", 1, 2, {1, 0, 0, 0, 0}, std::pair{NameGrid::Input, 2}},
        {"frame 2", 1, 9, {0, 1, 0, 0, 0}, std::pair{NameGrid::Frame, 1}},
        {"frame 2 on a model without frames", 2, 9, {0, 0, 0, 0, 0}, std::nullopt},
        {"audio 8", 1, 27, {0, 0, 0, 1, 0}, std::pair{NameGrid::Audio, 7}},
        {"sources 13.. are no item", 1, 12, {1, 1, 1, 1, 1}, std::nullopt},
        {"between frames and audio", 1, 15, {1, 1, 1, 1, 1}, std::nullopt},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // SCOPED_TRACE puts the row's name on any failure inside the loop.
        const CustomizeArrangement a = customizeArrangement(modelFeatures(r.model), r.item);
        EXPECT_EQ(a.shown, r.shown);
        EXPECT_EQ(a.framed, r.framed);
    }
}

TEST(CustomizeArrangement, RowsFollowTheModelCounts)
{
    // Eight inputs, frames, two outputs; four inputs; a single output.
    EXPECT_EQ(customizeArrangement(modelFeatures(1), std::nullopt).rows, (std::array<int, 5>{8, 4, 9, 8, 2}));
    // Model 7 has no frame rows yet still nine logo rows; model 4 differs from model 1 only in its
    // single output row.
    EXPECT_EQ(customizeArrangement(modelFeatures(7), std::nullopt).rows, (std::array<int, 5>{4, 0, 9, 4, 2}));
    EXPECT_EQ(customizeArrangement(modelFeatures(4), std::nullopt).rows, (std::array<int, 5>{8, 4, 9, 8, 1}));
}

// nameAt gives a pointer into the matching OperatorNames list, or nullptr for a row outside the
// grid: input 8, audio 8, output 2 and any negative row.
TEST(CustomizeNames, RowsMapToTheNameLists)
{
    OperatorNames names = OperatorNames::defaults();
    EXPECT_EQ(nameAt(names, NameGrid::Input, 7), &names.inputs[7]);
    EXPECT_EQ(nameAt(names, NameGrid::Input, 8), nullptr);  // sources 9..12 have no row
    EXPECT_EQ(nameAt(names, NameGrid::Logo, 8), &names.logos[8]);
    EXPECT_EQ(nameAt(names, NameGrid::Audio, 8), nullptr);
    EXPECT_EQ(nameAt(names, NameGrid::Output, 2), nullptr);
    EXPECT_EQ(nameAt(names, NameGrid::Frame, -1), nullptr);
    EXPECT_EQ(defaultLabel(NameGrid::Logo, 8).toStdString(), "Animated Logo");
    EXPECT_EQ(defaultLabel(NameGrid::Logo, 0).toStdString(), "Logo 1");
    EXPECT_EQ(defaultLabel(NameGrid::Output, 1).toStdString(), "Output 2");
}

TEST(CustomizeNames, KeptSafeForTheSettingsFile)
{
    // Line feed, tab and paragraph separator each become one blank, so CR LF gives two. Accented
    // letters and the euro sign pass, and each of the two CJK characters becomes '?'.
    const std::pair<QString, QString> rows[] = {
        {QStringLiteral("Camera"), QStringLiteral("Camera")},
        {QString(), QString()},
        {QStringLiteral("Line\nbreak"), QStringLiteral("Line break")},
        {QStringLiteral("Cr\r\nLf"), QStringLiteral("Cr  Lf")},
        {QStringLiteral("Tab\there"), QStringLiteral("Tab here")},
        {QStringLiteral("Para\u2029graph"), QStringLiteral("Para graph")},
        {QStringLiteral("Caf\u00E9 \u20AC"), QStringLiteral("Caf\u00E9 \u20AC")},
        {QStringLiteral("\u4E2D\u6587"), QStringLiteral("??")},
    };
    for (const auto &[typed, kept] : rows)
        EXPECT_EQ(keptName(typed).toStdString(), kept.toStdString()) << typed.toStdString();
}

}  // namespace
}  // namespace varnel::app
