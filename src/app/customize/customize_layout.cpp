/*
 * Holds the Customize window's rules apart from its widgets. customizeArrangement turns a model's
 * features and an optional item number into the grids to show, their row counts and the framed
 * row. defaultLabel and nameAt give each grid row its fixed label and its slot in the operator
 * name lists, and keptName cleans a typed name before it is stored.
 */
#include "app/customize/customize_layout.h"

#include "core/settings/windows1252.h"

namespace varnel::app {

namespace {

constexpr int kInputRows = 8;
constexpr int kFrameRows = 4;
constexpr int kLogoRows = 9;
constexpr int kAudioRows = 8;
constexpr int kOutputRows = 2;
constexpr int kFirstFrameItem = 8;
constexpr int kFirstAudioItem = 20;

}  // namespace

CustomizeArrangement customizeArrangement(const ModelFeatures &model, std::optional<int> item)
{
    CustomizeArrangement a;
    // Inputs and audio are capped at 8 rows and frames at 4. Logos always get 9, and outputs get 2
    // only with a preview output, else 1.
    a.rows = {std::min(model.inputs, kInputRows), std::min(model.frames, kFrameRows), kLogoRows,
              std::min(model.audioChannels, kAudioRows), model.previewOutput ? kOutputRows : 1};
    const bool hasFrames = model.frames > 0;
    const bool hasLogos = model.anyLogo();
    auto show = [&a](NameGrid g) { a.shown[std::size_t(g)] = true; };
    // An input item shows the Input grid alone, framed at the item's row.
    if (item && *item >= 0 && *item < kFirstFrameItem) {
        show(NameGrid::Input);
        a.framed = std::pair{NameGrid::Input, *item};
    } else if (item && *item >= kFirstFrameItem && *item < kFirstFrameItem + kFrameRows) {
        // A frame item on a model with no frames shows no grid and frames nothing.
        if (hasFrames) {
            show(NameGrid::Frame);
            a.framed = std::pair{NameGrid::Frame, *item - kFirstFrameItem};
        }
    } else if (item && *item >= kFirstAudioItem && *item < kFirstAudioItem + kAudioRows) {
        show(NameGrid::Audio);
        a.framed = std::pair{NameGrid::Audio, *item - kFirstAudioItem};
    } else {
        show(NameGrid::Input);
        if (hasFrames)
            show(NameGrid::Frame);
        if (hasLogos)
            show(NameGrid::Logo);
        show(NameGrid::Audio);
        show(NameGrid::Output);
    }
    return a;
}

QString defaultLabel(NameGrid grid, int row)
{
    const int n = row + 1;
    switch (grid) {
    case NameGrid::Input: return QStringLiteral("Input %1").arg(n);
    case NameGrid::Frame: return QStringLiteral("Frame %1").arg(n);
    // The ninth logo row (row 8) is the animated one and has no number.
    case NameGrid::Logo: return row == kLogoRows - 1 ? QStringLiteral("Animated Logo") : QStringLiteral("Logo %1").arg(n);
    case NameGrid::Audio: return QStringLiteral("Audio %1").arg(n);
    case NameGrid::Output: return QStringLiteral("Output %1").arg(n);
    }
    return {};
}

QString *nameAt(OperatorNames &names, NameGrid grid, int row)
{
    auto at = [row](auto &list) -> QString * {
        return row >= 0 && std::size_t(row) < list.size() ? &list[std::size_t(row)] : nullptr;
    };
    switch (grid) {
    // Input and audio slots stop at 8 rows even when the lists are longer, matching the grids' row
    // caps.
    case NameGrid::Input: return row < kInputRows ? at(names.inputs) : nullptr;
    case NameGrid::Frame: return at(names.frames);
    case NameGrid::Logo: return at(names.logos);
    case NameGrid::Audio: return row < kAudioRows ? at(names.audio) : nullptr;
    case NameGrid::Output: return at(names.outputs);
    }
    return nullptr;
}

QString keptName(const QString &typed)
{
    QString text = typed;
    for (QChar &c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    // Going through Windows-1252 and back leaves only what that encoding can hold, so the text
    // kept is the text written.
    return fromWindows1252(toWindows1252(text));
}

}  // namespace varnel::app
