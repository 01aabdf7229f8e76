#pragma once
// Program start: the splash window, the 21 windows created once in the order of
// the room registry and living until exit, and the main window's initialisation.

#include "shell/main_window.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QProgressBar;

namespace varnel::app {

/// TForm_PageAccueil: the splash window shown while the program starts.
class TForm_PageAccueil : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSteps = 23;
    explicit TForm_PageAccueil(QWidget *parent = nullptr);
    void StepIt();
    int position() const;

private:
    QProgressBar *m_progress = nullptr;
};

/// The window rows of `rooms`, in creation order (the main window first).
std::vector<RoomRow> startupWindows(const std::vector<RoomRow> &rooms = defaultRooms());

struct StartupOptions {
    /// The driver of the run; empty: a driver without transports.
    std::function<std::unique_ptr<TVRK_610_d>()> makeDriver;
    /// Everything else the main window takes (link seam, prompter, clock, rooms).
    std::function<MainWindowOptions()> windowOptions;
    /// The serial ports that can be opened now, in ascending order.
    std::function<QStringList()> discoverSerialPorts;
    /// The ports that exist but may not be opened, with their devices' groups.
    std::function<QList<QPair<QString, QString>>()> discoverDeniedSerialPorts;
    /// The settings file; empty: "VarnelSerie.ini" where the program keeps it.
    QString settingsPath;
    bool showSplash = true;
};

/// Runs the start-up and owns what it created until the program ends.
class AppStart {
public:
    explicit AppStart(StartupOptions options);
    ~AppStart();

    /// Splash, application title, the windows, the initialisation; the splash is
    /// freed also when a step throws.
    void run();

    TForm_Main_VarnelOrla *mainWindow() const { return m_main.get(); }
    /// A start-up window by class name (nullptr if unknown).
    QWidget *window(const QString &className) const;
    /// Class names in the order the windows were created.
    QStringList creationOrder() const { return m_order; }
    /// Splash progress steps taken (23 after a complete start).
    int splashSteps() const { return m_splashSteps; }

private:
    StartupOptions m_options;
    std::unique_ptr<TForm_Main_VarnelOrla> m_main;
    QStringList m_order;
    int m_splashSteps = 0;
};

}  // namespace varnel::app
