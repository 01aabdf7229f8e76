// The loader window against the simulated device, in real time over TCP on
// 127.0.0.1 and over the simulator's pseudo-terminal: a still logo goes to
// "Logo n°3" with the exact header records and ends at rest; an abort sends
// the abort record; a device that falls silent ends in "Transfer timed out."
// and answers the next poll at 9600 baud; a PNG's transparent pixels arrive
// keyed in the device's memory.
// The simulator's headers come first: its device model has a member named emit.
#include "sim_host.h"
#include "sim_models.h"

#include "device/link/qt_link.h"
#include "device/link/serial_transport.h"
#include "logos/loader/logo_form_progress.h"
#include "logos/loader/logo_frame_load.h"
#include "widgets/controls/small_combo.h"
#include "support/dump_watch.h"
#include "support/test_app.h"
#include "support/traffic_journal.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace varnel;
using namespace varnel::logos;
using namespace varnel::test;

namespace {

/// What the application and the device said last, printed when a test fails.
test::TrafficJournal g_journal;

/// The simulated device and what the application sent it.
struct Device {
    explicit Device(sim::FaultConfig faults = {}, bool serial = false)
    {
        sim::SimHost::Options options;
        options.tcp = !serial;
        options.serial = serial;
        options.tcpPort = 0;
        options.faults = faults;
        host = std::make_unique<sim::SimHost>(*sim::findModel("VRK610"), options);
        host->onTraffic = [this](const QString &, bool incoming, const QByteArray &bytes) {
            if (incoming)
                received += bytes;
        };
        g_journal.watch(*host);
    }
    /// The transfer records received, without their line ends.
    QStringList records() const
    {
        QStringList out;
        for (const QByteArray &line : received.split('\n'))
            if (const qsizetype colon = line.indexOf(':'); colon >= 0)  // "6LM" runs into the header
                out << QString::fromLatin1(line.mid(colon).trimmed());
        return out;
    }

    std::unique_ptr<sim::SimHost> host;
    QByteArray received;
    QString error;        ///< why the device could not start
    bool dumped = false;  ///< the application has read the device's every register
};

/// Starts `device` and the application connected to it, done with its
/// register dump; nothing when the device cannot start.
std::unique_ptr<TestApp> connectTo(Device &device, bool serial = false)
{
    if (!device.host->start(&device.error))
        return nullptr;
    TestAppOptions o;
    o.driver = makeQtDriver();
    auto app = std::make_unique<TestApp>(std::move(o));
    TVRK_610_d &d = app->driver();
    if (serial) {
        d.setPort(device.host->serialPath().toStdString());
        d.setConType(tConnectionType::CON_RS232);
    } else {
        d.setIpRemoteAddress("127.0.0.1");
        d.setIpRemotePort(device.host->tcpPort());
        d.setConType(tConnectionType::CON_TCP);
    }
    test::DumpWatch dump(app->hub());
    d.RestartTimer(1);  // probe at once rather than after the first period
    device.dumped = QTest::qWaitFor([&] { return dump.ended(); }, 20000);
    return app;
}

QString writePicture(const QTemporaryDir &dir, const QString &name, const QImage &img, const char *format)
{
    const QString path = dir.filePath(name);
    if (!img.save(path, format))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QImage pattern(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb((x * 7 + y) % 256, (y * 5) % 256, (x * y) % 256));
    return img;
}

/// The operator loads `path`, chooses `position` and presses "Transfer to Device".
void send(TLogoFrameLoad &loader, const QString &path, int position)
{
    loader.dialogs().openPicture = [path](QWidget *, const QString &) { return path; };
    loader.open();
    loader.findChild<QPushButton *>(QStringLiteral("Button_Load"))->click();
    picture::TSmallCombo *list = loader.destinationList();
    for (int i = 0; i < 20 && list->ItemIndex() != position; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    loader.findChild<QPushButton *>(QStringLiteral("Button_Transfer"))->click();
}

/// The stored picture as an image (RGB bytes).
QImage stored(const sim::StoredPicture &p)
{
    return QImage(p.rgb.data(), p.width, p.height(), p.width * 3, QImage::Format_RGB888).copy();
}

}  // namespace

class TestLoaderEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void init() { g_journal.clear(); }
    void cleanup() { g_journal.printIfFailed(); }
    void stillLogoReachesLogo3();
    void abortSendsTheAbortRecord();
    void silentDeviceTimesOutAndTheLinkComesBackAt9600();
    void transparentPngArrivesKeyed();
};

void TestLoaderEndToEnd::stillLogoReachesLogo3()
{
    Device device;
    auto app = connectTo(device);
    if (!app)
        QSKIP(qPrintable(QStringLiteral("cannot start the simulated device: ") + device.error));
    QVERIFY(device.dumped);
    TLogoFrameLoad &loader = app->room<TLogoFrameLoad>();
    QCOMPARE(loader.lumaLevel(), 16);  // the device's level, from its dump
    QTemporaryDir dir;
    send(loader, writePicture(dir, QStringLiteral("logo.bmp"), pattern(100, 50), "BMP"), 4);
    QVERIFY(loader.watching());
    QTRY_VERIFY_WITH_TIMEOUT(!loader.watching(), 60000);

    QCOMPARE(loader.statusText(), QString());
    QCOMPARE(loader.destination(), 0);
    QCOMPARE(loader.destinationList()->Text(), QStringLiteral("None"));
    const QStringList records = device.records();
    QVERIFY(records.size() > 6);
    QCOMPARE(records.mid(0, 4), (QStringList{":020001021203E6", ":040002020064003262", ":03000502010000F5", ":00000302FB"}));
    QCOMPARE(records.last(), QStringLiteral(":00000001FF"));
    QVERIFY(device.received.contains("6LM:020001021203E6\r\n"));

    const auto &memory = device.host->device().memory({false, 3});
    QVERIFY(memory.has_value());
    QVERIFY(memory->keyed);
    QImage sent;
    {
        std::lock_guard lock(loader.workPicture().mutex);
        sent = loader.workPicture().image.convertToFormat(QImage::Format_RGB888);
    }
    QCOMPARE(stored(*memory), sent);
    // The link is back to registers: the device's reports reach the windows again.
    QCOMPARE(app->driver().ConMode(), tConnectionMode::MODE_VAR);
    QTRY_VERIFY_WITH_TIMEOUT((app->driver().LEMPTYL() & 0x4) == 0, 15000);  // logo 3 no longer empty
    QTRY_COMPARE_WITH_TIMEOUT(loader.destinationList()->itemText(4), QStringLiteral("Logo n°3 (Logo 3)"), 15000);

    // The retrieving direction, which the window carries hidden, reads it back.
    auto *retrieve = loader.findChild<QPushButton *>(QStringLiteral("Button_Retrieve"));
    QVERIFY(retrieve->isHidden());
    loader.setDestination(4);
    loader.open();
    QVERIFY(retrieve->isEnabled());
    retrieve->click();
    QVERIFY(loader.watching());
    QTRY_VERIFY_WITH_TIMEOUT(!loader.watching(), 60000);
    QCOMPARE(loader.statusText(), QString());
    QCOMPARE(loader.displayedPicture().convertToFormat(QImage::Format_RGB888), sent);
}

void TestLoaderEndToEnd::abortSendsTheAbortRecord()
{
    sim::FaultConfig slow;
    slow.latencyMs = 3;  // long enough to abort in the middle
    Device device(slow);
    auto app = connectTo(device);
    if (!app)
        QSKIP(qPrintable(QStringLiteral("cannot start the simulated device: ") + device.error));
    QVERIFY(device.dumped);
    TLogoFrameLoad &loader = app->room<TLogoFrameLoad>();
    TLogoFormProgress &progress = app->room<TLogoFormProgress>();
    QTemporaryDir dir;
    send(loader, writePicture(dir, QStringLiteral("frame.bmp"), pattern(160, 120), "BMP"), 14);  // "Frame 2"
    QTRY_VERIFY_WITH_TIMEOUT(progress.progressBar()->value() > 0, 20000);
    QVERIFY(loader.watching());
    progress.abortButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!loader.watching(), 15000);

    QCOMPARE(loader.statusText(), QStringLiteral("Transfer aborted by user."));
    // The abort record is on its way when the window is done with it: over the
    // line it reaches the device a little later.
    QTRY_COMPARE_WITH_TIMEOUT(device.records().last(), QStringLiteral(":00000004FC"), 15000);
    QVERIFY(!device.host->device().memory({true, 2}).has_value());
    QVERIFY(progress.isHidden());
    // The device is still there and answers registers.
    QCOMPARE(app->driver().ConMode(), tConnectionMode::MODE_VAR);
    const std::uint32_t type = app->driver().LLUMTYPE();
    app->driver().setLLUMTYPE(1 - type);
    QTRY_COMPARE_WITH_TIMEOUT(app->driver().LLUMTYPE(), 1 - type, 15000);
}

void TestLoaderEndToEnd::silentDeviceTimesOutAndTheLinkComesBackAt9600()
{
    sim::FaultConfig silent;
    silent.unansweredRecord = 3;  // the frames record
    Device device(silent, true);
    auto app = connectTo(device, true);
    if (!app)
        QSKIP(qPrintable(QStringLiteral("cannot start the simulated device: ") + device.error));
    QVERIFY(device.dumped);
    TLogoFrameLoad &loader = app->room<TLogoFrameLoad>();
    auto *serial = dynamic_cast<SerialTransport *>(app->driver().transport(tConnectionType::CON_RS232));
    QVERIFY(serial);
    QTemporaryDir dir;
    send(loader, writePicture(dir, QStringLiteral("logo.bmp"), pattern(40, 20), "BMP"), 4);
    QTRY_COMPARE_WITH_TIMEOUT(serial->baudRate(), 115200, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!loader.watching(), 15000);
    QCOMPARE(loader.statusText(), QStringLiteral("Transfer timed out."));
    // The abort record is on its way when the window is done with it: over the
    // line it reaches the device a little later.
    QTRY_COMPARE_WITH_TIMEOUT(device.records().last(), QStringLiteral(":00000004FC"), 15000);
    QCOMPARE(serial->baudRate(), 9600);
    QCOMPARE(app->driver().ConMode(), tConnectionMode::MODE_VAR);

    // The next poll ("?") goes out and the device answers it.
    bool polled = false, answered = false;
    auto sent = app->hub().subscribe(Event::OnSentString, [&](TVRK_610_d &d, int) {
        if (d.sentString() == "?")
            polled = true;
    });
    auto dev = app->hub().subscribe(Reg::DEV, [&](TVRK_610_d &, int) {
        if (polled)
            answered = true;
    });
    QTRY_VERIFY_WITH_TIMEOUT(answered, 15000);
    QCOMPARE(serial->baudRate(), 9600);
    QVERIFY(app->driver().Connected());
    QVERIFY(!app->shell().notConnected);
}

void TestLoaderEndToEnd::transparentPngArrivesKeyed()
{
    Device device;
    auto app = connectTo(device);
    if (!app)
        QSKIP(qPrintable(QStringLiteral("cannot start the simulated device: ") + device.error));
    QVERIFY(device.dumped);
    TLogoFrameLoad &loader = app->room<TLogoFrameLoad>();
    // No luma key: what is keyed comes from the alpha channel alone.
    auto *edit = loader.findChild<QLineEdit *>(QStringLiteral("Edit_LumaKey"));
    edit->setText(QStringLiteral("0"));
    QTest::keyClick(edit, Qt::Key_Return);
    QTRY_COMPARE_WITH_TIMEOUT(int(app->driver().LLEVEL()), 0, 15000);
    QCOMPARE(loader.lumaLevel(), 0);

    QImage png(40, 20, QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            png.setPixel(x, y, x < 20 ? qRgba(90, 90, 90, 0) : qRgba(200, 100, 50, 255));
    png.setPixel(30, 10, qRgba(0, 0, 0, 255));
    QTemporaryDir dir;
    send(loader, writePicture(dir, QStringLiteral("logo.png"), png, "PNG"), 3);  // "Logo 2"
    QTRY_VERIFY_WITH_TIMEOUT(!loader.watching(), 60000);
    QCOMPARE(loader.statusText(), QString());
    QCOMPARE(device.records().first(), QStringLiteral(":020001021202E7"));  // keyed still logo, slot 2

    const auto &memory = device.host->device().memory({false, 2});
    QVERIFY(memory.has_value());
    QVERIFY(memory->keyed);
    const QImage got = stored(*memory);
    QCOMPARE(got.size(), QSize(40, 20));
    QCOMPARE(got.pixel(5, 5) & 0xFFFFFF, 0u);                             // transparent: black, keyed
    QCOMPARE(got.pixel(25, 5) & 0xFFFFFF, qRgb(200, 100, 50) & 0xFFFFFF);  // opaque: as drawn
    QCOMPARE(got.pixel(30, 10) & 0xFFFFFF, qRgb(1, 1, 1) & 0xFFFFFF);      // opaque black is not keyed
}

QTEST_MAIN(TestLoaderEndToEnd)
#include "tst_loader_end_to_end.moc"
