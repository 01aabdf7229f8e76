// The effect keys, TAKE and the T-bar against the simulated device, in real
// time over TCP on 127.0.0.1: a user key press sends its memory, its type and
// its seventeen registers and the device keeps them in memory 7; TAKE runs the
// device's effect and the red and green highlights swap as it reports; the
// T-bar sends increasing positions, none twice, up and then (after the effect
// ended at the top) down; a new run of the application, whose settings file
// holds the presets, finds the device on memory 7: it asks for the effect
// again and presses the matching key within a second. About 25 s, most of it
// the link's own probing.
// The simulator's headers come first: its device model has a member named emit.
#include "sim_host.h"
#include "sim_models.h"

#include "app/inputs/input_selection.h"
#include "core/settings/settings_file.h"
#include "device/link/qt_link.h"
#include "picture/effects/effect_keys.h"
#include "picture/effects/effects_panel.h"
#include "picture/transition/take_bar.h"
#include "support/test_app.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::picture;

namespace {

/// The application connected to the simulated device, with every value and
/// code it sends recorded.
struct Connected {
    explicit Connected(sim::SimHost &device, const QString &settingsPath = {})
    {
        test::TestAppOptions o;
        o.driver = makeQtDriver();
        o.settingsPath = settingsPath;
        app = std::make_unique<test::TestApp>(std::move(o));
        TVRK_610_d &d = driver();
        clock.start();
        record = app->hub().subscribe(Event::OnSentString, [this](TVRK_610_d &sender, int) {
            sent << QString::fromStdString(sender.sentString());
            times << clock.elapsed();
        });
        app->window->show();
        d.setIpRemoteAddress("127.0.0.1");
        d.setIpRemotePort(device.tcpPort());
        d.setConType(tConnectionType::CON_TCP);
    }
    /// Waits for the device and the end of its full query (fails the test if none).
    void waitReady()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!app->shell().notConnected, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(app->window->findChild<QWidget *>(QStringLiteral("panelPleaseWait"))->isHidden(), 15000);
    }
    /// Lets the device's answers to what was sent come in and be handled: waits
    /// until nothing more is sent for 300 ms (3 s at the most).
    void settle()
    {
        for (int quiet = 0, waited = 0; quiet < 300 && waited < 3000; waited += 50) {
            const qsizetype before = sent.size();
            QTest::qWait(50);
            quiet = sent.size() == before ? quiet + 50 : 0;
        }
    }
    TVRK_610_d &driver() { return app->window->VRK_610_d1(); }
    TEffectKeys &keys() { return app->room<TEffectKeys>(); }
    QStringList take()
    {
        const QStringList out = sent;
        sent.clear();
        times.clear();
        return out;
    }
    void chooseType(int key, std::uint32_t type)
    {
        QTest::mouseClick(keys().edit(key), Qt::LeftButton);
        keys().effectMenu()->actions().at(int(type))->trigger();
        keys().effectMenu()->hide();
    }

    std::unique_ptr<test::TestApp> app;
    NotificationHub::Subscription record;
    QStringList sent;   ///< values and codes sent, in order
    QList<qint64> times;  ///< when each was sent (ms)
    QElapsedTimer clock;
};

std::unique_ptr<sim::SimHost> startDevice(QString *error)
{
    sim::SimHost::Options options;
    options.tcp = true;
    options.tcpPort = 0;
    auto device = std::make_unique<sim::SimHost>(*sim::findModel("VRK610"), options);
    if (!device->start(error))
        return nullptr;
    return device;
}

bool memorySevenHolds(sim::SimHost &device, const EffectSlot &slot)
{
    const sim::DeviceModel &m = device.device();
    if (m.effectMemory(7, Reg::EFFECT) != slot.type)
        return false;
    for (Reg r : kSlotRegisters)
        if (m.effectMemory(7, r) != slot.get(r))
            return false;
    return true;
}

}  // namespace

class TestEffectsEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void keyTakeAndTBar();
    void newRunMatchesTheUserKeyOnMemorySeven();
};

void TestEffectsEndToEnd::keyTakeAndTBar()
{
    QString error;
    const auto device = startDevice(&error);
    if (!device)
        QSKIP(qPrintable(QStringLiteral("cannot start the simulated device: ") + error));
    Connected c(*device);
    c.waitReady();
    if (QTest::currentTestFailed())
        return;
    c.settle();
    c.take();

    // A user key: its memory, its type and its slot, in load order.
    QTest::mouseClick(c.keys().key(9), Qt::LeftButton);
    QCOMPARE(c.take().join(QLatin1Char(' ')),
             QStringLiteral("7EI 0EF 20ED 128ea 128eb 128ec 128ed 128ee 128ef 255eg 255eh 0ei 0ej 0eO 0EO 10Eo 0EC "
                            "10Ec 0es"));
    QTRY_VERIFY_WITH_TIMEOUT(memorySevenHolds(*device, c.keys().effectSlots().slot(9)), 15000);
    QTRY_COMPARE_WITH_TIMEOUT(c.driver().EFFBTN(), 7u, 15000);
    c.chooseType(9, kEffectFade);
    QTRY_COMPARE_WITH_TIMEOUT(device->device().effectMemory(7, Reg::EFFECT), std::uint32_t(kEffectFade), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(memorySevenHolds(*device, c.keys().effectSlots().slot(9)), 15000);
    QCOMPARE(c.keys().effectSlots().slot(9).get(Reg::EFFOPEN), 1u);  // a fade opens by fading

    // TAKE: the device runs the 2 s fade and swaps main and preview.
    TInputSelection &inputs = c.app->room<TInputSelection>();
    const int main = int(c.driver().ICHM());
    const int preview = int(c.driver().ICHP());
    QVERIFY(main != preview);
    c.settle();
    c.take();
    QTest::mouseClick(c.app->room<TTakeBar>().take(), Qt::LeftButton);
    QCOMPARE(c.take(), QStringList{QStringLiteral("1TK")});
    QTRY_COMPARE_WITH_TIMEOUT(c.driver().EFFON(), 1u, 15000);
    QCOMPARE(inputs.shownLook(main).colour, SourceLook::Red);
    QTRY_COMPARE_WITH_TIMEOUT(c.driver().EFFON(), 0u, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(inputs.shownLook(preview).colour, SourceLook::Red, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(inputs.shownLook(main).colour, SourceLook::Green, 15000);
    // The effect over, key 9 is loaded again.
    QTRY_VERIFY_WITH_TIMEOUT(c.sent.contains(QStringLiteral("7EI")), 15000);

    // The T-bar pushed to the top: increasing positions, none twice.
    QSlider *tbar = c.app->room<TTakeBar>().tbar();
    QTest::qWait(300);
    c.take();
    for (int p = 0; p <= 255; p += 15) {
        tbar->setSliderPosition(p);
        QTest::qWait(20);
    }
    tbar->setSliderPosition(255);
    QTRY_COMPARE_WITH_TIMEOUT(int(c.driver().ICHM()), main, 15000);  // the transition ran by hand
    QTRY_COMPARE_WITH_TIMEOUT(c.driver().EFFON(), 0u, 15000);
    QTRY_COMPARE_WITH_TIMEOUT(c.driver().TBARPO(), 0u, 15000);  // the app brought it back
    QStringList up;
    for (const QString &s : c.take())
        if (s.endsWith(QLatin1String("TP")))
            up << s;
    QCOMPARE(up.last(), QStringLiteral("0TP"));
    up.removeLast();
    QVERIFY2(up.size() >= 10, qPrintable(up.join(QLatin1Char(' '))));
    for (int i = 1; i < up.size(); ++i)
        QVERIFY2(up.at(i).chopped(2).toInt() > up.at(i - 1).chopped(2).toInt(), qPrintable(up.join(QLatin1Char(' '))));
    QCOMPARE(up.last(), QStringLiteral("255TP"));
    QVERIFY(c.app->room<TTakeBar>().downwards());

    // Pulled down: 255 - p, increasing again, and the next transition runs.
    for (int p = 255; p >= 0; p -= 15) {
        tbar->setSliderPosition(p);
        QTest::qWait(20);
    }
    tbar->setSliderPosition(0);
    QTRY_COMPARE_WITH_TIMEOUT(int(c.driver().ICHM()), preview, 15000);
    QStringList down;
    for (const QString &s : c.take())
        if (s.endsWith(QLatin1String("TP")))
            down << s;
    QVERIFY2(down.size() >= 10, qPrintable(down.join(QLatin1Char(' '))));
    QVERIFY(down.first().chopped(2).toInt() <= 15);
    for (int i = 1; i < down.size() && down.at(i) != QLatin1String("0TP"); ++i)
        QVERIFY2(down.at(i).chopped(2).toInt() > down.at(i - 1).chopped(2).toInt(),
                 qPrintable(down.join(QLatin1Char(' '))));
}

void TestEffectsEndToEnd::newRunMatchesTheUserKeyOnMemorySeven()
{
    QString error;
    const auto device = startDevice(&error);
    if (!device)
        QSKIP(qPrintable(QStringLiteral("cannot start the simulated device: ") + error));
    QTemporaryDir dir;
    const QString settingsPath = dir.filePath(QStringLiteral("VarnelSerie.ini"));
    EffectSlot ten;
    {
        // A first run: key 10 becomes a fade and is loaded into memory 7.
        Connected first(*device);
        first.waitReady();
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(first.keys().key(10), Qt::LeftButton);
        first.chooseType(10, kEffectFade);
        ten = first.keys().effectSlots().slot(10);
        QTRY_VERIFY_WITH_TIMEOUT(memorySevenHolds(*device, ten), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(device->device().value(Reg::EFFBTN), 7u, 15000);
        // What the shutdown writes: the presets the keys hold.
        TCheckSum_NordvikDeveloppement checksum;
        SettingsFile file(checksum);
        QCOMPARE(file.write(settingsPath, first.app->shell().settings, LinkParameters{}), QString());
    }

    // The next run reads its presets and finds the device on memory 7.
    Connected second(*device, settingsPath);
    QCOMPARE(second.keys().effectSlots().keyType(10), std::uint32_t(kEffectFade));
    second.waitReady();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(second.keys().key(10)->isChecked(), 15000);
    QCOMPARE(second.keys().effectSlots().loadedSlot(), 10);
    QCOMPARE(second.keys().effectSlots().currentSlot(), 10);
    QTRY_VERIFY_WITH_TIMEOUT(second.sent.contains(QStringLiteral("1EF")), 15000);  // key 10 loaded again

    // At the end of the query the effect of memory 7 was asked for; the key
    // press that loads key 10 came within a second of it.
    const QStringList requery{"7EI", "EF", "ED", "ea", "eb", "ec", "ed", "ee", "ef",
                              "eg",  "eh", "ei", "ej", "eO", "EO", "Eo", "EC", "Ec", "es"};
    const qsizetype at = second.sent.indexOf(QStringLiteral("EF"));
    QVERIFY2(at > 0, qPrintable(second.sent.join(QLatin1Char(' '))));
    QCOMPARE(second.sent.mid(at - 1, requery.size()), requery);
    const qsizetype load = second.sent.indexOf(QStringLiteral("1EF"), at);
    QVERIFY(load > at);
    QCOMPARE(second.sent.at(load - 1), QStringLiteral("7EI"));
    QVERIFY2(second.times.at(load) - second.times.at(at) <= 1100,
             qPrintable(QString::number(second.times.at(load) - second.times.at(at))));
}

QTEST_MAIN(TestEffectsEndToEnd)
#include "tst_effects_end_to_end.moc"
