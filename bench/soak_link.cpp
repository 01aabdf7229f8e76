// The real Qt driver against the simulated device, for a chosen time, with the
// link's everyday faults: latency, answers split into pieces, dropped and
// garbage lines, and the connection closed every 20 seconds. After every
// recovery (the driver found the device again and its register dump went quiet)
// the driver's copy of all 289 registers is compared with the device's. Prints the reconnects, the lines exchanged and the
// registers that differ; exits 1 when registers still differ at the end.
//
//   soak_link [minutes]        (default 3)
// The simulator's headers come first: its device model has a member named emit.
#include "sim_host.h"
#include "sim_models.h"

#include "device/hub/notification_hub.h"
#include "device/link/qt_link.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

using namespace varnel;

namespace {

/// The registers whose copy differs from the device's, by name.
std::vector<std::string> differences(const TVRK_610_d &d, const sim::DeviceModel &device)
{
    std::vector<std::string> differ;
    for (int i = 0; i < kRegisterCount; ++i) {
        const auto index = std::uint16_t(i);
        const RegisterInfo &r = registerInfo(index);
        if (r.record.RespCode == "NULL" || index == idx(Reg::queryall))
            continue;  // never reported; the dump's own bracket
        bool same = true;
        switch (r.storage) {
        case Storage::PerChannel:
            for (int ch = 1; ch <= kChannelCount; ++ch)
                same = same && d.ReadChannelVar(index, ch) == device.channelValue(index, ch);
            break;
        case Storage::Octet:
        case Storage::Port:
            break;  // compared through the addresses below
        case Storage::Mask:
            same = d.NETMASK() == [&] {
                const std::uint32_t m = device.value(index) >= 32 ? 0 : ~((1u << device.value(index)) - 1u);
                return std::to_string(m >> 24) + "." + std::to_string((m >> 16) & 255) + "." +
                       std::to_string((m >> 8) & 255) + "." + std::to_string(m & 255);
            }();
            break;
        default:
            same = d.ReadVar(index) == device.value(index);
        }
        if (!same)
            differ.emplace_back(r.name);
    }
    const std::string addresses[3] = {d.LOCAL_IP(), d.REMOTE_IP(), d.GATEWAY_IP()};
    const char *const names[3] = {"LOCAL_IP", "REMOTE_IP", "GATEWAY_IP"};
    for (int a = 1; a <= 3; ++a) {
        std::string dotted;
        for (int o = 0; o < 4; ++o)
            dotted += (o ? "." : "") + std::to_string(device.octet(a, o));
        if (addresses[a - 1] != dotted)
            differ.emplace_back(names[a - 1]);
    }
    if (std::uint32_t(d.LOCAL_PORT()) != device.port(1))
        differ.emplace_back("LOCAL_PORT");
    if (std::uint32_t(d.REMOTE_PORT()) != device.port(2))
        differ.emplace_back("REMOTE_PORT");
    return differ;
}

}  // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const double minutes = argc > 1 ? std::atof(argv[1]) : 3.0;

    sim::SimHost::Options options;
    options.tcp = true;
    options.tcpPort = 0;
    options.faults.latencyMs = 5;
    options.faults.split = true;
    options.faults.dropShare = 0.005;
    options.faults.garbageShare = 0.01;
    options.faults.closeAfterS = 20;
    options.faults.seed = 7;
    sim::SimHost host(*sim::findModel("VRK610"), options);
    QString error;
    if (!host.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }

    auto driver = makeQtDriver();
    driver->SetRanges(&VarRanges, false);
    NotificationHub hub(*driver);
    long lines = 0;
    long reconnects = 0;
    long dumps = 0;
    std::vector<std::string> differ;
    bool wasConnected = false;
    auto counting = hub.subscribe(Event::OnRecString, [&](TVRK_610_d &, int) { ++lines; });
    auto link = hub.subscribe(Event::OnConnected, [&](TVRK_610_d &d, int) {
        if (d.Connected() && !wasConnected && dumps > 0)
            ++reconnects;
        wasConnected = d.Connected();
    });
    // Recovered: the dump was asked for and has gone quiet (a dump whose "#0"
    // was lost ends that way too).
    QTimer watch;
    std::uint8_t lastState = LS_IDLE;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const std::uint8_t state = driver->LinkState();
        if (state == LS_POLL && lastState == LS_SETTLE && driver->Connected()) {
            ++dumps;
            differ = differences(*driver, host.device());
            std::printf("recovery %ld: %zu registers differ%s\n", dumps, differ.size(),
                        differ.empty() ? "" : (" (first: " + differ.front() + ")").c_str());
            std::fflush(stdout);
        }
        lastState = state;
    });
    watch.start(50);
    driver->setIpRemoteAddress("127.0.0.1");
    driver->setIpRemotePort(host.tcpPort());
    driver->setConType(tConnectionType::CON_TCP);

    QTimer::singleShot(int(minutes * 60'000), &app, &QCoreApplication::quit);
    app.exec();
    // The last recovery's comparison stands: later reports of a dump cut short
    // by the next fault are still arriving.
    std::printf("minutes %.1f, reconnects %ld, dumps %ld, lines %ld, registers that differ %zu\n", minutes,
                reconnects, dumps, lines, differ.size());
    for (const std::string &name : differ)
        std::printf("  differs: %s\n", name.c_str());
    driver->setConType(tConnectionType::CON_NONE);
    return differ.empty() && dumps > 0 ? 0 : 1;
}
