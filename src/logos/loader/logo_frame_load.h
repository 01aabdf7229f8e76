#pragma once
// TLogoFrameLoad: the "Logos & Frames Loader" window. The operator loads a
// picture file (or drops one on the window), sees it as the device will key it,
// picks the picture memory it goes to and sends it. The window holds the picture
// (TLoaderPicture: the file, its preparation and the display) and the transfer
// watch (TTransferWatch: both workers and the 150 ms timer that follows the one
// started, never waiting on the user-interface thread, while TLogoFormProgress
// shows the progress). A strip of recent pictures keeps its list in
// "ImagesFile.ini".
//
// The luma key level and type are the device's LLEVEL and LLUMTYPE: the window
// follows their reports and sends what the operator chooses (the level through
// its paced TLumaLevelGroup). A report of LMODE closes the window, once any
// transfer under way has been seen to its end.

#include "widgets/room/room.h"
#include "logos/loader/loader_dialogs.h"
#include "logos/loader/loader_picture.h"
#include "logos/loader/loader_rules.h"
#include "logos/loader/transfer_watch.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

namespace varnel::picture {
class TSmallCombo;
}

namespace varnel::logos {

class TImageHistory;
class TLogoFormProgress;
class TLumaLevelGroup;
class TPictureArea;

class TLogoFrameLoad : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Logos & Frames Loader";
    static constexpr int kUpdateIntervalMs = TTransferWatch::kUpdateIntervalMs;
    static constexpr int kCloseAfterAbortMs = 200;

    // Texts of the window.
    static constexpr const char *kTextIdle = "Idle";
    static constexpr const char *kTextUpdating = "Updating...";
    static constexpr const char *kTextInProgress = "Transfer in progress...";
    static constexpr const char *kTextWrongEmplacement = "Wrong emplacement for still logo";
    static constexpr const char *kTextStillActive = "Transfer is still active.\nDo you want to abort ?";

    /// The operator's file and colour choices; tests replace them.
    using Dialogs = LoaderDialogs;

    explicit TLogoFrameLoad(app::RoomContext &context);
    ~TLogoFrameLoad() override;

    /// Reads the picture list.
    /// The progress window a transfer shows (set by the shell's wiring).
    void setProgressWindow(TLogoFormProgress *progress)
    {
        m_progress = progress;
        m_watch.setProgressWindow(progress);
    }
    void initialise() override;
    /// The luma key colour of the settings file; the destination captions from the names.
    void settingsApplied() override;
    void namesChanged() override { refreshCaptions(); }
    /// Hides the destinations the model has no memory for.
    void applyModel(int model) override;
    /// Ends a transfer under way (the link goes back to register mode) and
    /// writes the picture list if it changed.
    void shuttingDown() override;

    /// Opens the window modally, at rest ("Idle"). The "Transfer" tab of the
    /// logo page calls it.
    void open();
    /// Rewrites the destination captions ("Logo n°3 (Empty)") from the empty
    /// memories and the operator's names (after names change); until the device
    /// has reported its empty memories they keep their first captions ("Logo 3").
    void refreshCaptions();

    // Commands, as the buttons run them.
    /// "&Load...": with the open dialog; `path` given: that file without the
    /// dialog (a thumbnail, a dropped file). `addToHistory`: not for a thumbnail.
    void load(const QString &path = {}, bool addToHistory = true);
    void transferToDevice();
    /// The hidden "Retreive &from Device".
    void retrieveFromDevice();
    void save();
    void chooseBackgroundColour();
    void setDestination(int position);

    // Timers (tests call their ticks).
    void updateTick() { m_watch.updateTick(); }
    void elapsedTick() { m_watch.elapsedTick(); }

    void VRK_610_d1LMODEchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LLEVELchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LLUMTYPEchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LEMPTYLchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LEMPTYFchange(TVRK_610_d &sender, int nroVarnel);

    // State, for the logo page and tests.
    PictureKind kind() const { return m_picture.kind(); }
    const QString &fileName() const { return m_fileName; }
    int destination() const;
    int lumaLevel() const;
    int lumaType() const { return m_lumaType; }
    QColor lumaKeyColor() const { return m_lumaKeyColor; }
    /// Paints the colour box and presets the colour dialog.
    void setLumaKeyColor(const QColor &colour);
    QString statusText() const;
    QString elapsedPanelText() const;
    /// A transfer is being watched (the update timer runs).
    bool watching() const;
    bool busy() const { return m_busy; }
    /// The picture the display shows (the preview of a still).
    QImage displayedPicture() const;

    Dialogs &dialogs() { return m_dialogs; }
    TImageHistory *history() const { return m_history; }
    TThreadFrameRaw &sender() { return m_watch.sender(); }
    TThreadFrameReceive &receiver() { return m_watch.receiver(); }
    WorkPicture &workPicture() { return m_picture.work(); }
    picture::TSmallCombo *destinationList() const { return m_destination; }

signals:
    /// The window closed (the logo page puts its mode tab back).
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildControls();
    QWidget *buildPictureGroup();
    QWidget *buildDestinationGroup();
    QWidget *buildTypeGroup();
    QWidget *buildColourGroup();

    void applyEnabling(const LoaderEnabling &enabling);
    void idle(const QString &status);
    void setStatus(const QString &text);
    void failLoad(const QString &message);
    /// The luma key the still is prepared with.
    TLoaderPicture::LumaKey lumaKey() const;
    /// Prepares the source still with the current luma key settings and shows the preview.
    bool prepareStill() { return m_picture.prepareStill(lumaKey()); }
    /// The luma key changed: prepares the still again (after the transfer, if one is watched).
    void prepareAgain();
    void startWatch(TThreadFrame &worker);
    /// The watched transfer ended.
    void endWatch();
    void typeClicked(int type);

    Dialogs m_dialogs;

    // The picture, then the watch whose workers use it (they end first).
    TLoaderPicture m_picture{this};
    TTransferWatch m_watch;

    QString m_fileName;
    int m_lumaType = 0;
    QColor m_lumaKeyColor = Qt::white;
    bool m_busy = false;
    bool m_closePending = false;       ///< a report asked to close during a transfer
    bool m_closingAfterAbort = false;  ///< the operator chose to abort and close
    bool m_prepareAfterWatch = false;  ///< the luma key changed during a transfer
    /// LEMPTYL or LEMPTYF heard: the destinations name their memories (the rule
    /// of the logo menus, so that both show the same names at the same time).
    bool m_memoriesReported = false;

    TPictureArea *m_display = nullptr;
    QPushButton *m_load = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_transfer = nullptr;
    QPushButton *m_retrieve = nullptr;
    picture::TSmallCombo *m_destination = nullptr;
    QMenu *m_destinationMenu = nullptr;
    TLumaLevelGroup *m_luma = nullptr;
    QRadioButton *m_black = nullptr;
    QRadioButton *m_white = nullptr;
    QFrame *m_colourBox = nullptr;
    QPushButton *m_colourButton = nullptr;
    QWidget *m_typeGroup = nullptr;
    QWidget *m_colourGroup = nullptr;
    TImageHistory *m_history = nullptr;
    QLabel *m_state = nullptr;
    QLabel *m_elapsed = nullptr;
    TLogoFormProgress *m_progress = nullptr;
};

}  // namespace varnel::logos
