#pragma once
// TLogoFramePage: the "Logo && Frame" page of the Settings window. A "Main" and
// a "Preview" tab, each with a "Mode:" strip: the main strip chooses the layer
// mode the device works in (use, record a still logo, an animated logo or a
// frame, erase) or opens the loader ("Transfer"); the preview strip has the use
// mode only. The device's LMODE decides what both tabs show: logo positions,
// transparency and fade in use; the capture area, luma key and STORE in the
// record modes; the erase buttons in the erase modes.
//
// The page also runs the store cycle: STORE drops a list of the memories to
// record into, the device reports LSTORE 1 while it stores and 0 when done; the
// storing bar shows the progress, the store's duration calibrates the expected
// time kept in the timing file, and the logo information is asked for again.
//
// The page's jobs have their own files: building a side's groups
// (logo_frame_page_sides.cpp), the erase buttons (logo_frame_page_erase.cpp) and
// the store cycle (logo_frame_page_store.cpp); this one wires the page, follows
// the mode and the inputs, and shows the recording time.

#include "widgets/room/room.h"
#include "logos/layers/channel_request.h"
#include "logos/storing/store_cycle.h"

#include <QWidget>

#include <array>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollBar;
class QTabBar;
class QTabWidget;

namespace varnel::picture {
class TRegisterSliderSet;
}

namespace varnel::logos {

class TLogoArea;
class TLogoFrameLoad;
class TScaledSlider;
class TStoringBar;

class TLogoFramePage : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Logo && Frame";
    static constexpr int kMain = 0;
    static constexpr int kPreview = 1;

    explicit TLogoFramePage(app::RoomContext &context);
    ~TLogoFramePage() override;

    /// The rooms this page works with (the shell's wiring gives them, before
    /// initialise()); each may be missing.
    void setNeighbours(TLogoArea *area, TLogoFrameLoad *loader, TStoringBar *bar, QWidget *settingsWindow)
    {
        m_area = area;
        m_loader = loader;
        m_bar = bar;
        m_settingsWindow = settingsWindow;
    }
    /// The picture position and size controls, which show the same sliders as
    /// the "Image" page.
    struct SliderView {
        Reg reg;
        QScrollBar *bar;
        QLineEdit *edit;
    };
    std::vector<SliderView> pictureSliderViews() const;

    /// Follows the logo area, the loader and the storing bar.
    void initialise() override;
    void applyModel(int model) override;

    // Operator actions, as the controls run them.
    /// A tab of the main "Mode:" strip was chosen.
    void modeTabChosen(int tab);
    /// STORE on a tab: the list of memories drops down under it.
    void storePressed(int side);
    /// An entry of the STORE list was chosen.
    void storeEntryChosen(std::uint32_t memory, const QString &text);
    /// Erase button `index` (see eraseButton()).
    void erasePressed(int index);
    /// The Settings window lost activation: a record or erase mode ends when the
    /// main window is the active one (judged once the event loop has settled).
    void settingsDeactivated();

    void VRK_610_d1LSTOREchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ICHMchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1ICHPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1PCHANchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1Connected(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LGLOGO1change(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LGLOGO2change(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LLUMTYPEchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LPIXELSIZ1Mchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LLINESIZ1Mchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LPIXELSIZ1Pchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LLINESIZ1Pchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LTIMECAPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LNFRAMESCAPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LREFRESHCAPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LFMAXCAPchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LINFREFRESHchange(TVRK_610_d &sender, int nroVarnel);

    /// Seconds the store about to run should take (the gauge's maximum).
    int expectedStoreSeconds();
    /// The path of the timing file.
    QString timingFilePath() const;

    // What is shown, for tests.
    QTabBar *modeStrip(int side) const { return m_sides[std::size_t(side)].modes; }
    QPushButton *storeButton(int side) const { return m_sides[std::size_t(side)].store; }
    QMenu *storeList() const { return m_storeList; }
    QPushButton *eraseButton(int index) const { return m_erase.at(std::size_t(index)); }
    QLabel *logoLabel(int side, int slot) const { return m_sides[std::size_t(side)].logoLabels[std::size_t(slot - 1)]; }
    QWidget *group(int side, const char *name) const;
    QScrollBar *recordingTimeBar() const { return m_recordingBar; }
    QLineEdit *recordingTimeBox() const { return m_recordingBox; }
    picture::TRegisterSliderSet *sliders() const { return m_sliders; }
    const TStoreCycle &storeCycle() const { return m_cycle; }
    const TChannelRequest &channelRequest() const { return m_channel; }
    const QString &storingText() const { return m_storingText; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Side {
        QWidget *tab = nullptr;
        QTabBar *modes = nullptr;
        QWidget *framing = nullptr;
        std::array<QGroupBox *, 2> logos{};
        std::array<QLabel *, 2> logoLabels{};
        QGroupBox *fade = nullptr;
        QGroupBox *capture = nullptr;
        QGroupBox *luma = nullptr;
        QGroupBox *picture = nullptr;
        QButtonGroup *lumaType = nullptr;
        QPushButton *store = nullptr;
        std::array<QScrollBar *, 4> pictureBars{};
        std::array<QLineEdit *, 4> pictureEdits{};
        /// Logo 1 / logo 2 position and transparency controls, enabled together
        /// (the logo 1 position edits apart: the record modes disable them).
        std::array<std::vector<QWidget *>, 2> positionControls;
        std::vector<QLineEdit *> logo1Edits;
    };
    void buildSide(int side);
    QGroupBox *buildLogoGroup(int side, int slot, QWidget *host);
    QGroupBox *buildFadeGroup(int side, QWidget *host);
    QGroupBox *buildCaptureGroup(int side, QWidget *host);
    QGroupBox *buildLumaGroup(int side, QWidget *host);
    QGroupBox *buildPictureGroup(int side, QWidget *host);
    QWidget *buildRecordingTime(QWidget *host);
    QWidget *buildEraseButtons(QWidget *host);
    /// The input now on a side's output (ICHM / ICHP).
    std::uint32_t inputOf(int side) const;
    void showMode();
    /// The input on a side's output changed.
    void inputChanged(int side);
    /// Enables the logo position controls and refreshes the mode-0 labels.
    void refreshPositions();
    void refreshEraseCaptions();
    void refreshRecordingTime();
    void refreshLumaType();
    void refreshStoreMaximum();
    void putModeStripBack();
    void storeTick();

    TChannelRequest m_channel;
    TStoreCycle m_cycle;
    QString m_storingText;
    int m_returnTab = 0;
    bool m_previewOutput = true;

    QTabWidget *m_outputs = nullptr;
    std::array<Side, 2> m_sides;
    picture::TRegisterSliderSet *m_sliders = nullptr;
    std::array<std::array<TScaledSlider *, 2>, 2> m_transparency{};  ///< [side][slot]
    TScaledSlider *m_fade = nullptr;
    QWidget *m_recording = nullptr;
    QScrollBar *m_recordingBar = nullptr;
    QLineEdit *m_recordingBox = nullptr;
    QWidget *m_eraseArea = nullptr;
    std::array<QPushButton *, 15> m_erase{};
    QMenu *m_storeList = nullptr;

    TLogoArea *m_area = nullptr;
    TLogoFrameLoad *m_loader = nullptr;
    TStoringBar *m_bar = nullptr;
    QWidget *m_settingsWindow = nullptr;
};

}  // namespace varnel::logos
