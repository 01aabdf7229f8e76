#pragma once
// TTransitionPage: the "Transition" page of the Settings window and the
// switch-effect menu of the TAKE area (published as the command
// "actionSwitchEffect", which the transition button opens).
//
// The switch effects (EFFSW 0..8) sit in a four-column radio group of sixteen
// items, the unused ones empty; the menu holds the same choices with the
// submenus "Clean Cut" and "Fade Frame". A fade through frame k is covered by a
// panel "Fade frame n°k (Empty)" while the device reports that frame empty
// (LEMPTYF) or the model lacks it; "Clean Fade " is covered unless the model
// has it and the device's option bit 1 (OPT) is set. The fade colour box and
// the frame fade timing (LFRAMEDUR, tenths of a second) complete the page.

#include "widgets/room/room.h"

#include <QColor>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStackedWidget;

namespace varnel::picture {

class TRegisterSlider;

/// One switch effect: its EFFSW value, radio group item and captions.
struct SwitchEffect {
    std::uint32_t value;
    int item;             ///< position in the sixteen-item radio group
    const char *caption;  ///< radio item caption
    const char *menuCaption;
};
/// The nine switch effects, by value.
extern const std::array<SwitchEffect, 9> kSwitchEffects;
/// The value at radio item `item`, if the item has one.
std::optional<std::uint32_t> switchEffectAt(int item);

class TTransitionPage : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Transition";
    static constexpr int kItems = 16;
    static constexpr int kColumns = 4;
    static constexpr int kFadeFrames = 4;

    explicit TTransitionPage(app::RoomContext &context);

    void applyModel(int model) override;

    // --- operator actions -------------------------------------------------------------------
    /// Radio item `item` was chosen: its value is sent (empty items send nothing).
    void itemChosen(int item);
    /// The fade colour box was clicked.
    void chooseFadeColour();
    /// Asks for a colour; none when the operator cancels (tests replace it).
    std::function<std::optional<QColor>(const QColor &current)> askColour;

    // --- notification handlers --------------------------------------------------------------
    void VRK_610_d1BCFREDchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1BCFGREENchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1BCFBLUEchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LFRAMEDURchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LEMPTYFchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1OPTchange(TVRK_610_d &sender, int nroVarnel);

    // --- what the logo and frame layer needs ------------------------------------------------------
    /// The radio item of "Fade frame n°k" (k = 1..4): 12..15.
    static int fadeFrameItem(int frame) { return 11 + frame; }
    /// Caption of the choice of frame k ("Fade frame n°k", or with the frame's name).
    void setFadeFrameCaption(int frame, const QString &caption);
    /// Covers (or uncovers) the choice of frame k with its "(Empty)" panel.
    void setFadeFrameCovered(int frame, bool covered);
    bool fadeFrameCovered(int frame) const;
    /// Frame k (1..4) is larger than the output: its fade stays covered even
    /// when the frame memory holds a picture.
    void setFadeFrameTooLarge(int frame, bool tooLarge);
    /// The "Fade Frame" label above the frame choices.
    QLabel *fadeFrameLabel() const { return m_fadeFrameLabel; }

    // --- what is shown -------------------------------------------------------------------------------
    QRadioButton *item(int item) const { return m_items.at(std::size_t(item)); }
    QLabel *cover(int item) const { return m_covers.at(std::size_t(item)); }
    bool covered(int item) const;
    QMenu *switchEffectMenu() const { return m_menu; }
    QAction *menuItem(std::uint32_t value) const { return m_menuItems.at(value); }
    QPushButton *fadeColourBox() const { return m_colourBox; }
    QColor fadeColour() const;
    QScrollBar *frameFadeBar() const { return m_frameFadeBar; }
    QLineEdit *frameFadeEdit() const { return m_frameFadeEdit; }
    /// Clean Fade is offered: the model has it and OPT bit 1 is set.
    bool cleanFadeOffered() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRadioGroup();
    void buildMenu();
    void buildFadeControls();
    void refreshSwitchEffect();
    void refreshColour();
    void refreshFrameFade();
    void refreshCovers();
    void setCovered(int item, bool covered);
    void frameFadeEntered();

    int m_frames = 4;
    bool m_cleanFadeModel = false;
    std::array<QRadioButton *, kItems> m_items{};
    std::array<QStackedWidget *, kItems> m_cells{};
    std::array<QLabel *, kItems> m_covers{};
    std::array<bool, kFadeFrames> m_frameEmpty{};
    std::array<bool, kFadeFrames> m_frameTooLarge{};
    QLabel *m_fadeFrameLabel = nullptr;
    QMenu *m_menu = nullptr;
    std::array<QAction *, 9> m_menuItems{};
    QPushButton *m_colourBox = nullptr;
    QWidget *m_frameFadeRow = nullptr;
    QScrollBar *m_frameFadeBar = nullptr;
    QLineEdit *m_frameFadeEdit = nullptr;
    QLabel *m_frameFadeSeconds = nullptr;
    QLabel *m_frameFadeCaption = nullptr;
    TRegisterSlider *m_frameFade = nullptr;
};

}  // namespace varnel::picture
