// A look at the "Remote control" page: the application as it starts (settings
// file next to this program, the link it names), the remote control turned on
// for this computer, and the Settings window opened on the page once the device
// has answered. For screenshots and manual checks, not a test.
//
//   remote_page_demo [SHOT.png]
//
// SHOT.png, when given, receives a picture of the screen two seconds later, and
// the program ends.
#include "app/settings_window/settings_window.h"
#include "device/link/qt_link.h"
#include "device/link/serial_ports.h"
#include "remote/settings/remote_control_page.h"
#include "shell/startup.h"
#include "widgets/controls/gestion_slide.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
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

    auto *page = main->room<varnel::remote::TRemoteControlPage>();
    auto *settings = main->room<varnel::app::TForm_Settings>();
    const QString shot = app.arguments().size() > 1 ? app.arguments().last() : QString();
    auto *wait = new QTimer(page);
    QElapsedTimer since;
    since.start();
    QObject::connect(wait, &QTimer::timeout, page, [=] {
        if (!main->shell().queryDone && since.elapsed() < 20000)
            return;
        wait->stop();
        settings->show();
        settings->move(main->x() + 60, main->y() + 120);
        settings->slide()->setItemIndex(settings->slide()->indexOf(page));
        page->findChild<QCheckBox *>(QStringLiteral("CheckBox_RemoteOn"))->setChecked(true);
        if (!shot.isEmpty())
            QTimer::singleShot(2000, page, [shot] {
                QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
                QCoreApplication::quit();
            });
    });
    wait->start(200);
    return app.exec();
}
