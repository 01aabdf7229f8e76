#pragma once
// What every window, page and main-window region (a "room") receives when it is
// created: the driver, the notification hub, the message prompter, the clock,
// what the shell keeps for everyone, the main window's places to put things, and
// the operator actions and show state that every surface shares.
// A room never receives the main window itself.

#include "control/control.h"
#include "core/inputs/input_tables.h"
#include "core/link/link_parameters.h"
#include "widgets/room/alert_text.h"
#include "core/prompt/message_prompter.h"
#include "widgets/room/timer_schedule.h"
#include "core/settings/settings_file.h"
#include "device/driver/vrk_610_d.h"
#include "device/hub/notification_hub.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

class QAction;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace varnel::app {

/// The main window's regions that rooms fill with their controls.
enum class Region {
    InputPanel,     ///< "Input selection": source buttons, logo buttons and combos
    SwitchButtons,  ///< top of the switching column: freeze and switch buttons
    EffectKeys,     ///< middle of the switching column: "Effect Keys:" and the keys
    TakeArea,       ///< bottom of the switching column: TAKE and the transition button
    EffectsPanel,   ///< "Effect selection": parameters, durations, PiP framing
    TBar,           ///< the T-bar column
    ButtonPanel,    ///< "Settings", "Status", "Customize"
    Overlay,        ///< panels shown over the whole surface (please wait, update notice)
};

/// The places the main window offers. Rooms take what they need at creation.
class RoomHost {
public:
    virtual ~RoomHost() = default;
    /// The owner of every window (windows live as long as it).
    virtual QWidget *ownerWindow() = 0;
    /// An empty container of the region, with a layout the room adds to.
    virtual QWidget *region(Region region) = 0;
    /// A menu or tool bar command by object name ("actionDeviceLanSetup");
    /// nullptr if there is none.
    virtual QAction *command(const QString &name) = 0;
    virtual QStatusBar *statusBar() = 0;
    /// The settings page set, which the "Settings" window presents.
    virtual QTabWidget *settingsPages() = 0;
};

/// What the shell keeps for every room.
struct ShellState {
    /// Catalogue index of the recognised model (0: Unknown); kept when the
    /// device is lost.
    int model = 0;
    /// True until a catalogue model is recognised, and again when DEV is 0.
    bool notConnected = true;
    /// The serial ports that could be opened at start-up.
    QStringList serialPorts;
    /// Ports that exist but refused to open for lack of permission, each with
    /// the group that owns its device: (port, group).
    QList<QPair<QString, QString>> deniedSerialPorts;
    /// The per-channel copy of the channel-indexed registers, brought up to
    /// date before any room hears a report.
    TChannelCache channels;
    /// Names, user effect presets and luma-key colour from the settings file.
    AppSettings settings;
    /// Reads and writes the driver's link properties.
    LinkAccess *link = nullptr;
    /// The text of the status bar's alert panel.
    AlertText alert;
    /// Set when the device has answered the full query; taken by the one-second
    /// phase that matches the user effect keys.
    bool queryDone = false;
    /// The output format list positions of main and preview, for the status
    /// panel; set by the "Output" page (a page hears a report before any window
    /// does); -1 until a value that has an item is reported.
    std::array<int, 2> outputFormatItems{-1, -1};
    /// Where the small auxiliary files live (picture list, ...); empty: the
    /// per-user data folder (app/settings/data_folder.h).
    QString dataFolder;
    /// The remote control, tally and OSC the command line chose for this run,
    /// in place of the saved ones.
    std::optional<RemoteSettings> remoteForThisRun;
    std::optional<TallySettings> tallyForThisRun;
    std::optional<OscSettings> oscForThisRun;
};

using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;

struct RoomContext {
    TVRK_610_d &driver;
    NotificationHub &hub;
    MessagePrompter &prompter;
    SteadyClock clock;
    ShellState &shell;
    RoomHost &host;
    TimerSchedule &timer;
    /// What an operator can do in a show, and the show state; a click handler
    /// calls an action here instead of writing registers itself.
    control::Control &control;
};

}  // namespace varnel::app
