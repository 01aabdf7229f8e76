// Timing program: the capture area of the double-logo framing control dragged
// for two seconds (mouse moves at 60 Hz) against the simulated device over its
// paced pseudo-terminal at 9600 baud, in real time. Each run drags once with the
// control's write queues (paced by the device's reports) and once writing every
// move as it comes. Prints the LHPCAP and LVPCAP writes sent, the characters
// sent, and how long after the release the device reported the final position
// with every write answered; with several runs, the medians of each mode.
//   capture_drag_timing [path/to/varnel-sim] [drag-ms] [runs]
#include "device/hub/notification_hub.h"
#include "logos/framing/cadrage_double_logo.h"
#include "sim_serial_device.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <limits>
#include <vector>

using namespace varnel;
using namespace varnel::logos;
using varnel::bench::waitFor;

namespace {

constexpr int kMoveHz = 60;

struct Result {
    int writes = 0;   // LHPCAP and LVPCAP
    int answers = 0;  // their reports, counted from the first write of the drag
    std::size_t chars = 0;
    double dragMs = 0;
    double finalMs = -1;
};

void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

Result drag(TVRK_610_d &driver, bool paced, double dragMs, int run)
{
    Result r;
    NotificationHub hub(driver);
    TCadrageDoubleLogo control(QStringLiteral("CadrageDoubleLogoMain"));
    control.show();
    bool counting = false;
    auto fed = [&](Reg reg, FramingValue v) {
        return hub.subscribe(reg, [&, reg, v](TVRK_610_d &d, int) {
            r.answers += counting && (reg == Reg::LHPCAP || reg == Reg::LVPCAP) ? 1 : 0;
            control.setValue(v, int(d.ReadVar(reg)));
        });
    };
    const auto subs = std::array{
        fed(Reg::LHPCAP, FramingValue::LHPCAP),
        fed(Reg::LVPCAP, FramingValue::LVPCAP),
        fed(Reg::LHSCAP, FramingValue::LHSCAP),
        fed(Reg::LVSCAP, FramingValue::LVSCAP),
        hub.subscribe(Reg::LMODE, [&](TVRK_610_d &d, int) { control.setLmode(int(d.LMODE())); }),
        hub.subscribe(Event::OnSentString,
                      [&](TVRK_610_d &d, int) {
                          const std::string &s = d.sentString();
                          if (!counting || s == "?")
                              return;
                          r.chars += s.size();
                          r.writes += s.ends_with("LU") || s.ends_with("Lu") ? 1 : 0;
                      }),
    };
    QObject::connect(&control, &TCadrageDoubleLogo::changed, [&](FramingValue v, MoveCode) {
        if (!paced)
            return;
        if (v == FramingValue::LHPCAP)
            driver.setLHPCAP(std::uint32_t(control.value(v)));
        else if (v == FramingValue::LVPCAP)
            driver.setLVPCAP(std::uint32_t(control.value(v)));
    });
    control.setOutputSize(int(driver.OHSIZM()), int(driver.OVSIZM()));
    // A capture area of 100 x 100 at the origin, in the record mode.
    driver.setLMODE(1);
    driver.setLHSCAP(100);
    driver.setLVSCAP(100);
    driver.setLHPCAP(std::uint32_t(run));
    driver.setLVPCAP(std::uint32_t(run));
    waitFor([&] { return driver.LMODE() == 1 && driver.LVPCAP() == std::uint32_t(run) && driver.LVSCAP() == 100; },
            5000);
    waitFor([] { return false; }, 300);
    control.setLmode(1);
    for (auto [reg, v] : {std::pair{Reg::LHPCAP, FramingValue::LHPCAP}, {Reg::LVPCAP, FramingValue::LVPCAP},
                          {Reg::LHSCAP, FramingValue::LHSCAP}, {Reg::LVSCAP, FramingValue::LVSCAP}})
        control.setValue(v, int(driver.ReadVar(reg)));

    const CaptureBox c = control.model().capture();
    const QPoint start(c.x0 + 10, c.y0 + 10);
    const int moves = int(dragMs * kMoveHz / 1000);
    const QPoint travel(180, 120);
    QPoint last = start;
    QElapsedTimer clock;
    clock.start();
    counting = true;
    mouse(&control, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= moves; ++i) {
        while (clock.nsecsElapsed() / 1e6 < 1000.0 * i / kMoveHz)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        last = start + travel * i / moves;
        mouse(&control, QEvent::MouseMove, last, Qt::NoButton, Qt::LeftButton);
        if (!paced) {
            const AreaSize a = control.model().area();
            driver.setLHPCAP(std::uint32_t(pixelToCapture(last.x() - 10, a.width)));
            driver.setLVPCAP(std::uint32_t(pixelToCapture(last.y() - 10, a.height)));
        }
    }
    r.dragMs = clock.nsecsElapsed() / 1e6;
    mouse(&control, QEvent::MouseButtonRelease, last, Qt::LeftButton, Qt::NoButton);
    const qint64 releasedNs = clock.nsecsElapsed();
    const AreaSize a = control.model().area();
    const auto finalH = std::uint32_t(pixelToCapture(last.x() - 10, a.width));
    const auto finalV = std::uint32_t(pixelToCapture(last.y() - 10, a.height));
    if (waitFor([&] { return r.answers >= r.writes && driver.LHPCAP() == finalH && driver.LVPCAP() == finalV; },
                120000))
        r.finalMs = (clock.nsecsElapsed() - releasedNs) / 1e6;
    counting = false;
    waitFor([] { return false; }, 1500);
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double dragMs = argc > 2 ? std::atof(argv[2]) : 2000.0;
    const int runs = std::max(1, argc > 3 ? std::atoi(argv[3]) : 1);
    const auto device = bench::startSerialDevice(bench::simulatorPath(argc, argv), "capture_drag_timing", Reg::OHSIZM);
    if (!device)
        return 2;
    const int moves = int(dragMs * kMoveHz / 1000);
    std::vector<double> writes[2];
    std::vector<double> settle[2];
    for (int run = 0; run < runs; ++run) {
        for (bool paced : {true, false}) {
            // Each drag starts from a position of its own (kept small: the drag has to fit).
            const Result r = drag(*device->driver, paced, dragMs, (2 * run + (paced ? 0 : 1)) % 40);
            std::printf("%-14s capture area dragged %d moves at %d Hz in %6.0f ms: %4d LHPCAP/LVPCAP writes, %5zu "
                        "characters sent, final position reported %8.1f ms after the release\n",
                        paced ? "queued" : "every move", moves, kMoveHz, r.dragMs, r.writes, r.chars, r.finalMs);
            std::fflush(stdout);
            writes[paced ? 0 : 1].push_back(r.writes);
            settle[paced ? 0 : 1].push_back(r.finalMs < 0 ? std::numeric_limits<double>::infinity() : r.finalMs);
        }
    }
    if (runs > 1)
        for (int mode = 0; mode < 2; ++mode)
            std::printf("median of %d %-10s %6.0f writes for %d moves (two coordinates each), settled %8.1f ms "
                        "after the release\n",
                        runs, mode == 0 ? "queued:" : "every move:", median(writes[mode]), moves,
                        median(settle[mode]));
    return 0;
}
