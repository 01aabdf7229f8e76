// The whole application against a peer that behaves as no device should, with
// the figures the hostile-peer test leaves out: the memory the process holds
// after each behaviour, and the processor time it spends while the peer refuses
// connections.
//
//   hostile_peer_timing        (targets: < 50 MB growth, < 2 % of a core refused)
#include "shell/main_window.h"
#include "shell/startup.h"
#include "device/link/qt_link.h"
#include "support/hostile_peer.h"
#include "cpu_time.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <string>

using namespace varnel;

namespace {

using bench::cpuSeconds;

// Converts the KiB figure to MB by dividing by 1024; when /proc cannot tell, the -1 becomes about
// -0.001 MB.
double residentMb()
{
    return double(bench::residentKiB()) / 1024.0;
}

}  // namespace

int main(int argc, char *argv[])
{
    // Set unconditionally, so the windows lay out off screen even when a display is present.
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
    // Passing through CON_NONE before CON_TCP makes each call a change of connection type, even
    // when the link is already TCP.
    auto reconnect = [&d] {
        d.setConType(tConnectionType::CON_NONE);
        d.setConType(tConnectionType::CON_TCP);
    };

    // The baseline is taken after startup but before the peer is contacted, so every phase's
    // growth is measured against it.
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
                  {test::HostilePeer::SilentAfterDump, "silent after dump"},
                  {test::HostilePeer::ModelFlips, "2 500 model flips"}};
    // The peak is tracked across phases because the memory a behaviour leaves may be freed before
    // the final reading.
    double peakMb = startMb;
    for (const auto &p : phases) {
        peer.mode = p.mode;
        reconnect();
        QTest::qWait(6000);
        peakMb = std::max(peakMb, residentMb());
        std::printf("%-18s %8.1f MB\n", p.name, residentMb());
    }
    peer.mode = test::HostilePeer::AcceptClose;
    // Each of the 200 reconnects waits up to 100 x 10 ms = 1 s for the peer's accept count to rise
    // before the next one.
    for (int i = 0; i < 200; ++i) {
        const int before = peer.accepts;
        reconnect();
        for (int w = 0; w < 100 && peer.accepts == before; ++w)
            QTest::qWait(10);
    }
    std::printf("%-18s %8.1f MB\n", "200 accept-close", residentMb());

    peer.refuse();
    reconnect();
    // This first second after the refusal is left out of the measurement.
    QTest::qWait(1000);
    const double cpu0 = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QTest::qWait(10000);
    // CPU seconds over wall seconds: for example, 0.15 s of CPU in 10 s gives 1.5 % of a core.
    const double share = 100.0 * (cpuSeconds() - cpu0) / (double(wall.elapsed()) / 1000.0);
    const double growth = std::max(peakMb, residentMb()) - startMb;
    std::printf("refused for 10 s: %.2f %% of a core\n", share);
    std::printf("memory growth:    %.1f MB (peak %.1f MB)\n", growth, std::max(peakMb, residentMb()));
    window.close();
    // The exit status is 0 only when both targets are met: growth under 50 MB and under 2 % of a
    // core while refused.
    return growth < 50.0 && share < 2.0 ? 0 : 1;
}
