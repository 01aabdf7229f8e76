#pragma once
// What the look-and-check demos share (not tests): the application started as
// it really starts (settings file next to the program, the link it names, no
// splash), main window shown, and a step run once the device has answered its
// register dump (or after 20 s without it).
//
//   auto start = test::startForALook(app);
//   test::whenDeviceAnswered(*start->mainWindow(), room, [=] { ... });

#include "device/link/qt_link.h"
#include "device/link/serial_ports.h"
#include "shell/startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

namespace varnel::test {

inline std::unique_ptr<app::AppStart> startForALook(QApplication &application)
{
    app::StartupOptions options;
    options.makeDriver = [] { return makeQtDriver(); };
    options.discoverSerialPorts = [] { return availableSerialPorts(); };
    options.showSplash = false;
    auto start = std::make_unique<app::AppStart>(std::move(options));
    start->run();
    QObject::connect(start->mainWindow(), &app::TForm_Main_VarnelOrla::closed, &application,
                     &QCoreApplication::quit);
    start->mainWindow()->show();
    return start;
}

/// Runs `then` (once, in `context`) when the device's dump is done, or after 20 s.
inline void whenDeviceAnswered(app::TForm_Main_VarnelOrla &main, QObject *context, std::function<void()> then)
{
    auto *wait = new QTimer(context);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    QObject::connect(wait, &QTimer::timeout, context, [&main, wait, since, then = std::move(then)] {
        if (!main.shell().queryDone && since->elapsed() < 20000)
            return;
        wait->stop();
        then();
    });
    wait->start(200);
}

/// After `ms`, a picture of the whole screen in `path`, and the program ends.
inline void screenshotAndQuit(QObject *context, int ms, const QString &path)
{
    QTimer::singleShot(ms, context, [path] {
        QGuiApplication::primaryScreen()->grabWindow(0).save(path);
        QCoreApplication::quit();
    });
}

}  // namespace varnel::test
