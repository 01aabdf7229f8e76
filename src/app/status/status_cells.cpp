/*
 * Turns a StatusState into the text of the panel's two grids. composeStatus fills the input grid
 * through composeSource: header, main at rows 1..6, preview at 8..13 and reference at 15..17. It
 * fills the output grid through composeOutput: header, main at 1..7 and preview at 9..15. Rows
 * hidden by the model's flags are then blanked. The numeric helpers derive line and frame
 * frequencies from the unit time base and the reported durations, and caption lookups give empty
 * text for values outside their lists.
 */
#include "app/status/status_cells.h"

#include "core/format/number_format.h"
#include "core/inputs/input_tables.h"
#include "core/output/output_tables.h"

namespace varnel::app {

// Indexed directly by the reported value, so order matters; NTSC and PAL each appear at two
// positions.
const std::array<std::string_view, kDetectedFormatCount> kDetectedFormats{
    "NoSignal",         "WrongSignal",       "NTSC",          "PAL",
    "SECAM",            "BW 50Hz",           "BW 60Hz",       "YUV 50Hz",
    "YUV 60Hz",         "RGB 50Hz",          "RGB 60Hz",      "640x480",
    "800x600",          "1024x768",          "1280x1024",     "1400x1050",
    "1600x1200",        "852x480",           "1280x720",      "1280x768",
    "1366x768",         "1680x1050",         "1920x1080",     "1080i 50Hz",
    "1080i 59.94Hz,60Hz", "720p 50Hz",       "720p 59.94Hz,60Hz", "1080p 23.97Hz,24Hz",
    "1080p 25Hz",       "1080p 29.97Hz,30Hz", "1080p 50hz",   "1080p 59.94hz,60Hz",
    "1080sf24 47.96Hz,48Hz", "480p 50Hz",    "480p 60Hz",     "480p 72Hz",
    "480p 75Hz",        "NTSC",              "PAL",           "1920x1200",
    "1440x900",         "1280x800"};

namespace {

/// Item `value` of a caption list; empty for a value the list does not hold.
template <std::size_t N>
QString captionAt(const std::array<std::string_view, N> &list, std::uint32_t value)
{
    // Unknown device values show as blank cells instead of reading past the list.
    if (value >= N)
        return {};
    return QString::fromLatin1(list[value].data(), qsizetype(list[value].size()));
}

/// The text before the first blank, or all of it.
QString firstWord(const QString &caption)
{
    const qsizetype blank = caption.indexOf(QLatin1Char(' '));
    return blank < 0 ? caption : caption.left(blank);
}

QString general(double value, int digits)
{
    return QString::fromStdString(formatGeneral(value, digits));
}

QString hundredthsOfHertz(std::uint32_t value)
{
    // The value is in hundredths, so 5994 becomes 59.94 before formatting with a digit count of 4.
    return general(value / 100.0, 4) + QStringLiteral(" Hz");
}

QString outputFormatCaption(int item)
{
    // -1, the no-format marker, and any position past the list give empty text.
    if (item < 0 || item >= picture::kOutputFormatCount)
        return {};
    const std::string_view c = picture::kOutputFormats[std::size_t(item)].caption;
    return QString::fromLatin1(c.data(), qsizetype(c.size()));
}

QString inputName(const StatusState &state, std::uint32_t input)
{
    // Inputs are numbered from 1, so input 3 reads inputNames[2]; 0 and values above 8 give empty
    // text.
    return input >= 1 && input <= state.inputNames.size() ? state.inputNames[input - 1] : QString();
}

QString layerSize(const StatusOutput &output, int layer)
{
    const std::uint32_t w = output.layerWidth[std::size_t(layer)];
    const std::uint32_t h = output.layerHeight[std::size_t(layer)];
    // Both zero means no layer; 720 and 576 would give "720 x 576".
    if (w == 0 && h == 0)
        return QStringLiteral("None");
    return QString::number(w) + QStringLiteral(" x ") + QString::number(h);
}

QString outputSyncText(std::uint32_t sync)
{
    static constexpr std::array<std::string_view, 3> kTexts{"H & V", "Composite TTL", "SOG"};
    return captionAt(kTexts, sync);
}

/// Rows `first` .. `first` + 5 of the input grid for one source.
void composeSource(const StatusState &state, const StatusSource &s, const QString &title, StatusGrids &g, int first)
{
    auto &rows = g.input;
    // With no input, the middle cell reads "   No input" and the right one "select".
    rows[std::size_t(first)] = {title, s.input == 0 ? QStringLiteral("   No input") : inputName(state, s.input),
                                s.input == 0 ? QStringLiteral("select") : QString()};

    // "Out of range" shows only while a signal is present; otherwise the row shows the signal type
    // caption.
    rows[std::size_t(first + 1)][0] = s.present && s.outOfRange ? QStringLiteral("Out of range")
                                                                 : captionAt(kSignalTypes, s.signalType);

    const std::uint32_t line = lineFrequency(state.unit, s.lineDuration);
    QString format = captionAt(kDetectedFormats, s.format);
    // An SDTV YUV source at 50 Hz names no format.
    if (s.signalType == 2 && line != 0 && s.frameDuration != 0 &&
        std::uint64_t(line) * 1000 / s.frameDuration == 50)
        format.clear();
    // Checked after the YUV rule, so a missing signal always reads "No synchro".
    if (!s.present)
        format = QStringLiteral("No synchro");
    rows[std::size_t(first + 2)][0] = format;

    rows[std::size_t(first + 3)][0] = QStringLiteral("Line freq:");
    rows[std::size_t(first + 4)][0] = QStringLiteral("Fram freq:");
    rows[std::size_t(first + 5)][0] = QStringLiteral("Sync:");
    if (!s.present || s.outOfRange)
        return;  // nothing measured worth showing
    if (line != 0)
        rows[std::size_t(first + 3)] = {rows[std::size_t(first + 3)][0], QString::number(line) + QStringLiteral("KHz"),
                                        s.interlaced ? QStringLiteral("i") : QString()};
    if (const QString frame = frameFrequencyText(state.unit, s); !frame.isEmpty())
        rows[std::size_t(first + 4)][1] = frame + QStringLiteral("Hz");
    static constexpr std::array<std::string_view, 4> kSyncs{"H & V", "TTL Composite", "SOG", "Analog Composite"};
    QString sync = captionAt(kSyncs, s.sync);
    QString polarity = QStringLiteral(" ");
    if (sync.isEmpty())
        sync = QStringLiteral("! error sync..");
    else if (s.sync == 0)
        polarity = QStringLiteral("%1 %2").arg(s.hPositive ? QStringLiteral("H+") : QStringLiteral("H-"),
                                                s.vPositive ? QStringLiteral("V+") : QStringLiteral("V-"));
    rows[std::size_t(first + 5)][1] = sync;
    rows[std::size_t(first + 5)][2] = polarity;
}

/// Rows `first` .. `first` + 6 of the output grid for one output.
void composeOutput(const StatusOutput &o, const QString &title, const QString &name, const QString &format,
                   StatusGrids &g, int first)
{
    auto &rows = g.output;
    rows[std::size_t(first)] = {title, name.toUpper(), {}};
    rows[std::size_t(first + 1)] = {QStringLiteral("Output format:"), format, {}};
    rows[std::size_t(first + 2)] = {QStringLiteral("Logo or Frame(1):"), layerSize(o, 0), {}};
    rows[std::size_t(first + 3)] = {QStringLiteral("Logo or Frame(2):"), layerSize(o, 1), {}};
    // Row first + 4 stays empty as a gap in each output block.
    rows[std::size_t(first + 5)] = {QStringLiteral("Frame freq:"), hundredthsOfHertz(o.frameRate), {}};
    rows[std::size_t(first + 6)] = {QStringLiteral("Output sync:"), outputSyncText(o.sync), {}};
}

}  // namespace

bool statusRowSpans(bool inputGrid, int row)
{
    if (!inputGrid)
        return false;
    switch (row) {
    // The signal type and format rows of each source block plus the reference text: 2 and 3 for
    // main at 1, 9 and 10 for preview at 8, and 16.
    case 2: case 3: case 9: case 10: case 16:
        return true;
    default:
        return false;
    }
}

std::uint32_t lineFrequency(std::uint32_t unit, std::uint32_t lineDuration)
{
    // Widened to 64 bits so unit × 10 cannot overflow; unit 3000 and duration 2000 give 30000 /
    // 2000 = 15.
    return lineDuration == 0 ? 0 : std::uint32_t(std::uint64_t(unit) * 10 / lineDuration);
}

QString frameFrequencyText(std::uint32_t unit, const StatusSource &s)
{
    if (unit == 0 || s.lineDuration == 0 || s.frameDuration == 0)
        return {};
    // Example with unit 3000, line duration 2000 and 300 progressive lines: 30000 / 2000 = 15, ×
    // 1000 = 15000, / 300 = 50. That result is formatted with 2 digits since it is below 100;
    // interlaced sources always use 4.
    const double lines = s.interlaced ? s.frameDuration + 0.525 : double(s.frameDuration);
    const double f = double(unit) * 10.0 / s.lineDuration * 1000.0 / lines;
    return general(f, s.interlaced ? 4 : (f >= 100 ? 3 : 2));
}

QString referenceText(const StatusState &state)
{
    // States 1..8 name an input, so the operator's name for it is shown; other states take the
    // fixed list caption.
    if (state.referenceState >= 1 && state.referenceState <= 8)
        return inputName(state, state.referenceState);
    const std::string_view c = referenceCaption(int(state.referenceState));
    return QString::fromLatin1(c.data(), qsizetype(c.size()));
}

StatusGrids composeStatus(const StatusState &state)
{
    StatusGrids g;
    g.input[0][0] = QStringLiteral("INPUT:");
    composeSource(state, state.main, QStringLiteral("Main:"), g, 1);
    composeSource(state, state.preview, QStringLiteral("Preview:"), g, 8);
    g.input[15][0] = QStringLiteral("REF:");
    g.input[16][0] = referenceText(state);
    // Reference state 0 leaves row 17 empty. Otherwise the row shows the first word of the
    // reference format, e.g. "1080i" from "1080i 50Hz", and main's frame rate.
    if (state.referenceState != 0)
        g.input[17] = {firstWord(captionAt(kDetectedFormats, state.referenceFormat)),
                       hundredthsOfHertz(state.mainOutput.frameRate), {}};

    g.output[0][0] = QStringLiteral("OUTPUT:");
    // A seamless reference puts the reference input's own format on main. The
    // list's fixed caption decides, never a name the operator gave an input.
    const std::string_view reference = referenceCaption(int(state.referenceState));
    const bool seamless = QString::fromLatin1(reference.data(), qsizetype(reference.size()))
                              .contains(QStringLiteral("seamless"), Qt::CaseInsensitive);
    const QString mainFormat = seamless ? firstWord(captionAt(kDetectedFormats, state.referenceFormat))
                                        : outputFormatCaption(state.mainOutput.formatItem);
    composeOutput(state.mainOutput, QStringLiteral("Main: "), state.outputNames[0], mainFormat, g, 1);
    composeOutput(state.previewOutput, QStringLiteral("Preview: "), state.outputNames[1],
                  outputFormatCaption(state.previewOutput.formatItem), g, 9);

    // Rows 3, 4 and 11, 12 are the two layer-size rows of main and preview.
    if (!state.enableFrame && !state.enableLogo)
        for (int r : {3, 4, 11, 12})
            g.output[std::size_t(r)] = {};
    if (!state.enablePreview) {
        // Clears the whole preview block in both grids, leaving main and the reference untouched.
        for (int r = 8; r <= 13; ++r)
            g.input[std::size_t(r)] = {};
        for (int r = 9; r <= 15; ++r)
            g.output[std::size_t(r)] = {};
    }
    return g;
}

}  // namespace varnel::app
