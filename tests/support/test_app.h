#pragma once
// TestApp: the application's main window with its rooms, as start-up builds it,
// over a driver whose TCP transport records every write, with a recording
// prompter, no settings file and a data folder of its own. The link counts as
// connected, so writes go out.
//
//   TestApp app;                          // every room of the registry
//   app.receive(report(Reg::DEV, 41));    // a device reports
//   app.room<TInputSelection>()->...;
//   EXPECT_TRUE(app.take().empty());      // nothing was written back

#include "shell/connection_display.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "support/device_text.h"
#include "support/recording_prompter.h"
#include "support/recording_transport.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <optional>

namespace varnel::test {

/// The writes as one text, space-separated ("4PC 1PE").
inline QString joined(const std::vector<std::string> &writes)
{
    QStringList l;
    for (const auto &w : writes)
        l << QString::fromStdString(w);
    return l.join(QLatin1Char(' '));
}

/// The registry's rows, each group in reverse order (the main window's own row
/// still leads the windows, as start-up needs): rooms must not depend on the
/// order in which they are created.
inline std::vector<app::RoomRow> reversedRoomRows()
{
    std::vector<app::RoomRow> inWindow;
    std::vector<app::RoomRow> windows;
    std::vector<app::RoomRow> mainRow;
    for (const app::RoomRow &row : app::defaultRooms()) {
        if (row.kind != app::RoomKind::Window)
            inWindow.push_back(row);
        else if (!row.create)
            mainRow.push_back(row);
        else
            windows.push_back(row);
    }
    std::vector<app::RoomRow> rows(inWindow.rbegin(), inWindow.rend());
    rows.insert(rows.end(), mainRow.begin(), mainRow.end());
    rows.insert(rows.end(), windows.rbegin(), windows.rend());
    return rows;
}

struct TestAppOptions {
    /// DEV reported once everything exists (0: none).
    std::uint32_t dev = 0;
    /// The rooms; empty: the application's registry.
    std::vector<app::RoomRow> rooms;
    QStringList serialPorts;
    /// Ports that exist but may not be opened: (port, group).
    QList<QPair<QString, QString>> deniedSerialPorts;
    /// Reads and writes the link; empty: the driver's own.
    std::unique_ptr<app::LinkAccess> link;
    /// The driver; empty: one whose TCP transport records every write.
    std::unique_ptr<TVRK_610_d> driver;
    /// Where the auxiliary files (the picture list, ...) live; empty: a
    /// folder of the application's own, removed with it.
    QString dataFolder;
    /// The settings file read at start-up; empty: none.
    QString settingsPath;
    /// The clock rooms pace and time with; empty: the steady clock.
    app::SteadyClock clock;
    /// The remote control as a command line would choose it for the run.
    std::optional<app::RemoteSettings> remoteForThisRun;
    std::optional<app::TallySettings> tallyForThisRun;
    std::optional<app::OscSettings> oscForThisRun;
};

class TestApp {
public:
    /// The application with a device that reported `dev`.
    explicit TestApp(std::uint32_t dev) : TestApp(withDevice(dev)) {}
    explicit TestApp(TestAppOptions options = {})
    {
        std::unique_ptr<TVRK_610_d> driver = std::move(options.driver);
        const bool recording = !driver;
        if (recording) {
            driver = std::make_unique<TVRK_610_d>();
            auto transport = std::make_unique<RecordingTransport>();
            tcp = transport.get();
            driver->setTransport(tConnectionType::CON_TCP, std::move(transport));
            driver->setConType(tConnectionType::CON_TCP);
        }
        auto recorder = std::make_unique<RecordingPrompter>();
        prompter = recorder.get();
        app::MainWindowOptions o;
        o.prompter = std::move(recorder);
        o.rooms = options.rooms;
        o.link = std::move(options.link);
        o.clock = std::move(options.clock);
        o.remoteForThisRun = options.remoteForThisRun;
        o.tallyForThisRun = options.tallyForThisRun;
        o.oscForThisRun = options.oscForThisRun;
        window = std::make_unique<app::TForm_Main_VarnelOrla>(std::move(driver), std::move(o));
        window->shell().dataFolder = options.dataFolder.isEmpty() ? dataDir.path() : options.dataFolder;
        for (const app::RoomRow &row : app::startupWindows(options.rooms.empty() ? app::defaultRooms() : options.rooms))
            window->createWindow(row);
        window->setSerialPorts(options.serialPorts);
        window->setDeniedSerialPorts(options.deniedSerialPorts);
        window->setSettingsPath(options.settingsPath);
        window->initialise();
        if (!recording)
            return;
        this->driver().setConMode(tConnectionMode::MODE_VAR);  // the link is up: writes go out
        if (options.dev)
            receive(report(Reg::DEV, options.dev));
        tcp->clear();
    }

    TVRK_610_d &driver() { return window->VRK_610_d1(); }
    NotificationHub &hub() { return window->hub(); }
    app::ShellState &shell() { return window->shell(); }
    /// One arrival from the device; a model it reports reshapes the rooms when the
    /// arrival is done, as the event loop would.
    void receive(std::string_view text)
    {
        driver().ReceiveText(text);
        if (auto *display = window->room<app::TConnectionDisplay>())
            display->reshapeNow();
    }
    std::vector<std::string> take() { return tcp->take(); }

    template <class T>
    T &room()
    {
        T *r = window->room<T>();
        if (!r)
            qFatal("no room %s", typeid(T).name());
        return *r;
    }
    template <class T = QWidget>
    T *child(const QString &name)
    {
        for (QWidget *top : QList<QWidget *>{window.get()} + window->findChildren<QWidget *>())
            if (top->objectName() == name)
                if (auto *t = qobject_cast<T *>(top))
                    return t;
        qFatal("no child %s", qPrintable(name));
        return nullptr;
    }
    QWidget *startupWindow(const char *className) { return window->window(QString::fromLatin1(className)); }
    void tick(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            window->mainTimerTick();
    }
    void oneSecond() { tick(2); }

    static TestAppOptions withDevice(std::uint32_t dev)
    {
        TestAppOptions o;
        o.dev = dev;
        return o;
    }

    QTemporaryDir dataDir;  // before the window: it outlives it
    std::unique_ptr<app::TForm_Main_VarnelOrla> window;
    RecordingTransport *tcp = nullptr;
    RecordingPrompter *prompter = nullptr;
};

}  // namespace varnel::test
