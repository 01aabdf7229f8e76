/*
 * Builds the input panel's logo area, with two rows of per-input selectors that share one logo
 * menu, plus a frame menu, and tracks the device's logo table, global flags, empty-memory bits and
 * picture information records. Register reports reach the bound handlers, which update that state
 * and then re-enable menu items, rewrite captions and point the selectors again. Operator choices
 * go the other way: they pass through the rules of layer_rules to operatorActions. Because every
 * selector presents the same QMenu, selectorOpening has to set its checks and enabling for the
 * selector being opened each time.
 */
#include "logos/layers/logo_area.h"

#include "core/format/caption_text.h"
#include "widgets/controls/input_columns.h"
#include "widgets/controls/small_combo.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace varnel::logos {

TLogoArea::TLogoArea(app::RoomContext &context)
    : QObject(context.host.ownerWindow()), Room(context), m_features(app::modelFeatures(0))
{
    setObjectName(QStringLiteral("TLogoArea"));
    QWidget *region = context.host.region(app::Region::InputPanel);
    // The selectors go under the source buttons, in their columns; without the
    // input panel's grid (a region alone) they get a grid of their own.
    QGridLayout *grid = app::inputColumns(region);
    if (grid) {
        m_area = grid->parentWidget();
    } else {
        m_area = new QWidget(region);
        m_area->setObjectName(QStringLiteral("areaInputLogos"));
        region->layout()->addWidget(m_area);
        grid = new QGridLayout(m_area);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(4);
        grid->setVerticalSpacing(2);
    }
    // Menus come first because each selector is handed m_logoMenu, and fitSelectors measures the
    // menu's captions.
    buildMenus();
    buildSelectors(grid);

    using A = TLogoArea;
    // Each register report is routed to its handler. The three LINF registers all land in
    // recordInfo.
    static constexpr std::array kBindings{
        app::bindingOf(Reg::LPLOGO1, &A::VRK_610_d1LPLOGO1change),
        app::bindingOf(Reg::LPLOGO2, &A::VRK_610_d1LPLOGO2change),
        app::bindingOf(Reg::LGLOGO1, &A::VRK_610_d1LGLOGO1change),
        app::bindingOf(Reg::LGLOGO2, &A::VRK_610_d1LGLOGO2change),
        app::bindingOf(Reg::LEMPTYL, &A::VRK_610_d1LEMPTYLchange),
        app::bindingOf(Reg::LEMPTYF, &A::VRK_610_d1LEMPTYFchange),
        app::bindingOf(Reg::LINFINDEX, &A::VRK_610_d1LINFINDEXchange),
        app::bindingOf(Reg::LINFPIXELSIZ, &A::VRK_610_d1LINFPIXELSIZchange),
        app::bindingOf(Reg::LINFLINESIZ, &A::VRK_610_d1LINFLINESIZchange),
    };
    bind(this, kBindings, NotifyRank::LogoMode);
}

void TLogoArea::buildMenus()
{
    m_logoMenu = new QMenu(m_area);
    m_logoMenu->setObjectName(QStringLiteral("PopupMenu_Logos"));
    // Item order fixes the logo_menu positions: "None" 0, separator 1, logos 1..8 at 2..9,
    // separator 10, "Animated Logo" 11, blanks 12..15, "Normal" 16 and "Global" 17. An insertion
    // here shifts every constant.
    m_logoMenu->addAction(QStringLiteral("None"))->setObjectName(QStringLiteral("actionLogoNone"));
    m_logoMenu->addSeparator();
    for (int k = 1; k <= 8; ++k) {
        QAction *a = m_logoMenu->addAction(QStringLiteral("Logo n°%1").arg(k));
        a->setObjectName(QStringLiteral("actionLogo%1").arg(k));
        a->setData(k);
    }
    m_logoMenu->addSeparator();
    QAction *animated = m_logoMenu->addAction(QStringLiteral("Animated Logo"));
    animated->setObjectName(QStringLiteral("actionAnimatedLogo"));
    animated->setData(9);
    for (int b = 1; b <= 4; ++b) {
        QAction *blank = m_logoMenu->addAction(QString());
        blank->setObjectName(QStringLiteral("actionLogoBlank%1").arg(b));
        blank->setEnabled(false);
    }
    // A QActionGroup is exclusive by default, so checking "Normal" or "Global" unchecks the other.
    auto *pair = new QActionGroup(m_logoMenu);
    for (const char *caption : {"Normal", "Global"}) {
        QAction *a = m_logoMenu->addAction(QString::fromLatin1(caption));
        a->setObjectName(QStringLiteral("actionLogo%1").arg(QString::fromLatin1(caption)));
        a->setCheckable(true);
        pair->addAction(a);
    }
    m_logoMenu->actions().at(logo_menu::kNormal)->setChecked(true);

    m_frameMenu = new QMenu(m_area);
    m_frameMenu->setObjectName(QStringLiteral("PopupMenu_Frames"));
    m_frameMenu->addAction(QStringLiteral("None"))->setObjectName(QStringLiteral("actionFrameNone"));
    m_frameMenu->addSeparator();
    for (int k = 1; k <= 4; ++k)
        m_frameMenu->addAction(QStringLiteral("Frame n°%1").arg(k))->setObjectName(QStringLiteral("actionFrame%1").arg(k));
}

void TLogoArea::buildSelectors(QGridLayout *grid)
{
    // The selector rows are appended below whatever the shared input grid already holds. Column 0
    // takes the slot label and columns 1..8 take the inputs.
    const int firstRow = grid->rowCount();
    for (int slot = 1; slot <= 2; ++slot) {
        auto *label = new QLabel(QStringLiteral("Logo %1").arg(slot), m_area);
        label->setObjectName(QStringLiteral("labelLogoSlot%1").arg(slot));
        m_slotLabels[std::size_t(slot - 1)] = label;
        grid->addWidget(label, firstRow + slot - 1, 0);
        for (int input = 1; input <= 8; ++input) {
            auto *combo = new picture::TSmallCombo(m_area);
            combo->setObjectName(QStringLiteral("ComboLogo%1Input%2").arg(slot).arg(input));
            combo->setAccessibleName(QStringLiteral("Logo %1 of input %2").arg(slot).arg(input));
            combo->setPopUpMenu(m_logoMenu);
            connect(combo, &picture::TSmallCombo::dropDown, this, [this, slot, input] { selectorOpening(slot, input); });
            connect(combo, &picture::TSmallCombo::activated, this,
                    [this, slot, input](int position) { selectorChosen(slot, input, position); });
            // Index 0 of each row stays null because inputs are 1-based. Every loop over
            // m_selectors skips it.
            m_selectors[std::size_t(slot - 1)][std::size_t(input)] = combo;
            grid->addWidget(combo, firstRow + slot - 1, input);
        }
    }
    fitSelectors();
}

void TLogoArea::fitSelectors()
{
    // Wide enough for "None" at least, and for the longest item of the menu when
    // the window has the room; a longer name than that is cut, and its selector's
    // hint gives it whole.
    constexpr int kLongestChars = 9;
    const picture::TSmallCombo *any = m_selectors[0][1];
    // The cap is the width of nine 'n's. A caption wider than that still yields only the cap, so
    // one long name cannot widen all sixteen selectors.
    const int cap = any->widthFor(QString(kLongestChars, QLatin1Char('n')));
    int widest = any->widthFor(QStringLiteral("None"));
    for (QAction *a : m_logoMenu->actions())
        if (a->isVisible() && !a->isSeparator())
            widest = std::max(widest, std::min(cap, any->widthFor(picture::withoutAccelerator(a->text()))));
    for (auto &slot : m_selectors)
        for (std::size_t input = 1; input <= 8; ++input) {
            // The minimum width always fits "None", even when the window is too narrow for the
            // hint width.
            slot[input]->setMinimumWidth(any->widthFor(QStringLiteral("None")));
            slot[input]->setHintWidth(widest);
        }
}

void TLogoArea::applyModel(int model)
{
    m_features = app::modelFeatures(model);
    const QList<QAction *> logos = m_logoMenu->actions();
    for (int k = 1; k <= 8; ++k)
        logos[*logo_menu::positionOfLogo(std::uint32_t(k))]->setVisible(k <= m_features.logos);
    logos[logo_menu::kAnimated]->setVisible(m_features.animatedLogos > 0);
    logos[10]->setVisible(m_features.animatedLogos > 0);  // the separator before it
    const QList<QAction *> frames = m_frameMenu->actions();
    for (int k = 1; k <= 4; ++k)
        frames[frame_menu::kFirstFrame + k - 1]->setVisible(k <= m_features.frames);
    for (int input = 1; input <= 8; ++input)
        for (auto &slot : m_selectors)
            slot[std::size_t(input)]->setVisible(input <= m_features.inputs && m_features.anyLogo());
    for (QLabel *label : m_slotLabels)
        label->setVisible(m_features.anyLogo());
    // The visible items have changed, so the widest caption may have changed too.
    fitSelectors();
}

// --- the selectors -------------------------------------------------------------------------

void TLogoArea::selectorOpening(int slot, int input)
{
    // The decision uses the flag of this slot and the logo that the table holds for this input.
    // Because the menu is shared, these settings must be reapplied on every opening.
    const SelectorOpening o = logos::selectorOpening(global(slot), m_table.logo(slot, std::uint32_t(input)));
    const QList<QAction *> items = m_logoMenu->actions();
    items[o.globalChecked ? logo_menu::kGlobal : logo_menu::kNormal]->setChecked(true);
    items[logo_menu::kNone]->setEnabled(o.noneEnabled);
    items[logo_menu::kGlobal]->setEnabled(o.globalEnabled);
}

void TLogoArea::selectorChosen(int slot, int input, int position)
{
    const SelectorOutcome out =
        selectorChoice(slot, position, global(slot), m_table.logo(slot, std::uint32_t(input)));
    // The selector shows the device's logo until the device answers.
    showSelectors();
    if (out.writes.empty())
        return;
    // One write: the input's own logo or the one shown on every input.
    const LayerWrite &w = out.writes.front();
    // The write is global when its register is LGLOGO1 or LGLOGO2. Otherwise it sets only this
    // input's logo.
    operatorActions().setLayerLogo(input, slot, w.value, w.reg == Reg::LGLOGO1 || w.reg == Reg::LGLOGO2);
    if (out.globalOff) {
        // The flag is cleared locally at once, without waiting for an LGLOGO report.
        m_global[slot == 2 ? 1 : 0] = false;
        emit logosChanged();
    }
}

void TLogoArea::showSelectors()
{
    for (int slot = 1; slot <= 2; ++slot)
        for (int input = 1; input <= 8; ++input) {
            const auto position = logo_menu::positionOfLogo(m_table.logo(slot, std::uint32_t(input)));
            picture::TSmallCombo *combo = m_selectors[std::size_t(slot - 1)][std::size_t(input)];
            // A logo number that has no menu position, such as one above 9, gives -1.
            combo->setItemIndex(position.value_or(-1));
            // A name longer than the box shows whole in the hint.
            combo->setToolTip(combo->accessibleName() + QStringLiteral(": ") + combo->Text());
        }
}

// --- reports -------------------------------------------------------------------------------

void TLogoArea::logoReported(int slot)
{
    // The reported logo is filed under whatever input PCHAN currently selects. TLogoTable spreads
    // a PCHAN of 0 over inputs 0..8.
    m_table.reported(slot, driver().PCHAN(), driver().ReadVar(slot == 2 ? Reg::LPLOGO2 : Reg::LPLOGO1));
    showSelectors();
    emit logosChanged();
}

void TLogoArea::VRK_610_d1LPLOGO1change(TVRK_610_d &, int) { logoReported(1); }
void TLogoArea::VRK_610_d1LPLOGO2change(TVRK_610_d &, int) { logoReported(2); }

void TLogoArea::VRK_610_d1LGLOGO1change(TVRK_610_d &, int)
{
    // Any nonzero value counts as global.
    m_global[0] = driver().LGLOGO1() != 0;
    emit logosChanged();
}

void TLogoArea::VRK_610_d1LGLOGO2change(TVRK_610_d &, int)
{
    m_global[1] = driver().LGLOGO2() != 0;
    emit logosChanged();
}

void TLogoArea::VRK_610_d1LEMPTYLchange(TVRK_610_d &, int)
{
    const std::uint32_t bits = driver().LEMPTYL();
    // Bit k-1 marks memory k as empty, with bit 8 for the animated logo. For example, bits 0b101
    // mark logos 1 and 3 as empty.
    for (int k = 1; k <= 9; ++k)
        m_logoEmpty[std::size_t(k - 1)] = emptyBit(bits, k);
    // refreshCaptions does not touch logo enabling, so it is refreshed here. For frames,
    // refreshCaptions reaches refreshFrameEnabling itself.
    refreshLogoEnabling();
    // The flag is set before the captions are rewritten. From then on, namesChanged also rewrites
    // them.
    m_emptiesReported = true;
    refreshCaptions();
}

void TLogoArea::VRK_610_d1LEMPTYFchange(TVRK_610_d &, int)
{
    const std::uint32_t bits = driver().LEMPTYF();
    for (int k = 1; k <= 4; ++k)
        m_frameEmpty[std::size_t(k - 1)] = emptyBit(bits, k);
    m_emptiesReported = true;
    refreshCaptions();
}

void TLogoArea::refreshLogoEnabling()
{
    const QList<QAction *> items = m_logoMenu->actions();
    for (int k = 1; k <= 9; ++k) {
        // Index k of m_info is the record for logo k (1..9). Frames use indices 101..104.
        const bool unusable = m_logoEmpty[std::size_t(k - 1)] || m_info[std::size_t(k)].largerThanOutput;
        items[*logo_menu::positionOfLogo(std::uint32_t(k))]->setEnabled(!unusable);
    }
}

bool TLogoArea::frameUnusable(int frame) const
{
    return m_frameEmpty[std::size_t(frame - 1)] || m_info[std::size_t(100 + frame)].largerThanOutput;
}

void TLogoArea::refreshFrameEnabling()
{
    const QList<QAction *> items = m_frameMenu->actions();
    for (int k = 1; k <= 4; ++k) {
        const bool unusable = frameUnusable(k);
        items[frame_menu::kFirstFrame + k - 1]->setEnabled(!unusable);
        // An empty frame's button is captioned "Frame k". Any other frame's button takes the
        // operator's name for it.
        emit frameSourceChanged(k, !unusable,
                                m_frameEmpty[std::size_t(k - 1)] ? QStringLiteral("Frame %1").arg(k)
                                                                 : shell().settings.names.frames[std::size_t(k - 1)]);
        // The transition page covers the empty frames itself; it learns here
        // which frames are too large for the output.
        emit frameTooLargeChanged(k, m_info[std::size_t(100 + k)].largerThanOutput);
    }
}

void TLogoArea::VRK_610_d1LINFINDEXchange(TVRK_610_d &, int) { recordInfo(); }
void TLogoArea::VRK_610_d1LINFPIXELSIZchange(TVRK_610_d &, int) { recordInfo(); }
void TLogoArea::VRK_610_d1LINFLINESIZchange(TVRK_610_d &, int) { recordInfo(); }

void TLogoArea::recordInfo()
{
    // Each of the three LINF reports rewrites the whole record from the driver's current values.
    // The record therefore holds whatever was current at the last of those reports.
    const std::uint32_t n = driver().LINFINDEX();
    // m_info has 256 entries, so index 0 and anything above 255 are dropped.
    if (n < 1 || n > 255)
        return;
    PictureInfo &r = m_info[n];
    r.width = driver().LINFPIXELSIZ();
    r.lines = driver().LINFLINESIZ();
    r.outputWidth = driver().OHSIZM();
    r.outputLines = driver().OVSIZM();
    // Both dimensions must exceed the output. For example, 1920×1080 on a 1280×720 output is too
    // large, but 1920×600 on the same output is not.
    r.largerThanOutput = r.width > r.outputWidth && r.lines > r.outputLines;
    // Only logo indices 1..9 and frame indices 101..104 affect the menus. Any other index is just
    // stored.
    if (n <= 9)
        refreshLogoEnabling();
    else if (n >= 101 && n <= 104)
        refreshFrameEnabling();
}

void TLogoArea::requeryLogoInformation()
{
    // Only the logo indices are written here, one after another. Frame records 101..104 are not
    // requested.
    for (std::uint32_t n = 1; n <= 9; ++n)
        driver().setLINFINDEX(n);
}

// --- captions ------------------------------------------------------------------------------

QString TLogoArea::logoState(int logo) const
{
    return memoryState(logoEmpty(logo), shell().settings.names.logos.at(std::size_t(logo - 1)));
}

QString TLogoArea::frameState(int frame) const
{
    return memoryState(frameEmpty(frame), shell().settings.names.frames.at(std::size_t(frame - 1)));
}

void TLogoArea::refreshCaptions()
{
    const QList<QAction *> logos = m_logoMenu->actions();
    for (int k = 1; k <= 9; ++k)
        logos[*logo_menu::positionOfLogo(std::uint32_t(k))]->setText(app::literalCaption(logoState(k)));
    const QList<QAction *> frames = m_frameMenu->actions();
    for (int k = 1; k <= 4; ++k)
        frames[frame_menu::kFirstFrame + k - 1]->setText(app::literalCaption(frameState(k)));
    // The fade caption always carries the operator's frame name, even when the frame is empty.
    for (int k = 1; k <= 4; ++k)
        emit fadeFrameCaptionChanged(k, QStringLiteral("Fade frame n°%1 (").arg(k) +
                                            app::literalCaption(shell().settings.names.frames[std::size_t(k - 1)]) +
                                            QLatin1Char(')'));
    refreshFrameEnabling();  // the frame source buttons take their captions
    showSelectors();  // the selectors read their captions again
    // New captions can change the widest item, so the selectors are sized again.
    fitSelectors();
    emit captionsChanged();
}

bool TLogoArea::menuItemShown(bool frames, int position) const
{
    const QList<QAction *> items = (frames ? m_frameMenu : m_logoMenu)->actions();
    // An out-of-range position counts as not shown instead of failing.
    return position >= 0 && position < items.size() && items[position]->isVisible();
}

std::vector<QString> TLogoArea::menuCaptions(bool frames) const
{
    std::vector<QString> captions;
    QMenu *menu = frames ? m_frameMenu : m_logoMenu;
    // The logo list covers positions 0..11, separators included, so each caption's index equals
    // its menu position, as storeEntries expects.
    const int count = frames ? frame_menu::kCount : logo_menu::kAnimated + 1;
    const QList<QAction *> items = menu->actions();
    for (int p = 0; p < count; ++p)
        captions.push_back(picture::withoutAccelerator(items[p]->text()));
    return captions;
}

}  // namespace varnel::logos
