#pragma once
// TLogoArea: the logo area of the main window's input panel, one logo 1 and one
// logo 2 selector per input presenting the logo menu, and the bookkeeping of the
// picture memories the layers use: the logo table (which logos each source shows),
// the global logo flags, the empty logo and frame memories, the picture
// information records and the captions of logos and frames wherever they show
// (menus, frame source buttons, the transition page's frame fades, the loader's
// destination list). The "Logo && Frame" page reads all of this from here.

#include "core/model/model_catalogue.h"
#include "widgets/room/room.h"
#include "logos/layers/layer_rules.h"

#include <QObject>

#include <array>

class QAction;
class QGridLayout;
class QLabel;
class QMenu;
class QWidget;

namespace varnel::picture {
class TSmallCombo;
}

namespace varnel::logos {

/// What the device reported of one picture memory (LINFINDEX 1..255).
struct PictureInfo {
    std::uint32_t width = 0, lines = 0;              ///< the picture
    std::uint32_t outputWidth = 0, outputLines = 0;  ///< the main output then
    bool largerThanOutput = false;
};

class TLogoArea : public QObject, public app::Room {
    Q_OBJECT
public:
    explicit TLogoArea(app::RoomContext &context);

    void applyModel(int model) override;
    /// The operator renamed logos or frames: once the device has said which
    /// memories are empty, every caption shows the new names.
    void namesChanged() override
    {
        if (m_emptiesReported)
            refreshCaptions();
    }

    /// Rewrites every logo and frame caption from the empty memories and the
    /// operator's names (also after the names change).
    void refreshCaptions();
    /// Asks for the information of logos 1..9 (LINFINDEX 1 .. 9).
    void requeryLogoInformation();

    // State, for the page and tests.
    std::uint32_t logoOf(int slot, std::uint32_t source) const { return m_table.logo(slot, source); }
    bool global(int slot) const { return m_global[slot == 2 ? 1 : 0]; }
    bool logoEmpty(int logo) const { return logo >= 1 && logo <= 9 && m_logoEmpty[std::size_t(logo - 1)]; }
    bool frameEmpty(int frame) const { return frame >= 1 && frame <= 4 && m_frameEmpty[std::size_t(frame - 1)]; }
    const PictureInfo &info(int index) const { return m_info.at(std::size_t(index)); }
    QMenu *logoMenu() const { return m_logoMenu; }
    QMenu *frameMenu() const { return m_frameMenu; }
    /// The captions of the logo menu items "None" .. "Animated Logo", or of the frame menu.
    std::vector<QString> menuCaptions(bool frames) const;
    /// Whether item `position` of the logo menu (or of the frame menu) is shown:
    /// the items of memories the model lacks are not.
    bool menuItemShown(bool frames, int position) const;
    /// "Empty" or the name of logo k (1..9) / frame k (1..4).
    QString logoState(int logo) const;
    QString frameState(int frame) const;
    picture::TSmallCombo *selector(int slot, int input) const
    {
        return m_selectors[slot == 2 ? 1 : 0].at(std::size_t(input));
    }

    /// The operator chose menu position `position` in the selector of `slot` for `input`.
    void selectorChosen(int slot, int input, int position);
    /// The selector is opening: the menu's "Normal"/"Global" and enabling follow it.
    void selectorOpening(int slot, int input);

    void VRK_610_d1LPLOGO1change(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LPLOGO2change(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LGLOGO1change(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LGLOGO2change(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LEMPTYLchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LEMPTYFchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LINFINDEXchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LINFPIXELSIZchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LINFLINESIZchange(TVRK_610_d &sender, int nroVarnel);

signals:
    /// The logos of the sources or the global flags changed.
    void logosChanged();
    /// The captions were rewritten (the loader's lists take them too).
    void captionsChanged();
    /// Frame memory `frame` (1..4) can be switched or not; `caption` names its
    /// source button.
    void frameSourceChanged(int frame, bool available, const QString &caption);
    /// Whether the picture in frame memory `frame` is larger than the output.
    void frameTooLargeChanged(int frame, bool tooLarge);
    /// The caption of the transition's fade to frame `frame`.
    void fadeFrameCaptionChanged(int frame, const QString &caption);

private:
    void buildMenus();
    void buildSelectors(QGridLayout *grid);
    /// Sizes the selectors for the menu's captions.
    void fitSelectors();
    void logoReported(int slot);
    /// Shows each selector on its input's logo.
    void showSelectors();
    /// A picture information record from LINFINDEX, LINFPIXELSIZ and LINFLINESIZ.
    void recordInfo();
    /// Disables the menu items of logos that are empty or larger than the output.
    void refreshLogoEnabling();
    void refreshFrameEnabling();
    bool frameUnusable(int frame) const;

    app::ModelFeatures m_features;
    TLogoTable m_table;
    std::array<bool, 2> m_global{};
    std::array<bool, 9> m_logoEmpty{};
    std::array<bool, 4> m_frameEmpty{};
    std::array<PictureInfo, 256> m_info{};
    QMenu *m_logoMenu = nullptr;
    QMenu *m_frameMenu = nullptr;
    QWidget *m_area = nullptr;  ///< the selectors' parent
    std::array<QLabel *, 2> m_slotLabels{};
    std::array<std::array<picture::TSmallCombo *, 9>, 2> m_selectors{};  ///< [slot][input 1..8]
    bool m_emptiesReported = false;  ///< LEMPTYL or LEMPTYF heard: the captions show names
};

}  // namespace varnel::logos
