// The VarnelSerie remote-control application.
#include "device/link/qt_link.h"
#include "device/link/serial_ports.h"
#include "remote/server/remote_launch.h"
#include "remote/settings/remote_control_page.h"
#include "remote/settings/osc_panel.h"
#include "shell/signal_close.h"
#include "shell/startup.h"
#include "widgets/room/first_paint_mark.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

/// "--help" is answered before the windowing system is asked for anything.
bool helpAsked(int argc, char *argv[])
{
    // Starts at 1 to skip the program name; any one of the four spellings, anywhere in the
    // arguments, is enough.
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "--help-all") || !std::strcmp(argv[i], "-h") ||
            !std::strcmp(argv[i], "-?"))
            return true;
    return false;
}

void tell(const QString &text)
{
    // Every diagnostic goes to standard error with the program's prefix.
    std::fprintf(stderr, "varnelserie: %s\n", qPrintable(text));
}

}  // namespace

int main(int argc, char *argv[])
{
    // Only a core application is built here, so printing help needs no display; the help text goes
    // to standard output and the exit code is 0.
    if (helpAsked(argc, argv)) {
        QCoreApplication core(argc, argv);
        std::fputs(qPrintable(varnel::remote::readLaunchArguments(QCoreApplication::arguments()).help), stdout);
        return 0;
    }
    QApplication app(argc, argv);
    const varnel::remote::LaunchArguments launch = varnel::remote::readLaunchArguments(QApplication::arguments());
    // A bad command line ends the run with code 2 before any window is built.
    if (!launch.error.isEmpty()) {
        tell(launch.error);
        return 2;
    }
    // From the first moment: a signal during start-up's message boxes too.
    varnel::app::TerminationSignals termination(&app);
    // A QPointer stays null until the main window is set at the assignment below, and becomes null
    // again if that window is deleted. Until then, link error boxes open without a parent.
    QPointer<QWidget> errorParent;

    varnel::app::StartupOptions options;
    options.makeDriver = [&errorParent] {
        auto driver = varnel::makeQtDriver();
        driver->setLinkErrorHandler([&errorParent](varnel::TVRK_610_d &, const std::string &text) {
            // Non-modal, so the event loop (and the link) keeps running.
            auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("VarnelSerie"),
                                        QString::fromStdString(text), QMessageBox::Ok, errorParent);
            // The box frees itself once it is closed, since nothing else keeps it.
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        });
        return driver;
    };
    options.windowOptions = [&launch] {
        varnel::app::MainWindowOptions o;
        o.remoteForThisRun = launch.remote;
        o.tallyForThisRun = launch.tally;
        o.oscForThisRun = launch.osc;
        return o;
    };
    // Both lists come from one look at the system's ports, gathered while the
    // windows are built and tested when start-up asks for the first.
    std::future<QList<QSerialPortInfo>> portInfos = varnel::enumerateSerialPortsAsync();
    std::optional<varnel::SerialPortScan> ports;
    // A std::future yields its value only once, so the first call scans and caches the result, and
    // both discovery lambdas share that one scan through these references.
    const auto scanned = [&ports, &portInfos]() -> const varnel::SerialPortScan & {
        if (!ports)
            ports = varnel::scanSerialPorts(portInfos.get());
        return *ports;
    };
    options.discoverSerialPorts = [scanned] { return scanned().usable; };
    options.discoverDeniedSerialPorts = [scanned] {
        QList<QPair<QString, QString>> denied;
        for (const varnel::DeniedSerialPort &p : scanned().denied)
            denied.append({p.name, p.group});
        return denied;
    };

    varnel::app::AppStart start(std::move(options));
    start.run();
    auto *main = start.mainWindow();
    // From here on, link error boxes are parented to the main window.
    errorParent = main;
    QObject::connect(main, &varnel::app::TForm_Main_VarnelOrla::closed, &app, &QCoreApplication::quit);
    // A signal that arrived during start-up: the window is handed over and main returns without
    // entering the event loop.
    if (termination.requested()) {  // came during start-up: stop as "Exit" would
        termination.setWindow(main);
        return 0;
    }
    termination.setWindow(main);

    // A requested remote control that is not serving fails the run with code 2 and its status
    // text.
    if (launch.remote) {
        const auto *remote = main->room<varnel::remote::TRemoteControlPage>();
        if (!remote || !remote->serving()) {
            tell(remote ? remote->statusText() : QStringLiteral("the remote control is not built in"));
            return 2;
        }
        // The address without its token: a token is never printed.
        tell(QStringLiteral("remote control at %1").arg(QUrl(remote->address()).adjusted(QUrl::RemoveQuery).toString()));
    }
    // The same check for OSC: it must be listening, or the run ends with code 2.
    if (launch.osc) {
        const auto *remote = main->room<varnel::remote::TRemoteControlPage>();
        if (!remote || !remote->osc().listening()) {
            tell(remote ? remote->osc().statusText() : QStringLiteral("OSC is not built in"));
            return 2;
        }
        tell(QStringLiteral("OSC on %1 port %2").arg(launch.osc->listenAddress).arg(remote->osc().port()));
    }
    varnel::app::FirstPaintMark::watch(main);
    main->show();
    return app.exec();
}
