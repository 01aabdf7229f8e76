#pragma once
// TLogoFrameLoad: the "Logos & Frames Loader" window. The operator loads a
// picture file (or drops one on the window), sees it as the device will key it,
// picks the picture memory it goes to and sends it. The window owns the work
// picture, its preparation and both transfer workers; it starts a worker and
// watches it with a 150 ms timer, never waiting on the user-interface thread,
// while TLogoFormProgress shows the progress. A strip of recent pictures keeps
// its list in "ImagesFile.ini".
//
// The luma key level and type are the device's LLEVEL and LLUMTYPE: the window
// follows their reports and sends what the operator chooses. A report of LMODE
// closes the window, once any transfer under way has been seen to its end.

#include "widgets/room/room.h"
#include "device/pacing/tampon_var.h"
#include "logos/loader/loader_rules.h"
#include "core/pictures/picture_preparation.h"
#include "device/transfer/counting_transfer_driver.h"
#include "device/transfer/queued_transfer_driver.h"
#include "device/transfer/thread_frame.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMovie;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTimer;

namespace varnel::picture {
class TSmallCombo;
}

namespace varnel::logos {

class TImageHistory;
class TLogoFormProgress;
class TPictureArea;

class TLogoFrameLoad : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Logos & Frames Loader";
    static constexpr int kUpdateIntervalMs = 150;
    static constexpr int kCloseAfterAbortMs = 200;

    // Texts of the window.
    static constexpr const char *kTextIdle = "Idle";
    static constexpr const char *kTextUpdating = "Updating...";
    static constexpr const char *kTextInProgress = "Transfer in progress...";
    static constexpr const char *kTextWrongEmplacement = "Wrong emplacement for still logo";
    static constexpr const char *kTextStillActive = "Transfer is still active.\nDo you want to abort ?";

    /// The operator's file and colour choices; tests replace them.
    struct Dialogs {
        /// A picture file to load, or empty (cancelled).
        std::function<QString(QWidget *parent, const QString &filter)> openPicture;
        /// The file to save the preview to and whether the JPEG filter was chosen; empty path: cancelled.
        std::function<std::pair<QString, bool>(QWidget *parent, const QStringList &filters)> savePicture;
        /// A colour, or nothing (cancelled).
        std::function<std::optional<QColor>(QWidget *parent, const QColor &current)> chooseColour;
    };

    explicit TLogoFrameLoad(app::RoomContext &context);
    ~TLogoFrameLoad() override;

    /// Reads the picture list.
    /// The progress window a transfer shows (set by the shell's wiring).
    void setProgressWindow(TLogoFormProgress *progress) { m_progress = progress; }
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
    void updateTick();
    void elapsedTick();

    void VRK_610_d1LMODEchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LLEVELchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LLUMTYPEchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LEMPTYLchange(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1LEMPTYFchange(TVRK_610_d &sender, int nroVarnel);

    // State, for the logo page and tests.
    PictureKind kind() const { return m_kind; }
    const QString &fileName() const { return m_fileName; }
    int destination() const;
    int lumaLevel() const { return m_level; }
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
    TThreadFrameRaw &sender() { return *m_sender; }
    TThreadFrameReceive &receiver() { return *m_receiver; }
    WorkPicture &workPicture() { return m_work; }
    picture::TSmallCombo *destinationList() const { return m_destination; }

signals:
    /// The window closed (the logo page puts its mode tab back).
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void buildControls();
    QWidget *buildPictureGroup();
    QWidget *buildDestinationGroup();
    QWidget *buildLumaGroup();
    QWidget *buildTypeGroup();
    QWidget *buildColourGroup();

    void applyEnabling(const LoaderEnabling &enabling);
    void idle(const QString &status);
    void setStatus(const QString &text);
    void failLoad(const QString &message);
    void clearPicture();
    /// The display stops playing the animation loaded before.
    void stopMovie();
    /// Prepares the source still with the current luma key settings and shows the preview.
    bool prepareStill();
    /// The luma key changed: prepares the still again (after the transfer, if one is watched).
    void prepareAgain();
    void startWatch(TThreadFrame &worker);
    void endWatch();

    // The luma key level: the operator's scroll, Enter in the edit, the device's report.
    void levelScrolled(int position);
    void levelEntered();
    void setLevel(int level);
    void sendLevel(int level);
    void showLevel();
    void typeClicked(int type);

    Dialogs m_dialogs;

    // The picture and the workers. The workers go first, then the drivers and
    // the picture they use.
    WorkPicture m_work;
    TPicturePreparation m_preparation{m_work};
    DirectTransferDriver m_direct;
    CountingTransferDriver m_counting{m_direct};
    QueuedTransferDriver m_queued{m_counting};
    std::unique_ptr<TThreadFrameRaw> m_sender;
    std::unique_ptr<TThreadFrameReceive> m_receiver;
    TThreadFrame *m_current = nullptr;

    PictureKind m_kind = PictureKind::None;
    QString m_fileName;
    QImage m_source;  ///< the still as loaded
    TPicturePreparation::AnimationResult m_animation;
    int m_level = 0;
    int m_lumaType = 0;
    QColor m_lumaKeyColor = Qt::white;
    bool m_busy = false;
    int m_elapsedSeconds = 0;
    TTamponVar m_levelBuffer;
    bool m_levelDragged = false;
    std::optional<TimeLeftEstimate> m_estimate;
    bool m_abortWanted = false;        ///< "Abort" pressed before the worker was busy
    bool m_closePending = false;       ///< a report asked to close during a transfer
    bool m_closingAfterAbort = false;  ///< the operator chose to abort and close
    bool m_prepareAfterWatch = false;  ///< the luma key changed during a transfer
    /// LEMPTYL or LEMPTYF heard: the destinations name their memories (the rule
    /// of the logo menus, so that both show the same names at the same time).
    bool m_memoriesReported = false;

    TPictureArea *m_picture = nullptr;
    QMovie *m_movie = nullptr;
    QPushButton *m_load = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_transfer = nullptr;
    QPushButton *m_retrieve = nullptr;
    picture::TSmallCombo *m_destination = nullptr;
    QMenu *m_destinationMenu = nullptr;
    QScrollBar *m_levelBar = nullptr;
    QLineEdit *m_levelEdit = nullptr;
    QRadioButton *m_black = nullptr;
    QRadioButton *m_white = nullptr;
    QFrame *m_colourBox = nullptr;
    QPushButton *m_colourButton = nullptr;
    QWidget *m_lumaGroup = nullptr;
    QWidget *m_typeGroup = nullptr;
    QWidget *m_colourGroup = nullptr;
    TImageHistory *m_history = nullptr;
    QLabel *m_state = nullptr;
    QLabel *m_elapsed = nullptr;
    QTimer *m_updateTimer = nullptr;
    QTimer *m_elapsedTimer = nullptr;
    TLogoFormProgress *m_progress = nullptr;
};

}  // namespace varnel::logos
