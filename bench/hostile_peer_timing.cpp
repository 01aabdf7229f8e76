// The whole application against a peer that behaves as no device should, with
// the figures the hostile-peer test leaves out: the memory the process holds
// after each behaviour, and the processor time it spends while the peer refuses
// connections.
//
//   hostile_peer_timing        (targets: < 50 MB growth, < 2 % of a core refused)
#include "app/shell/main_window.h"
#include "app/shell/startup.h"
#include "device/link/qt_link.h"
#include "support/hostile_peer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/resource.h>

using namespace varnel;

namespace {

double residentMb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    test::HostilePeer peer;
    if (!peer.listening()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 2;
    }
    app::StartupOptions options;
    options.makeDriver = [] { return makeQtDriver(); };
    options.windowOptions = [] {
        app::MainWindowOptions w;
        w.prompter = std::make_unique<app::StderrPrompter>();
        return w;
    };
    options.settingsPath = dir.filePath(QStringLiteral("VarnelSerie.ini"));
    options.showSplash = false;
    app::AppStart start(std::move(options));
    start.run();
    app::TForm_Main_VarnelOrla &window = *start.mainWindow();
    window.show();
    TVRK_610_d &d = window.VRK_610_d1();
    d.setIpRemoteAddress("127.0.0.1");
    d.setIpRemotePort(peer.port());
    auto reconnect = [&d] {
        d.setConType(tConnectionType::CON_NONE);
        d.setConType(tConnectionType::CON_TCP);
    };

    const double startMb = residentMb();
    std::printf("%-18s %8.1f MB\n", "start", startMb);
    const struct {
        test::HostilePeer::Mode mode;
        const char *name;
    } phases[] = {{test::HostilePeer::Flood, "20 MB, no line end"},
                  {test::HostilePeer::Garbage, "binary garbage"},
                  {test::HostilePeer::ManyReports, "200 000 lines"},
                  {test::HostilePeer::OddDev, "odd DEV answers"},
                  {test::HostilePeer::DumpNeverEnds, "dump never ends"},
                  {test::HostilePeer::SilentAfterDump, "silent after dump"}};
    double peakMb = startMb;
    for (const auto &p : phases) {
        peer.mode = p.mode;
        reconnect();
        QTest::qWait(6000);
        peakMb = std::max(peakMb, residentMb());
        std::printf("%-18s %8.1f MB\n", p.name, residentMb());
    }
    peer.mode = test::HostilePeer::AcceptClose;
    for (int i = 0; i < 200; ++i) {
        const int before = peer.accepts;
        reconnect();
        for (int w = 0; w < 100 && peer.accepts == before; ++w)
            QTest::qWait(10);
    }
    std::printf("%-18s %8.1f MB\n", "200 accept-close", residentMb());

    peer.refuse();
    reconnect();
    QTest::qWait(1000);
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(10000);
    const double share = 100.0 * (cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
    const double growth = std::max(peakMb, residentMb()) - startMb;
    std::printf("refused for 10 s: %.2f %% of a core\n", share);
    std::printf("memory growth:    %.1f MB (peak %.1f MB)\n", growth, std::max(peakMb, residentMb()));
    window.close();
    return growth < 50.0 && share < 2.0 ? 0 : 1;
}
