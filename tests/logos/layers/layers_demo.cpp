// A look at the "Logo && Frame" page: the application as it starts (settings
// file next to this program, the link it names), with the Settings window
// opened on the page once the device has answered its register dump, and the
// operator's choice of a mode tab. For screenshots and manual checks, not a test.
//
//   layers_demo MODE [store] [SHOT.png]
//
// MODE is the tab chosen (0 use .. 4 erase); "store" then records logo 4 so the
// storing bar shows. SHOT.png, when given, receives a picture of the screen
// three seconds after the choice, and the program ends.
#include "app/settings_window/settings_window.h"
#include "shell/startup.h"
#include "device/link/qt_link.h"
#include "device/link/serial_ports.h"
#include "logos/layers/logo_area.h"
#include "logos/layers/logo_frame_page.h"
#include "widgets/controls/gestion_slide.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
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

    auto *page = main->room<varnel::logos::TLogoFramePage>();
    auto *settings = main->room<varnel::app::TForm_Settings>();
    const QStringList args = app.arguments();
    const int mode = args.size() > 1 ? args[1].toInt() : 0;
    const bool store = args.contains(QStringLiteral("store"));
    const QString shot = args.size() > 2 && args.last().endsWith(QStringLiteral(".png")) ? args.last() : QString();
    auto *wait = new QTimer(page);
    QElapsedTimer since;
    since.start();
    QObject::connect(wait, &QTimer::timeout, page, [=] {
        if (!main->shell().queryDone && since.elapsed() < 20000)
            return;
        wait->stop();
        settings->show();
        settings->move(main->x() + 20, main->frameGeometry().bottom() + 10);
        settings->slide()->setItemIndex(settings->slide()->indexOf(page));
        if (mode == 0)  // input 1 shows logo 3, chosen in its logo 1 selector
            main->room<varnel::logos::TLogoArea>()->selectorChosen(1, 1, 4);
        page->modeStrip(varnel::logos::TLogoFramePage::kMain)->setCurrentIndex(mode);
        if (store)
            QTimer::singleShot(800, page, [page] {
                page->storePressed(varnel::logos::TLogoFramePage::kMain);
                for (QAction *a : page->storeList()->actions())
                    if (a->text().startsWith(QStringLiteral("Record logo n°4")))
                        a->trigger();
                page->storeList()->close();
            });
        if (!shot.isEmpty())
            QTimer::singleShot(3000, page, [shot] {
                QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
                QCoreApplication::quit();
            });
    });
    wait->start(200);
    return app.exec();
}
