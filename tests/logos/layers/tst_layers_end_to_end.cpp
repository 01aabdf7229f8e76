// The logo and frame page against the simulated device, in real time over TCP on
// 127.0.0.1: the record tab puts the device in record mode; a store into logo 4
// shows the storing bar until the device reports the end, then the bar fills and
// closes, the logo information is asked for again and the measured tempo goes
// into the timing file; a reconnect with the device still in record mode repeats
// nothing; an erase button erases and puts the device back in use; the
// "Transfer" tab opens the loader, which the device's mode report closes.
// About 20 s, most of it the store and the link's own probing.
// The simulator's headers come first: its device model has a member named emit.
#include "sim_host.h"
#include "sim_models.h"

#include "core/settings/data_folder.h"
#include "device/link/qt_link.h"
#include "logos/layers/layer_rules.h"
#include "logos/layers/logo_frame_page.h"
#include "logos/loader/logo_frame_load.h"
#include "logos/storing/storing_bar.h"
#include "support/dump_watch.h"
#include "support/test_app.h"

#include <QAction>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QtTest>

using namespace varnel;
using namespace varnel::logos;
using namespace varnel::test;

namespace {

/// What reached the device, as register writes ("4LC"), probes and queries left out.
QStringList writesIn(const QByteArray &bytes)
{
    QStringList out;
    QRegularExpression write(QStringLiteral("(\\d+)([A-Za-z]{1,4})"));
    auto it = write.globalMatch(QString::fromLatin1(bytes));
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0) != QStringLiteral("1#"))
            out << m.captured(0);
    }
    return out;
}

/// `wanted` appear in `writes` in this order (others may come between).
bool inOrder(const QStringList &writes, const QStringList &wanted)
{
    qsizetype at = 0;
    for (const QString &w : wanted) {
        at = writes.indexOf(w, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

}  // namespace

class TestLayersEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void recordEraseAndTransfer();
};

void TestLayersEndToEnd::recordEraseAndTransfer()
{
    sim::SimHost::Options options;
    options.tcp = true;
    options.tcpPort = 0;
    sim::SimHost device(*sim::findModel("VRK610"), options);
    QByteArray received;
    device.onTraffic = [&received](const QString &, bool incoming, const QByteArray &bytes) {
        if (incoming)
            received += bytes;
    };
    QString error;
    if (!device.start(&error))
        QSKIP(qPrintable(QStringLiteral("cannot start the simulated device: ") + error));

    TestAppOptions o;
    o.driver = makeQtDriver();
    TestApp app(std::move(o));
    TVRK_610_d &d = app.driver();
    d.setIpRemoteAddress("127.0.0.1");
    d.setIpRemotePort(device.tcpPort());
    DumpWatch dump(app.hub());
    d.setConType(tConnectionType::CON_TCP);
    d.RestartTimer(1);
    QTRY_VERIFY_WITH_TIMEOUT(dump.ended(), 20000);

    auto &page = app.room<TLogoFramePage>();
    auto &bar = app.room<TStoringBar>();
    auto &loader = app.room<TLogoFrameLoad>();
    const QString timing = page.timingFilePath();

    // The record tab: the device takes the mode and the page follows it.
    received.clear();
    page.modeStrip(TLogoFramePage::kMain)->setCurrentIndex(1);
    QTRY_COMPARE_WITH_TIMEOUT(d.LMODE(), 1u, 15000);
    QVERIFY(writesIn(received).contains(QStringLiteral("1LM")));
    QVERIFY(page.storeButton(TLogoFramePage::kMain)->isVisible() || page.storeButton(TLogoFramePage::kMain)->isVisibleTo(&page));
    // A capture of a quarter of the output in each direction: a store of a few seconds.
    d.setLHSCAP(64);
    d.setLVSCAP(64);
    QTRY_VERIFY_WITH_TIMEOUT(d.LHSCAP() == 64 && d.LVSCAP() == 64 && d.LPIXELSIZCAP() > 0, 15000);
    QVERIFY((d.LEMPTYL() & 8u) != 0);  // logo 4 is empty

    received.clear();
    page.storePressed(TLogoFramePage::kMain);
    QAction *entry = nullptr;
    for (QAction *a : page.storeList()->actions())
        if (a->text() == QStringLiteral("Record logo n°4 (Empty)"))
            entry = a;
    QVERIFY(entry);
    entry->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(bar.isVisible(), 15000);
    QVERIFY(inOrder(writesIn(received), {QStringLiteral("4LC"), QStringLiteral("1LR")}));
    QCOMPARE(bar.windowTitle(), QStringLiteral("Please Wait ..... Record logo n°4 "));
    QCOMPARE(page.storeButton(TLogoFramePage::kMain)->text(), QStringLiteral("STORING"));
    QVERIFY(!QFile::exists(timing) || !app::readTextLines(timing).lines.empty());
    const std::vector<std::string> before = app::readTextLines(timing).lines;

    // The device reports the end: the bar fills and closes, the information of
    // the nine logos is asked for, the tempo measured.
    received.clear();
    QTRY_COMPARE_WITH_TIMEOUT(d.LSTORE(), 0u, 20000);
    QVERIFY(page.storeCycle().seconds() >= 2);
    QTRY_VERIFY_WITH_TIMEOUT(!bar.isVisible(), 15000);
    QCOMPARE(bar.gauge()->value(), bar.gauge()->maximum());
    QCOMPARE(page.storeButton(TLogoFramePage::kMain)->text(), QStringLiteral("STORE"));
    QTRY_VERIFY_WITH_TIMEOUT(writesIn(received).contains(QStringLiteral("9LI")), 15000);
    QVERIFY(inOrder(writesIn(received), {"1LI", "2LI", "3LI", "4LI", "5LI", "6LI", "7LI", "8LI", "9LI"}));
    QCOMPARE(d.LEMPTYL() & 8u, 0u);  // logo 4 holds the capture now
    const std::vector<std::string> after = app::readTextLines(timing).lines;
    QVERIFY(after != before);
    const auto fixed = std::find_if(after.begin(), after.end(),
                                    [](const std::string &l) { return l.rfind("TempoFixedLogo=", 0) == 0; });
    QVERIFY(fixed != after.end());
    QVERIFY(*fixed != "TempoFixedLogo=240");
    QVERIFY(std::find(after.begin(), after.end(), "TempoAnimatedLogo=65535") != after.end());

    // A reconnect with the device still in record mode: the dump's LR0 repeats
    // neither the end of a store nor a calibration.
    d.setConType(tConnectionType::CON_NONE);
    QTRY_VERIFY_WITH_TIMEOUT(!d.Connected(), 15000);
    const int dumps = dump.ends();
    received.clear();
    d.setConType(tConnectionType::CON_TCP);
    d.RestartTimer(1);
    QTRY_VERIFY_WITH_TIMEOUT(dump.ends() > dumps, 20000);
    QTest::qWait(1200);  // a one-second phase or two
    QCOMPARE(d.LMODE(), 1u);
    QCOMPARE(writesIn(received), QStringList{});
    QCOMPARE(app::readTextLines(timing).lines, after);

    // "Erase logo n°1": erase mode, memory 1, start; the end puts the device back in use.
    page.modeStrip(TLogoFramePage::kMain)->setCurrentIndex(4);
    QTRY_COMPARE_WITH_TIMEOUT(d.LMODE(), 4u, 15000);
    QPushButton *erase = page.eraseButton(2);
    QVERIFY(erase->text().startsWith(QStringLiteral("Erase logo n°1 (")));
    received.clear();
    erase->click();
    QTRY_VERIFY_WITH_TIMEOUT(writesIn(received).contains(QStringLiteral("0LM")), 15000);
    QVERIFY(inOrder(writesIn(received), {"4LM", "1LC", "1LR", "0LM"}));
    QVERIFY(!bar.isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(d.LMODE(), 0u, 15000);
    QVERIFY((d.LEMPTYL() & 1u) != 0);
    QCOMPARE(erase->text(), QStringLiteral("Erase logo n°1 (Empty)"));

    // "Transfer" opens the loader; the device's mode report closes it at rest.
    page.modeStrip(TLogoFramePage::kMain)->setCurrentIndex(kTransferTab);
    QVERIFY(loader.isVisible());
    d.setLMODE(0);
    QTRY_VERIFY_WITH_TIMEOUT(!loader.isVisible(), 15000);
    QCOMPARE(page.modeStrip(TLogoFramePage::kMain)->currentIndex(), 0);
}

QTEST_MAIN(TestLayersEndToEnd)
#include "tst_layers_end_to_end.moc"
