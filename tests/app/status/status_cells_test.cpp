// The status panel's texts, composed from register values: the cells each
// report fills, the frequency formulas with their digit counts, and what
// zero, unknown and out-of-range values leave empty.
#include "app/status/status_cells.h"

#include <gtest/gtest.h>

#include <functional>

namespace varnel::app {
namespace {

/// A live PAL-like source on main, input 3.
StatusState palOnMain()
{
    // Input names are stored 0-based while the texts count from 1, so input 3, the one on main
    // here, gets "Input 3" at index 2; the "renamed" case relies on that index.
    StatusState s;
    s.unit = 2700;
    s.main = {3, 6, 13, false, 864, 625, 0, true, true, false, false};
    for (int i = 0; i < 8; ++i)
        s.inputNames[std::size_t(i)] = QStringLiteral("Input %1").arg(i + 1);
    s.outputNames = {QStringLiteral("Output 1"), QStringLiteral("Output 2")};
    return s;
}

// One table row: a label that also becomes the gtest name, an edit applied to the PAL state, which
// grid to read (input or output), the row index in that grid, and every column's expected text.
struct CellCase {
    const char *name;
    // Takes the state by reference so each case changes only what it tests; the shared "same"
    // lambda leaves the default state untouched.
    std::function<void(StatusState &)> change;
    bool inputGrid;
    int row;
    // Columns left out of the brace list are default QStrings, so a case such as {} or
    // {Q("Main:"), Q("Input 3"), {}} also demands that the trailing cells stay empty.
    StatusRow expected;
};

class StatusCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(StatusCells, ShowsTheReportedValues)
{
    // Every case starts from a fresh palOnMain(), so edits made in one case never leak into the
    // next.
    const CellCase &c = GetParam();
    StatusState s = palOnMain();
    c.change(s);
    const StatusGrids g = composeStatus(s);
    // The row index is taken as is, so a case must name a row that exists in the chosen grid.
    const StatusRow &row = c.inputGrid ? g.input[std::size_t(c.row)] : g.output[std::size_t(c.row)];
    // Every column is compared, not just the filled ones, so a stray text in a cell that should be
    // blank fails the case; the column number in the message points at it.
    for (int col = 0; col < kStatusColumns; ++col)
        EXPECT_EQ(row[std::size_t(col)].toStdString(), c.expected[std::size_t(col)].toStdString()) << "column " << col;
}

// Short helper so the table can write UTF-8 literals as QStrings.
const auto Q = [](const char *t) { return QString::fromUtf8(t); };
const auto same = [](StatusState &) {};

INSTANTIATE_TEST_SUITE_P(
    Table, StatusCells,
    ::testing::Values(
        // Source rows.
        CellCase{"name", same, true, 1, {Q("Main:"), Q("Input 3"), {}}},
        CellCase{"no input", [](StatusState &s) { s.main.input = 0; }, true, 1, {Q("Main:"), Q("   No input"), Q("select")}},
        CellCase{"renamed", [](StatusState &s) { s.inputNames[2] = Q("Camera"); }, true, 1, {Q("Main:"), Q("Camera"), {}}},
        CellCase{"signal type", same, true, 2, {Q("Computer,S.O.G."), {}, {}}},
        CellCase{"unknown signal type", [](StatusState &s) { s.main.signalType = 12; }, true, 2, {}},
        CellCase{"out of range", [](StatusState &s) { s.main.outOfRange = true; }, true, 2, {Q("Out of range"), {}, {}}},
        CellCase{"out of range without signal", [](StatusState &s) { s.main.outOfRange = true; s.main.present = false; },
                 true, 2, {Q("Computer,S.O.G."), {}, {}}},
        CellCase{"format", same, true, 3, {Q("1024x768"), {}, {}}},
        CellCase{"last format", [](StatusState &s) { s.main.format = 41; }, true, 3, {Q("1280x800"), {}, {}}},
        CellCase{"unknown format", [](StatusState &s) { s.main.format = 42; }, true, 3, {}},
        CellCase{"no synchro", [](StatusState &s) { s.main.present = false; }, true, 3, {Q("No synchro"), {}, {}}},
        CellCase{"SDTV YUV at 50 Hz names no format",
                 [](StatusState &s) { s.main.signalType = 2; s.main.lineDuration = 1728; s.main.frameDuration = 300; },
                 true, 3, {}},
        CellCase{"SDTV YUV at another rate names it",
                 [](StatusState &s) { s.main.signalType = 2; s.main.lineDuration = 1728; s.main.frameDuration = 250; },
                 true, 3, {Q("1024x768"), {}, {}}},
        CellCase{"SDTV YUV with no frame duration",
                 [](StatusState &s) { s.main.signalType = 2; s.main.frameDuration = 0; }, true, 3, {Q("1024x768"), {}, {}}},
        // Frequencies: L = UNITy x 10 / line duration, integer.
        CellCase{"line frequency", same, true, 4, {Q("Line freq:"), Q("31KHz"), {}}},
        CellCase{"interlaced marker", [](StatusState &s) { s.main.interlaced = true; }, true, 4,
                 {Q("Line freq:"), Q("31KHz"), Q("i")}},
        CellCase{"line duration 0", [](StatusState &s) { s.main.lineDuration = 0; }, true, 4, {Q("Line freq:"), {}, {}}},
        CellCase{"time base 0", [](StatusState &s) { s.unit = 0; }, true, 4, {Q("Line freq:"), {}, {}}},
        CellCase{"no signal, no frequency", [](StatusState &s) { s.main.present = false; }, true, 4, {Q("Line freq:"), {}, {}}},
        CellCase{"out of range, no frequency", [](StatusState &s) { s.main.outOfRange = true; }, true, 4,
                 {Q("Line freq:"), {}, {}}},
        CellCase{"frame frequency, 2 digits", same, true, 5, {Q("Fram freq:"), Q("50Hz"), {}}},
        CellCase{"frame frequency, 2 digits rounded",
                 [](StatusState &s) { s.main.lineDuration = 500; s.main.frameDuration = 1130; }, true, 5,
                 {Q("Fram freq:"), Q("48Hz"), {}}},
        CellCase{"frame frequency, 3 digits from 100 Hz",
                 [](StatusState &s) { s.main.lineDuration = 300; s.main.frameDuration = 800; }, true, 5,
                 {Q("Fram freq:"), Q("113Hz"), {}}},
        CellCase{"interlaced frame frequency, 4 digits",
                 [](StatusState &s) { s.main.interlaced = true; s.main.lineDuration = 1716; s.main.frameDuration = 262; },
                 true, 5, {Q("Fram freq:"), Q("59.93Hz"), {}}},
        CellCase{"frame duration 0", [](StatusState &s) { s.main.frameDuration = 0; }, true, 5, {Q("Fram freq:"), {}, {}}},
        CellCase{"time base 0, frame", [](StatusState &s) { s.unit = 0; }, true, 5, {Q("Fram freq:"), {}, {}}},
        // Sync.
        CellCase{"H and V sync", same, true, 6, {Q("Sync:"), Q("H & V"), Q("H+ V-")}},
        CellCase{"polarities", [](StatusState &s) { s.main.hPositive = false; s.main.vPositive = true; }, true, 6,
                 {Q("Sync:"), Q("H & V"), Q("H- V+")}},
        CellCase{"TTL composite", [](StatusState &s) { s.main.sync = 1; }, true, 6, {Q("Sync:"), Q("TTL Composite"), Q(" ")}},
        CellCase{"SOG", [](StatusState &s) { s.main.sync = 2; }, true, 6, {Q("Sync:"), Q("SOG"), Q(" ")}},
        CellCase{"analog composite", [](StatusState &s) { s.main.sync = 3; }, true, 6,
                 {Q("Sync:"), Q("Analog Composite"), Q(" ")}},
        CellCase{"unknown sync", [](StatusState &s) { s.main.sync = 9; }, true, 6, {Q("Sync:"), Q("! error sync.."), Q(" ")}},
        CellCase{"no signal, no sync", [](StatusState &s) { s.main.present = false; }, true, 6, {Q("Sync:"), {}, {}}},
        CellCase{"preview title", same, true, 8, {Q("Preview:"), Q("   No input"), Q("select")}},
        // Reference.
        CellCase{"internal reference", same, true, 16, {Q("Internal Rate"), {}, {}}},
        CellCase{"no reference line", [](StatusState &s) { s.mainOutput.frameRate = 6000; }, true, 17, {}},
        CellCase{"input reference by name",
                 [](StatusState &s) { s.referenceState = 2; s.inputNames[1] = Q("Desk"); }, true, 16, {Q("Desk"), {}, {}}},
        CellCase{"reference format and rate",
                 [](StatusState &s) { s.referenceState = 2; s.referenceFormat = 23; s.mainOutput.frameRate = 5994; },
                 true, 17, {Q("1080i"), Q("59.94 Hz"), {}}},
        CellCase{"unknown reference", [](StatusState &s) { s.referenceState = 40; }, true, 16, {}},
        // Outputs.
        CellCase{"output names in upper case", [](StatusState &s) { s.outputNames[0] = Q("Hall screen"); }, false, 1,
                 {Q("Main: "), Q("HALL SCREEN"), {}}},
        CellCase{"output format", [](StatusState &s) { s.mainOutput.formatItem = 3; }, false, 2,
                 {Q("Output format:"), Q("1024x768     4/3"), {}}},
        CellCase{"no output format item", same, false, 2, {Q("Output format:"), {}, {}}},
        CellCase{"seamless reference shows the reference format",
                 [](StatusState &s) { s.referenceState = 9; s.referenceFormat = 23; s.mainOutput.formatItem = 3; }, false, 2,
                 {Q("Output format:"), Q("1080i"), {}}},
        CellCase{"seamless format without a blank",
                 [](StatusState &s) { s.referenceState = 10; s.referenceFormat = 13; }, false, 2,
                 {Q("Output format:"), Q("1024x768"), {}}},
        CellCase{"an input named seamless is no seamless reference",
                 [](StatusState &s) { s.referenceState = 1; s.inputNames[0] = Q("Seamless"); s.mainOutput.formatItem = 3; },
                 false, 2, {Q("Output format:"), Q("1024x768     4/3"), {}}},
        CellCase{"no layer", same, false, 3, {Q("Logo or Frame(1):"), Q("None"), {}}},
        CellCase{"layer size", [](StatusState &s) { s.mainOutput.layerWidth[1] = 720; s.mainOutput.layerHeight[1] = 576; },
                 false, 4, {Q("Logo or Frame(2):"), Q("720 x 576"), {}}},
        CellCase{"frame rate", [](StatusState &s) { s.mainOutput.frameRate = 7500; }, false, 6,
                 {Q("Frame freq:"), Q("75 Hz"), {}}},
        CellCase{"frame rate, 4 digits", [](StatusState &s) { s.mainOutput.frameRate = 2397; }, false, 6,
                 {Q("Frame freq:"), Q("23.97 Hz"), {}}},
        CellCase{"output sync", [](StatusState &s) { s.mainOutput.sync = 1; }, false, 7,
                 {Q("Output sync:"), Q("Composite TTL"), {}}},
        CellCase{"unknown output sync", [](StatusState &s) { s.mainOutput.sync = 3; }, false, 7, {Q("Output sync:"), {}, {}}},
        CellCase{"preview output", [](StatusState &s) { s.previewOutput.formatItem = 15; }, false, 10,
                 {Q("Output format:"), Q("1920x1080 HD 16/9"), {}}},
        CellCase{"preview frame rate", [](StatusState &s) { s.previewOutput.frameRate = 6000; }, false, 14,
                 {Q("Frame freq:"), Q("60 Hz"), {}}},
        // Blanking by model.
        CellCase{"no logos nor frames", [](StatusState &s) { s.enableLogo = s.enableFrame = false; }, false, 11, {}},
        CellCase{"logos only keep the sizes", [](StatusState &s) { s.enableFrame = false; }, false, 11,
                 {Q("Logo or Frame(1):"), Q("None"), {}}},
        CellCase{"single output: no preview input", [](StatusState &s) { s.enablePreview = false; }, true, 8, {}},
        CellCase{"single output: no preview output", [](StatusState &s) { s.enablePreview = false; }, false, 15, {}},
        CellCase{"single output keeps main", [](StatusState &s) { s.enablePreview = false; }, false, 1,
                 {Q("Main: "), Q("OUTPUT 1"), {}}}),
    [](const ::testing::TestParamInfo<CellCase> &info) {
        // gtest accepts only letters, digits and underscores in parameter names, so the human
        // label is folded into that set, for example "no input" becomes "no_input"; the labels
        // must therefore stay distinct after folding.
        std::string n;
        for (const char *p = info.param.name; *p; ++p)
            n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return n;
    });

// Sweeps all 27 combinations of 0, 1 and 65535 for the time base, line duration and frame
// duration; the largest product, 65535 x 65535 = 4294836225, still fits in 32 bits.
TEST(StatusFrequencies, NeverDivideByZeroWhateverTheDurations)
{
    for (std::uint32_t unit : {0u, 1u, 65535u})
        for (std::uint32_t line : {0u, 1u, 65535u})
            for (std::uint32_t frame : {0u, 1u, 65535u}) {
                StatusSource s;
                s.lineDuration = line;
                s.frameDuration = frame;
                // Interlacing is switched on for the one-line frame so the interlaced branch also
                // meets the extreme durations.
                s.interlaced = frame == 1;
                const QString f = frameFrequencyText(unit, s);
                // The text is empty exactly when any of the three inputs is zero; any nonzero mix
                // must yield some text.
                EXPECT_EQ(f.isEmpty(), unit == 0 || line == 0 || frame == 0);
                // Guards against a floating division reaching the text as "inf" or "nan".
                EXPECT_FALSE(f.contains(QStringLiteral("inf")) || f.contains(QStringLiteral("nan")));
            }
}

}  // namespace
}  // namespace varnel::app
