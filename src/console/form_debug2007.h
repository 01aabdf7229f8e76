#pragma once
// TForm_Debug2007: the service console ("Debug"), a technician's terminal on the
// device link. It sends raw text (typed, from 30 programmable buttons, from the
// register descriptions, or played from a text file), shows every line the
// device reports with its value in decimal, binary and hexadecimal (hiding the
// registers whose description box is cleared), and offers a number converter.
//
// It hears each matched line (OnRecString) after the windows, and what the
// application sends (OnSentString). While a picture transfer holds the link
// (raw mode) nothing of the console goes out: keys and buttons are refused with
// a note, the player waits. Its settings ("Debug2007.ini") and saved lines
// ("Debug2007.txt") live in the data folder.

#include "widgets/room/room.h"
#include "console/console_settings.h"
#include "console/console_traffic.h"
#include "console/send_modes.h"

#include <QMainWindow>
#include <QStringList>

#include <optional>
#include <set>

class QAction;
class QPlainTextEdit;
class QProgressBar;
class QTableView;
class QTimer;

namespace varnel::console {

class TCommandButtons;
class TConverterPanel;
class TDescriptionList;
class TPlayerPanel;
class TReceivedModel;
class TSendBox;

class TForm_Debug2007 : public QMainWindow, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Debug";
    static constexpr const char *kHeldNote = "Transfert d'image en cours : rien n'est envoyé.";
    static constexpr const char *kFileFilter = "Fichier Texte a envoyer sur la RS232 (*.txt)";
    /// Lines the journal keeps on screen (the export has the whole traffic).
    static constexpr int kJournalLines = 2000;
    /// How often the grid and the journal show what arrived meanwhile.
    static constexpr int kRefreshMs = 100;

    explicit TForm_Debug2007(app::RoomContext &context);
    ~TForm_Debug2007() override;

    /// The application closes: the settings are written if they changed.
    void shuttingDown() override;

    void VRK_610_d1RecString(TVRK_610_d &sender, int nroVarnel);
    void VRK_610_d1SentString(TVRK_610_d &sender, int nroVarnel);

    // --- sending ----------------------------------------------------------------
    /// The mode the send box works in: from the "Options..." choices, or 1 while
    /// the player plays.
    SendMode sendMode() const;
    void setSendOptions(bool direct, bool transmitCr);
    /// One write to the device, unless a picture transfer holds the link; true when sent.
    bool send(std::string_view bytes);
    /// A key of the send box (a Windows-1252 byte, Enter as CR) with the caret line.
    void keyTyped(char key, const QString &caretLine);
    /// Adds `text` to the send box on a new line and types it in mode 1: one
    /// write per character, CR left out; the progress bar counts them.
    void typeText(const QString &text);

    // --- the grid and its files -----------------------------------------------------
    /// "Clear All".
    void clearAll();
    /// "Save": the "Received" column to "Debug2007.txt" in the data folder; a
    /// failure is told. True when written.
    bool saveReceived();
    /// Received rows and sent commands, in order, to `path`; a failure is told.
    bool exportTraffic(const QString &path);
    /// Shows the grid's new rows and the journal's new lines now (the refresh
    /// timer does it a few times a second).
    void refreshViews();
    /// A row hovered: its description is selected and shown as the caption.
    void hoverRow(int row);
    /// A row double-clicked: its value goes into the converter, which shows.
    void pickRow(int row);
    void setTimeColumnShown(bool shown);
    /// The escaped view: the "Received" column with its control characters and
    /// other bytes escaped, and the journal of both directions under the grid.
    void setEscaped(bool escaped);

    // --- the player ------------------------------------------------------------------
    /// Opens the player on the text file `path`; a file that cannot be read or
    /// played is told and nothing opens. True when the player opened.
    bool openPlayer(const QString &path);
    TPlayerPanel *player() const { return m_player; }

    // --- settings --------------------------------------------------------------------
    /// Where the settings and the saved lines are kept (the data folder; tests
    /// give their own). Reads the settings found there.
    void setDataFolder(const QString &folder);
    ConsoleSettings settings() const;
    /// Writes "Debug2007.ini"; a failure is told. True when written.
    bool writeSettings();
    bool settingsChanged() const { return m_dirty; }

    // --- parts, for the shell and tests ---------------------------------------------
    const TConsoleTraffic &traffic() const { return m_traffic; }
    TReceivedModel *model() const { return m_model; }
    QTableView *grid() const { return m_grid; }
    TSendBox *sendBox() const { return m_sendBox; }
    TDescriptionList *descriptions() const { return m_descriptions; }
    TCommandButtons *commandButtons() const { return m_buttons; }
    TConverterPanel *converter() const { return m_converter; }
    QProgressBar *progress() const { return m_progress; }
    QPlainTextEdit *journal() const { return m_journal; }
    const std::set<std::string, std::less<>> &hiddenCodes() const { return m_hidden; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus();
    QWidget *buildSendColumn();
    QWidget *buildReceivedColumn();
    void readSettings();
    void applySettings(const ConsoleSettings &s);
    void boxesChanged();
    void sendOptionsChanged();
    void playingChanged(bool playing);
    void closePlayer();
    void linkHeld();
    /// A line for the journal, shown at the next refresh.
    void journal(std::string line);
    void refreshSoon();
    std::int64_t nowMs() const;
    QString filePath(const char *name) const;

    std::chrono::steady_clock::time_point m_started;
    QString m_folder;
    TConsoleTraffic m_traffic;
    std::set<std::string, std::less<>> m_hidden;
    std::optional<SendMode> m_modeDuringPlay;
    bool m_dirty = false;
    QTimer *m_refresh = nullptr;
    bool m_follow = true;  ///< the grid follows the end (the operator has not scrolled up)
    QStringList m_journalPending;

    QAction *m_direct = nullptr;
    QAction *m_onEnter = nullptr;
    QAction *m_transmitCr = nullptr;
    QAction *m_forceConn = nullptr;
    QAction *m_timeColumn = nullptr;
    QAction *m_escapedView = nullptr;
    TSendBox *m_sendBox = nullptr;
    TDescriptionList *m_descriptions = nullptr;
    TCommandButtons *m_buttons = nullptr;
    TReceivedModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QPlainTextEdit *m_journal = nullptr;
    QProgressBar *m_progress = nullptr;
    TConverterPanel *m_converter = nullptr;
    TPlayerPanel *m_player = nullptr;
};

}  // namespace varnel::console
