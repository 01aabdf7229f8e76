// A look at the main window and the windows around it, for screenshots and
// manual checks, not a test. The application as it starts (settings file next
// to this program, the link it names); once the device has answered its
// register dump:
//   main_window_demo main    the main window alone;
//   main_window_demo about   About with its "Advanced >>" part shown;
//   main_window_demo pip     effect key 9 made a PiP key and chosen, so the PiP
//                            adjustment window opens by itself;
//   main_window_demo hint    the pointer's hint of a tool button, as hovering
//                            shows it;
//   main_window_demo sizes   prints the smallest and the wished size of the
//                            window and of its regions.
#include "picture/effects/effect_keys.h"
#include "shell/startup.h"
#include "device/link/qt_link.h"
#include "device/link/serial_ports.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

using namespace varnel;

namespace {

void scene(app::TForm_Main_VarnelOrla *main, const QString &name)
{
    if (name == QLatin1String("about")) {
        QWidget *about = main->window(QStringLiteral("TAbout_VRK"));
        about->move(main->frameGeometry().topLeft() + QPoint(80, 60));
        about->show();
        if (auto *advanced = about->findChild<QAbstractButton *>(QStringLiteral("buttonAdvanced")))
            advanced->click();
    } else if (name == QLatin1String("pip")) {
        auto *keys = main->room<picture::TEffectKeys>();
        keys->chooseType(9, picture::kEffectPip);
        keys->keyClicked(9);
    } else if (name == QLatin1String("sizes")) {
        // With the effect that shows the most controls.
        main->room<picture::TEffectKeys>()->chooseType(9, picture::kEffectPip);
        main->room<picture::TEffectKeys>()->keyClicked(9);
        QCoreApplication::processEvents();
        auto line = [](const QWidget *w) {
            std::printf("%-24s minimum %4dx%-4d wished %4dx%-4d now %4dx%d\n", qPrintable(w->objectName()),
                        w->minimumSizeHint().width(), w->minimumSizeHint().height(), w->sizeHint().width(),
                        w->sizeHint().height(), w->width(), w->height());
        };
        line(main);
        for (const char *region : {"regionInputs", "columnSwitching", "regionEffects", "columnTBar", "panelButtons",
                                   "statusBar", "groupInputSelection", "groupEffects", "tabEffectParameters"})
            if (auto *w = main->findChild<QWidget *>(QLatin1String(region)))
                line(w);
        std::fflush(stdout);
    } else if (name == QLatin1String("hint")) {
        // What hovering a tool button sends its window.
        auto *button = main->findChild<QToolButton *>(QStringLiteral("toolRs232LanSetup"));
        QStatusTipEvent tip(QStringLiteral("RS232/LAN Setup"));
        QCoreApplication::sendEvent(button, &tip);
    }
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app::StartupOptions options;
    options.makeDriver = [] { return makeQtDriver(); };
    options.discoverSerialPorts = [] { return availableSerialPorts(); };
    options.showSplash = false;
    app::AppStart start(std::move(options));
    start.run();
    auto *main = start.mainWindow();
    QObject::connect(main, &app::TForm_Main_VarnelOrla::closed, &app, &QCoreApplication::quit);
    main->move(0, 0);
    main->show();
    const QString name = app.arguments().value(1, QStringLiteral("main"));
    auto *wait = new QTimer(main);
    QElapsedTimer since;
    since.start();
    QObject::connect(wait, &QTimer::timeout, main, [=] {
        if (!main->shell().queryDone && since.elapsed() < 20000)
            return;
        wait->stop();
        scene(main, name);
    });
    wait->start(200);
    return app.exec();
}
