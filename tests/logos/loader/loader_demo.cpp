// A look at the loader window before the logo page that opens it exists: the
// application as it starts (settings file next to this program, the link it
// names), with the loader opened over it once the device has answered its
// register dump (whose LMODE report would close it). For screenshots and
// manual checks, not a test.
//
//   loader_demo [PICTURE [DESTINATION [KEYCOLOUR]]]
//
// PICTURE is loaded as if chosen in the open dialog; DESTINATION is a position
// of the destination list (4 is "Logo 3"); KEYCOLOUR ("#00a000") stands for
// the luma key colour of the settings file.
#include "shell/startup.h"
#include "device/link/qt_link.h"
#include "device/link/serial_ports.h"
#include "logos/loader/logo_frame_load.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    varnel::app::StartupOptions options;
    options.makeDriver = [] { return varnel::makeQtDriver(); };
    options.discoverSerialPorts = [] { return varnel::availableSerialPorts(); };
    options.showSplash = false;
    varnel::app::AppStart start(std::move(options));
    start.run();
    auto *main = start.mainWindow();
    QObject::connect(main, &varnel::app::TForm_Main_VarnelOrla::closed, &app, &QCoreApplication::quit);
    main->show();

    auto *loader = main->room<varnel::logos::TLogoFrameLoad>();
    const QStringList args = app.arguments();
    auto *wait = new QTimer(loader);
    QElapsedTimer since;
    since.start();
    QObject::connect(wait, &QTimer::timeout, loader, [=] {
        if (!main->shell().queryDone && since.elapsed() < 20000)
            return;
        wait->stop();
        if (args.size() > 3)
            loader->setLumaKeyColor(QColor(args[3]));
        loader->open();
        if (args.size() > 1)
            loader->load(args[1]);
        if (args.size() > 2)
            loader->setDestination(args[2].toInt());
        loader->open();  // the idle enabling for the destination
    });
    wait->start(200);
    return app.exec();
}
