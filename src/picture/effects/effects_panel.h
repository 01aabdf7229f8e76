#pragma once
// TEffectsPanel: the "Effect selection" region of the main window, which edits
// the effect slot of the selected key: the effect name box, the duration with
// holding, the mask (with the size link and the 1:1 buttons), the intensity of
// a title, the PiP position and size with the place of the PiP framing control,
// the border options shown for a PiP, the opening and closing animations with
// their durations, and the animation demo.
//
// The panel shows a slot when the effect keys ask (redraw); the operator's
// edits go into the current slot and reach the device under the slot-send rule.
// It belongs to the effect keys room, which hears the device and drives it.
// The panel keeps the effect name, the duration and holding, the demo and which
// tabs show; the "Mask", "PiP" and "Border" tabs and the opening and closing
// groups are parts of their own, each redrawing itself when the panel does.

#include "widgets/room/room_context.h"
#include "picture/effects/effect_demo.h"
#include "picture/effects/effect_slots.h"

#include <QObject>
#include <QPixmap>
#include <QVector>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class QTimer;

namespace varnel::picture {

class TEffectAnimations;
class TEffectBorderTab;
class TEffectMaskTab;
class TEffectPipTab;
class TSlotSlider;
class TSmallCombo;

class TEffectsPanel : public QObject {
    Q_OBJECT
public:
    static constexpr int kDemoIntervalMs = 25;
    static constexpr int kDemoFrameSize = 64;  ///< frames of the strip file
    static constexpr int kDemoShownSize = 32;  ///< as the panel shows them
    static constexpr const char *kDemoFileName = "AnimationEffects.bmp";

    /// Builds the panel into the effects region; `effectMenu` is the effect list
    /// the effect name box shares with the keys' small menu buttons.
    TEffectsPanel(app::RoomContext &context, TEffectSlots &model, QMenu *effectMenu, QObject *parent);

    // --- what the keys ask ----------------------------------------------------------
    /// Shows slot `slot` as an effect of type `type` (the nine redraw steps).
    void redraw(int slot, std::uint32_t type);
    /// The effect name box shows `type`.
    void showType(std::uint32_t type);
    /// A mask or PiP register was reported: its slider follows (EFFPE also moves
    /// the intensity).
    void moveSlider(Reg reg, std::uint32_t value);
    /// An EFFOPT report: the border item, labels and enabled states.
    void showBorderOption(std::uint32_t option);
    /// While the shown effect runs: holding, the duration and the effect name
    /// box are locked.
    void setRunningLock(bool locked);
    /// The opening and closing panels take operator input again.
    void enableAnimations();
    void applyModel(int model);

    // --- the demo -----------------------------------------------------------------------
    /// Where the strip is looked for: next to the executable, else in the data folder.
    static QString demoStripPath();
    /// The 64 x 64 frames of a strip file, left to right, as 32 x 32 pictures;
    /// none for a missing or unreadable file.
    static QVector<QPixmap> loadDemoStrip(const QString &path);
    void setDemoStrip(QVector<QPixmap> frames);
    void setDemoAnimations(std::uint32_t opening, std::uint32_t closing);
    /// One tick of the demo timer.
    void demoTick();
    QTimer *demoTimer() const { return m_demoTimer; }
    const TEffectDemo &demo() const { return m_demo; }

    // --- controls, for the keys room and tests --------------------------------------------
    QGroupBox *panel() const { return m_group; }
    /// Where the PiP framing control goes.
    QFrame *framingHost() const;
    TSmallCombo *effectName() const { return m_effectName; }
    QScrollBar *durationBar() const { return m_durationBar; }
    QLineEdit *durationEdit() const { return m_durationEdit; }
    QPushButton *holding() const { return m_holding; }
    TSlotSlider *slider(Reg reg) const;
    TSlotSlider *intensity() const;
    QPushButton *sizeLink() const;
    QPushButton *oneToOne(bool horizontal) const;
    QRadioButton *animationButton(bool opening, std::uint32_t value) const;
    QSpinBox *animationSpin(bool opening) const;
    QLineEdit *animationEdit(bool opening) const;
    QTabWidget *parameterTabs() const { return m_tabs; }
    QGroupBox *group(const char *objectName) const;
    QLabel *demoPicture() const { return m_demoPicture; }
    int shownSlot() const { return m_shownSlot; }
    /// True while redraw() runs: what it sets must not be sent.
    bool redrawing() const { return m_redrawing; }
    std::uint32_t shownType() const { return m_shownType; }

signals:
    /// The operator chose a type in the effect name box (for the current slot).
    void typeChosen(std::uint32_t type);
    /// The operator chose an opening or closing animation.
    void animationChosen();
    /// The panel showed slot `slot` as type `type` (the PiP framing follows).
    void redrawn(int slot, std::uint32_t type);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildTop(QWidget *host);
    void durationScrolled(int position);
    void durationEntered();
    void refreshDurationEnabling();
    void holdingClicked(bool pressed);
    void showDemoFrame(int frame);
    void updateDemoTimer();

    app::RoomContext &m_context;
    TEffectSlots &m_slots;
    bool m_redrawing = false;
    bool m_locked = false;
    int m_shownSlot = 1;
    std::uint32_t m_shownType = kEffectCut;

    QGroupBox *m_group = nullptr;
    TSmallCombo *m_effectName = nullptr;
    QLabel *m_demoPicture = nullptr;
    QWidget *m_durationRow = nullptr;
    QScrollBar *m_durationBar = nullptr;
    QLineEdit *m_durationEdit = nullptr;
    QPushButton *m_holding = nullptr;
    QTabWidget *m_tabs = nullptr;
    TEffectMaskTab *m_maskTab = nullptr;
    TEffectPipTab *m_pipTab = nullptr;
    TEffectBorderTab *m_borderTab = nullptr;
    TEffectAnimations *m_animations = nullptr;

    TEffectDemo m_demo;
    QVector<QPixmap> m_demoFrames;
    int m_shownFrame = -1;
    QTimer *m_demoTimer = nullptr;
};

}  // namespace varnel::picture
