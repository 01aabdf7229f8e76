#pragma once
// For the timing programs that run against varnel-sim's serial line in real
// time: the simulator started on a pseudo-terminal (9600 baud, timed like a
// serial line) and a driver connected to it once the register dump is read.

#include "device/link/qt_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <cstdio>
#include <functional>
#include <memory>

namespace varnel::bench {

/// Runs the event loop until `done` (true) or `timeoutMs` have passed (false).
inline bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

/// The simulator named by the first argument, else varnel-sim next to the program.
inline QString simulatorPath(int argc, char **argv)
{
    return argc > 1 ? QString::fromLocal8Bit(argv[1])
                    : QCoreApplication::applicationDirPath() + QStringLiteral("/varnel-sim");
}

/// The simulated device and the driver talking to it.
struct SerialDevice {
    QProcess sim;
    QString pty;
    std::unique_ptr<TVRK_610_d> driver;

    ~SerialDevice()
    {
        if (driver)
            driver->setConType(tConnectionType::CON_NONE);
        sim.terminate();
        sim.waitForFinished(3000);
    }
};

/// Starts `simPath` (a VRK610 on a new pseudo-terminal) and connects a driver;
/// ready once the dump has set `dumped` (a register the device never reports
/// as 0). nullptr, after a message naming `program`, when any step fails.
inline std::unique_ptr<SerialDevice> startSerialDevice(const QString &simPath, const char *program, Reg dumped)
{
    if (!QFileInfo(simPath).isExecutable()) {
        std::fprintf(stderr, "%s: no simulator at %s\n", program, qPrintable(simPath));
        return nullptr;
    }
    auto device = std::make_unique<SerialDevice>();
    device->sim.start(simPath, {QStringLiteral("--serial"), QStringLiteral("--model"), QStringLiteral("VRK610")});
    waitFor([&] {
        while (device->sim.canReadLine()) {
            const QString line = QString::fromLocal8Bit(device->sim.readLine()).trimmed();
            if (line.startsWith(QLatin1String("serial ")))
                device->pty = line.mid(7);
        }
        return !device->pty.isEmpty() || device->sim.state() == QProcess::NotRunning;
    }, 10000);
    if (device->pty.isEmpty()) {
        std::fprintf(stderr, "%s: the simulator did not open a serial line\n", program);
        return nullptr;
    }
    device->driver = makeQtDriver();
    TVRK_610_d &d = *device->driver;
    d.SetRanges(&VarRanges, false);
    d.setPort(device->pty.toStdString());
    d.setConType(tConnectionType::CON_RS232);
    QElapsedTimer up;
    up.start();
    if (!waitFor([&] { return d.DEV() != 0 && d.Connected(); }, 20000) ||
        !waitFor([&] { return d.queryall() == 0 && d.ReadVar(dumped) != 0; }, 30000)) {
        std::fprintf(stderr, "%s: no device on %s\n", program, qPrintable(device->pty));
        return nullptr;
    }
    waitFor([] { return false; }, 2500);  // the dump's tail and the first poll
    std::printf("device on %s (paced 9600 baud), link up and dump read in %.1f s\n", qPrintable(device->pty),
                up.elapsed() / 1000.0);
    return device;
}

}  // namespace varnel::bench
