#pragma once
// TForm_Main_VarnelOrla: the application's main window. It owns the device driver
// VRK_610_d1 and its notification hub for the whole run, builds the menus, the
// empty regions and the status bar, creates every room from the registry and
// hands each one the room context, runs the 500 ms main timer, reads the settings
// file at start and writes it at shutdown. What the regions, pages and windows
// show is their rooms' business.

#include "widgets/room/customization_files.h"
#include "widgets/room/room_registry.h"
#include "core/settings/settings_store.h"
#include "widgets/binding/conversion.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QScrollArea;
class QTabWidget;
class QTimer;

namespace varnel::app {

class ShowKeys;
class TKeyboardShortcutsWindow;

struct MainWindowOptions {
    /// Reads and writes the driver's link properties; empty: the driver's own.
    std::unique_ptr<LinkAccess> link;
    /// Speaks to the operator; empty: message boxes.
    std::unique_ptr<MessagePrompter> prompter;
    /// The clock rooms pace and time with; empty: the steady clock.
    SteadyClock clock;
    /// The rooms to create; empty: the application's registry.
    std::vector<RoomRow> rooms;
    /// The remote control, tally and OSC the command line chose for this run.
    std::optional<RemoteSettings> remoteForThisRun;
    std::optional<TallySettings> tallyForThisRun;
    std::optional<OscSettings> oscForThisRun;
};

class TForm_Main_VarnelOrla : public QMainWindow, private RoomHost, public CustomizationFiles {
    Q_OBJECT
public:
    explicit TForm_Main_VarnelOrla(std::unique_ptr<TVRK_610_d> driver, MainWindowOptions options = {},
                                   QWidget *parent = nullptr);
    ~TForm_Main_VarnelOrla() override;

    TVRK_610_d &VRK_610_d1() { return *m_driver; }
    NotificationHub &hub() { return *m_hub; }
    RoomContext &roomContext() { return *m_context; }
    ShellState &shell() { return m_shell; }
    TimerSchedule &timer() { return m_schedule; }
    /// The show keys; the shell's wiring tells them their controls.
    ShowKeys &showKeys() { return *m_showKeys; }
    /// The two value scalings the sliders of the picture pages use: device
    /// 0..255 shown as -128..127, and zoom 0..200 shown as 100..200 percent.
    const picture::TConversion &Conversion1() const { return m_conversion1; }
    const picture::TConversion &Conversion_Zoom() const { return m_conversionZoom; }
    QStatusBar *statusBar() override { return QMainWindow::statusBar(); }

    // --- rooms ------------------------------------------------------------------------
    /// Creates the room of a window row (start-up calls it in row order).
    Room *createWindow(const RoomRow &row);
    /// Every room, in creation order.
    const std::vector<Room *> &rooms() const { return m_rooms; }
    /// The first room of type T, or nullptr.
    template <class T>
    T *room() const
    {
        for (Room *r : m_rooms)
            if (auto *t = dynamic_cast<T *>(r))
                return t;
        return nullptr;
    }
    /// A start-up window by class name (this window for "TForm_Main_VarnelOrla").
    QWidget *window(const QString &className) const;

    // --- start-up ----------------------------------------------------------------------
    /// The serial ports that can be opened now, in ascending order.
    void setSerialPorts(const QStringList &ports);
    /// The ports that exist but may not be opened, with their devices' groups.
    void setDeniedSerialPorts(const QList<QPair<QString, QString>> &ports) { m_shell.deniedSerialPorts = ports; }
    /// Where the settings file is read at start-up and written at shutdown.
    void setSettingsPath(const QString &path) { m_settings.setPath(path); }
    /// The one-time initialisation after all windows exist: ranges, rooms' last
    /// wiring, the settings file.
    void initialise();

    // --- operations ----------------------------------------------------------------------
    /// Reshapes every room for model `model` (0..13).
    void applyModel(int model);
    /// Tells every room that the operator's current names changed.
    void namesChanged();
    // CustomizationFiles
    SettingsReadResult readCustomization(const QString &path) override;
    QString writeCustomization(const QString &path) override;
    /// One tick of the 500 ms main timer (tests drive it directly).
    void mainTimerTick();
    /// Reads the settings file into the shell and the driver's link.
    SettingsReadResult readSettingsFile();
    /// Writes it; asks first when a read failed its checksum.
    QString writeSettingsFile();

signals:
    /// The window was closed (settings written, link closed): the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The window's size for its contents, within the screen's free area.
    QSize wishedSize() const;

private:
    // RoomHost
    QWidget *ownerWindow() override { return this; }
    QWidget *region(Region region) override;
    QAction *command(const QString &name) override;
    QTabWidget *settingsPages() override { return m_pages; }

    void buildMenus();
    void buildRegions();
    void buildStatusBar();
    Room *create(const RoomRow &row);
    QAction *addCommand(QMenu *menu, const QString &caption, const char *name);

    // Destroyed in reverse order: the hub lets go of the driver's handlers
    // before the driver goes.
    std::unique_ptr<TVRK_610_d> m_driver;
    std::unique_ptr<NotificationHub> m_hub;
    std::unique_ptr<control::Control> m_control;
    std::unique_ptr<LinkAccess> m_link;
    std::unique_ptr<MessagePrompter> m_prompter;
    picture::TConversion m_conversion1 = picture::TConversion::Conversion1();
    picture::TConversion m_conversionZoom = picture::TConversion::Conversion_Zoom();
    ShellState m_shell;
    TimerSchedule m_schedule;
    std::unique_ptr<RoomContext> m_context;
    TSettingsStore m_settings;
    std::vector<NotificationHub::Subscription> m_cacheFeed;
    std::vector<RoomRow> m_rows;
    std::vector<Room *> m_rooms;
    std::vector<std::pair<Region, QWidget *>> m_regions;
    QTabWidget *m_pages = nullptr;
    QTimer *m_mainTimer = nullptr;
    QScrollArea *m_scroller = nullptr;
    QAction *m_aboutAction = nullptr;
    ShowKeys *m_showKeys = nullptr;
    TKeyboardShortcutsWindow *m_shortcutsWindow = nullptr;
    bool m_closed = false;  ///< shutdown ran (a second close does nothing more)
};

}  // namespace varnel::app
