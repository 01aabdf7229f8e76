#pragma once
// The whole application as a timing program needs it: started as the real one
// starts (every window, a settings file pointing at the device), main window
// shown, connected to a simulated VRK610 that runs in a child process (so its
// time is not counted), after the register dump has settled.
//
//   bench::ConnectedApp app;
//   if (!app.start(argc, argv)) return 1;   // forks the device, then QApplication
//   ... app.window() ...
#include "sim_host.h"
#include "sim_models.h"

#include "core/settings/settings_file.h"
#include "device/link/qt_link.h"
#include "shell/startup.h"

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace varnel::bench {

/// Runs the event loop for `ms` (an event loop of its own: quitting the
/// application's would close its windows).
inline void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class ConnectedApp {
public:
    ~ConnectedApp()
    {
        m_start.reset();
        if (m_device > 0) {
            ::kill(m_device, SIGTERM);
            ::waitpid(m_device, nullptr, 0);
        }
    }

    /// False, with the reason on standard error, when the device or the link did not come up.
    bool start(int &argc, char **argv)
    {
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0) {
            std::perror("pipe");
            return false;
        }
        m_device = ::fork();
        if (m_device < 0) {
            std::perror("fork");
            return false;
        }
        if (m_device == 0) {
            ::close(pipeEnds[0]);
            runDevice(pipeEnds[1], argc, argv);
        }
        ::close(pipeEnds[1]);
        quint16 port = 0;
        if (::read(pipeEnds[0], &port, sizeof port) != sizeof port || port == 0) {
            std::fprintf(stderr, "the simulated device did not start\n");
            return false;
        }

        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
            qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(argc, argv);

        const QString settingsPath = m_dir.filePath(QStringLiteral("VarnelSerie.ini"));
        TCheckSum_NordvikDeveloppement checksum;
        app::SettingsFile file(checksum);
        app::LinkParameters link;
        link.type = tConnectionType::CON_TCP;
        link.remoteAddress = QStringLiteral("127.0.0.1");
        link.remotePort = port;
        if (const QString error = file.write(settingsPath, app::AppSettings{}, link); !error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return false;
        }

        app::StartupOptions options;
        options.makeDriver = [] { return makeQtDriver(); };
        options.windowOptions = [] {
            app::MainWindowOptions o;
            o.prompter = std::make_unique<app::StderrPrompter>();
            return o;
        };
        options.discoverSerialPorts = [] { return QStringList(); };
        options.settingsPath = settingsPath;
        options.showSplash = false;
        m_start = std::make_unique<app::AppStart>(std::move(options));
        m_start->run();
        window()->show();

        TVRK_610_d &driver = window()->VRK_610_d1();
        for (int waited = 0; (window()->shell().notConnected || driver.queryall() != 0) && waited < 30; ++waited)
            runFor(1000);
        if (window()->shell().notConnected) {
            std::fprintf(stderr, "the device was not found on %s:%d (link type %d)\n",
                         driver.IpRemoteAddress().c_str(), driver.IpRemotePort(), int(driver.ConType()));
            return false;
        }
        runFor(3000);  // the register dump and the end-of-query duties settle
        return true;
    }

    app::TForm_Main_VarnelOrla *window() const { return m_start->mainWindow(); }

private:
    /// The simulated VRK610 on a free TCP port, which it writes to `portPipe`.
    [[noreturn]] static void runDevice(int portPipe, int argc, char **argv)
    {
        QCoreApplication app(argc, argv);
        sim::SimHost::Options options;
        options.tcp = true;
        options.tcpPort = 0;
        sim::SimHost device(*sim::findModel("VRK610"), options);
        QString error;
        quint16 port = 0;
        if (device.start(&error))
            port = device.tcpPort();
        if (::write(portPipe, &port, sizeof port) != sizeof port || port == 0)
            ::_exit(1);
        ::close(portPipe);
        ::_exit(app.exec());
    }

    pid_t m_device = -1;
    QTemporaryDir m_dir;
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<app::AppStart> m_start;
};

}  // namespace varnel::bench
