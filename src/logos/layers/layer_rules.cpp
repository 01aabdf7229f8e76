/*
 * Maps the logo layer's device values to the settings page. It converts mode to tab and back,
 * picks which controls each mode shows, and maps logo menu positions to logo memories and a
 * selector choice to register writes. It also builds the erase buttons and captions and the store
 * menu, and parses the transparency and fade entries. Only TLogoTable keeps state: the logo of
 * each source in each slot, as PCHAN-addressed reports arrive.
 */
#include "logos/layers/layer_rules.h"

#include "core/format/decimal_entry.h"
#include "core/format/number_format.h"

#include <algorithm>

namespace varnel::logos {

using namespace layer_mode;

std::optional<int> tabOfMode(std::uint32_t mode)
{
    // Modes up to kRecordFrame share their number with their tab, and both erase modes share
    // kEraseTab. Any other mode has no tab.
    if (mode <= kRecordFrame)
        return int(mode);
    if (isErase(mode))
        return kEraseTab;
    return std::nullopt;
}

std::optional<std::uint32_t> modeOfTab(int tab)
{
    // Tabs from kTransferTab on select no mode.
    if (tab < 0 || tab >= kTransferTab)
        return std::nullopt;
    return std::uint32_t(tab);
}

ModeControls modeControls(std::uint32_t mode, bool preview)
{
    ModeControls c;
    // Framing always shows on preview, but on main only in the use and logo-recording modes.
    c.framing = preview || mode == kUse || mode == kRecordLogo || mode == kRecordAnimated;
    switch (mode) {
    case kUse:
        c.logoPositions = c.logoFade = c.logoLabels = true;
        break;
    case kRecordLogo:
    case kRecordAnimated:
        c.capture = c.luma = c.store = true;
        // Recording time shows only on main while recording an animated logo.
        c.recordingTime = mode == kRecordAnimated && !preview;
        c.logo1EditsEnabled = false;
        break;
    case kRecordFrame:
        c.picture = c.store = true;
        c.luma = preview;  // the main tab keys nothing for a frame
        break;
    case kEraseLogo:
    case kEraseFrame:
        c.eraseButtons = !preview;
        break;
    default:
        break;
    }
    return c;
}

namespace logo_menu {

std::optional<int> positionOfLogo(std::uint32_t logo)
{
    // Logos 1..8 sit one position after their number, so logo 1 is at position 2; logo 9 is the
    // animated item.
    if (logo == 0)
        return kNone;
    if (logo <= 8)
        return int(logo) + 1;
    if (logo == 9)
        return kAnimated;
    return std::nullopt;
}

std::optional<std::uint32_t> logoOfPosition(int position)
{
    if (position == kNone)
        return 0;
    if (position >= kFirstLogo && position < kFirstLogo + 8)
        return std::uint32_t(position - 1);
    if (position == kAnimated)
        return 9;
    return std::nullopt;
}

}  // namespace logo_menu

SelectorOutcome selectorChoice(int slot, int position, bool global, std::uint32_t recorded)
{
    const Reg perInput = slot == 2 ? Reg::LPLOGO2 : Reg::LPLOGO1;
    const Reg everywhere = slot == 2 ? Reg::LGLOGO2 : Reg::LGLOGO1;
    SelectorOutcome out;
    // Out-of-range positions and separators produce no writes.
    if (position < 0 || position >= logo_menu::kCount || logo_menu::isSeparator(position))
        return out;
    if (position == logo_menu::kNone) {
        // None clears the per-input register even when the global choice is on.
        out.writes.push_back({perInput, 0});
    } else if (const auto logo = logo_menu::logoOfPosition(position)) {
        out.writes.push_back({global ? everywhere : perInput, *logo});
    } else if (position == logo_menu::kGlobal) {
        // The Global item writes the recorded logo into the global register.
        out.writes.push_back({everywhere, recorded});
    } else {  // "Normal" and the blank items
        out.writes.push_back({everywhere, 0});
        out.globalOff = true;
    }
    return out;
}

SelectorOpening selectorOpening(bool global, std::uint32_t recorded)
{
    // None is disabled while global is on. Global can be chosen when it is already on or a logo
    // has been recorded.
    return {.globalChecked = global, .noneEnabled = !global, .globalEnabled = global || recorded != 0};
}

// Index 0 erases all logos and 1 all frames. Indices 2..9 erase logos 1..8 and 10 the animated
// logo 9. From 11 on they erase frames, so index 13 erases frame 3.
EraseButton eraseButton(int index)
{
    if (index == 0)
        return {kEraseLogo, 0};
    if (index == 1)
        return {kEraseFrame, 0};
    if (index >= 2 && index <= 9)
        return {kEraseLogo, std::uint32_t(index - 1)};
    if (index == 10)
        return {kEraseLogo, 9};
    return {kEraseFrame, std::uint32_t(index - 10)};
}

QString memoryState(bool empty, const QString &name)
{
    return empty ? QStringLiteral("Empty") : name;
}

QString eraseCaption(int index, bool empty, const QString &name)
{
    const EraseButton b = eraseButton(index);
    // Memory 0 means the erase-all buttons, which get no state suffix.
    if (b.memory == 0)
        return b.frame() ? QStringLiteral("Erase all frames") : QStringLiteral("Erase all logos");
    const QString state = QStringLiteral(" (") + memoryState(empty, name) + QLatin1Char(')');
    if (b.frame())
        return QStringLiteral("Erase frame n°%1").arg(b.memory) + state;
    if (b.memory == 9)
        return QStringLiteral("Erase animated logo") + state;
    return QStringLiteral("Erase logo n°%1").arg(b.memory) + state;
}

std::vector<StoreEntry> storeEntries(std::uint32_t mode, const std::vector<QString> &captions)
{
    std::vector<StoreEntry> entries;
    // A missing caption gives an empty text inside the parentheses.
    const auto caption = [&](std::size_t i) { return i < captions.size() ? captions[i] : QString(); };
    if (mode == kRecordFrame) {
        // In the frame menu, position 0 is None, 1 is a separator, and position p from 2 on
        // records frame p - 1.
        for (int p = 0; p < frame_menu::kCount; ++p) {
            StoreEntry e;
            if (p == 0)
                e.text = QStringLiteral("None");
            else if (p == 1)
                e.separator = true;
            else {
                e.memory = std::uint32_t(p - 1);
                e.text = QStringLiteral("Record frame n°%1 (").arg(e.memory) + caption(std::size_t(p)) + QLatin1Char(')');
            }
            entries.push_back(e);
        }
        return entries;
    }
    if (mode != kRecordLogo && mode != kRecordAnimated)
        return entries;
    const bool animated = mode == kRecordAnimated;
    for (int p = 0; p <= logo_menu::kAnimated; ++p) {
        StoreEntry e;
        if (p == logo_menu::kNone) {
            e.text = QStringLiteral("None");
        } else if (logo_menu::isSeparator(p)) {
            e.separator = true;
            e.visible = p == 1;  // the separator before the animated logo goes in both modes
        } else if (p == logo_menu::kAnimated) {
            e.text = QStringLiteral("Record animated logo (") + caption(std::size_t(p)) + QLatin1Char(')');
            e.visible = animated;
            // An entry hidden in this mode gets memory 0, so it records nothing.
            e.memory = animated ? 9 : 0;
        } else {
            const std::uint32_t logo = *logo_menu::logoOfPosition(p);
            e.text = QStringLiteral("Record logo n°%1 (").arg(logo) + caption(std::size_t(p)) + QLatin1Char(')');
            e.visible = !animated;
            e.memory = animated ? 0 : logo;
        }
        entries.push_back(e);
    }
    return entries;
}

void TLogoTable::reported(int slot, std::uint32_t pchan, std::uint32_t logo)
{
    auto &row = m_logos[slot == 2 ? 1 : 0];
    // PCHAN 0 sets the logo for the first nine sources at once. A PCHAN at or beyond kSources is
    // ignored.
    if (pchan == 0)
        std::fill(row.begin(), row.begin() + 9, logo);
    else if (pchan < std::uint32_t(kSources))
        row[pchan] = logo;
}

std::uint32_t TLogoTable::logo(int slot, std::uint32_t source) const
{
    // Any source outside the table reads as logo 0.
    return source < std::uint32_t(kSources) ? m_logos[slot == 2 ? 1 : 0][source] : 0;
}

std::optional<std::uint32_t> transparencyEntry(const QString &text, bool &notANumber)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    notANumber = !ok;
    // A number outside 0..15 returns nothing but leaves notANumber false, so callers can tell it
    // apart from non-numeric text.
    if (!ok || v < 0 || v > 15)
        return std::nullopt;
    return std::uint32_t(v);
}

QString logoFadeText(std::uint32_t hundredths)
{
    // LLOGODUR is in hundredths of a second and is shown in seconds.
    return QString::fromStdString(app::formatGeneral(hundredths / 100.0, 2));
}

std::optional<std::uint32_t> logoFadeEntry(const QString &text)
{
    constexpr int kMin = 15, kMax = 255;  // LLOGODUR, hundredths
    const std::string typed = text.toStdString();
    // The bounds in tenths are 2 (15 rounded up) and 25 (255 rounded down). The result times 10 is
    // hundredths, so 20..250.
    const auto tenths = app::parseTenths(typed, (kMin + 9) / 10, kMax / 10);
    if (!tenths)
        return std::nullopt;
    return std::uint32_t(*tenths * 10);
}

QString storingText(const QString &entry)
{
    QString text = entry;
    // Only the "(Empty)" substring is removed; the rest of the text is kept as it is.
    if (text.contains(QStringLiteral("Empty")))
        text.remove(QStringLiteral("(Empty)"));
    return text;
}

}  // namespace varnel::logos
