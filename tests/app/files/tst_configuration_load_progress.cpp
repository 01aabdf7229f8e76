// The status bar's configuration load panel: it must follow the driver's
// replay line by line, notice (on the main timer, against the room clock, so
// no test sleeps) when the device stops answering, recover when an answer
// comes late, and let the operator stop a load that would otherwise wait for
// ever. The load itself is started through the "Files" menu's command.
#include "app/files/configuration_load_progress.h"
#include "app/files/file_commands.h"
#include "support/test_app.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;
using namespace std::chrono_literals;

class TestConfigurationLoadProgress : public QObject {
    Q_OBJECT
private slots:
    void showsTheLineAndHidesWhenDone();
    void silentDeviceIsNoticedAndLateAnswerRecovers();
    void stopEndsTheLoad();
    void lostLinkHidesThePanel();
};

namespace {

/// The application on a fake clock, past a full dump, with a configuration
/// file of `bytes` ready to load.
struct Loading {
    explicit Loading(const QByteArray &bytes)
    {
        path = dir.filePath(QStringLiteral("room.USR.VRK"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        TestAppOptions o = TestApp::withDevice(41);
        o.clock = [this] { return now; };
        app = std::make_unique<TestApp>(std::move(o));
        app->receive(fullDump(41));
        app->take();
        app->room<TFileCommands>().pickOpen = [this](const FileDialogRequest &) { return path; };
    }
    void load() { app->window->findChild<QAction *>(QStringLiteral("actionConfigurationLoad"))->trigger(); }
    /// Time passes by `d`, then the main timer reaches its one-second phase.
    void wait(std::chrono::milliseconds d)
    {
        now += d;
        app->oneSecond();
    }
    QString text() { return app->child<QLabel>(QStringLiteral("labelConfigurationLoad"))->text(); }
    bool shown() { return !app->child(QStringLiteral("panelConfigurationLoad"))->isHidden(); }
    QPushButton *stop() { return app->child<QPushButton>(QStringLiteral("buttonStopConfigurationLoad")); }
    TConfigurationLoadProgress &progress() { return app->room<TConfigurationLoadProgress>(); }

    QTemporaryDir dir;
    QString path;
    std::chrono::steady_clock::time_point now{1h};
    std::unique_ptr<TestApp> app;
};

const QByteArray kThreeLines = "5AC\r\n1PC\r\n-1PE\r\n";

}  // namespace

void TestConfigurationLoadProgress::showsTheLineAndHidesWhenDone()
{
    Loading l(kThreeLines);
    QVERIFY(!l.shown());
    l.load();
    QCOMPARE(joined(l.app->take()), QStringLiteral("5AC"));
    QVERIFY(l.shown());
    QVERIFY(!l.stop()->isHidden());
    QCOMPARE(l.text(), QStringLiteral("Loading configuration: line 1 of 3"));
    l.app->receive(report(Reg::ACHANM, 5));
    QCOMPARE(l.text(), QStringLiteral("Loading configuration: line 2 of 3"));
    l.app->receive(report(Reg::PCHAN, 1));
    QCOMPARE(l.text(), QStringLiteral("Loading configuration: line 3 of 3"));
    l.app->receive(report(Reg::PENA, 1));
    QVERIFY(!l.app->driver().MiniConfigLoading());
    QVERIFY(!l.shown());
    // Long after a load that ended, nothing is reported as silent.
    l.wait(10s);
    QVERIFY(!l.progress().stalled());
    QVERIFY(!l.shown());
}

void TestConfigurationLoadProgress::silentDeviceIsNoticedAndLateAnswerRecovers()
{
    Loading l(kThreeLines);
    l.load();
    l.wait(TConfigurationLoadProgress::kSilenceLimit - 100ms);
    QVERIFY(!l.progress().stalled());
    QCOMPARE(l.text(), QStringLiteral("Loading configuration: line 1 of 3"));
    l.wait(100ms);
    QVERIFY(l.progress().stalled());
    QCOMPARE(l.text(), QStringLiteral("Loading configuration: line 1 of 3. The device has stopped answering."));
    // The answer comes after all: the load goes on and the silence is timed afresh.
    l.app->receive(report(Reg::ACHANM, 5));
    QVERIFY(!l.progress().stalled());
    QCOMPARE(l.text(), QStringLiteral("Loading configuration: line 2 of 3"));
    l.wait(2s);
    QVERIFY(!l.progress().stalled());
    l.wait(1s);
    QVERIFY(l.progress().stalled());
    // Reports of other registers are not the answer awaited.
    l.app->receive(report(Reg::ICHNM, 2));
    QVERIFY(l.progress().stalled());
}

void TestConfigurationLoadProgress::stopEndsTheLoad()
{
    Loading l(kThreeLines);
    l.load();
    l.app->take();
    QAction *loadAction = l.app->window->findChild<QAction *>(QStringLiteral("actionConfigurationLoad"));
    QVERIFY(!loadAction->isEnabled());
    l.wait(5s);
    QVERIFY(l.progress().stalled());
    QTest::mouseClick(l.stop(), Qt::LeftButton);
    QVERIFY(!l.app->driver().MiniConfigLoading());
    QVERIFY(!l.shown());
    QVERIFY(!l.progress().stalled());
    QVERIFY(loadAction->isEnabled());
    // The answer that never came arrives now: nothing more goes out.
    l.app->receive(report(Reg::ACHANM, 5));
    QCOMPARE(joined(l.app->take()), QString());
    // A new load starts with a fresh clock, not the stopped one's.
    l.load();
    QCOMPARE(joined(l.app->take()), QStringLiteral("5AC"));
    l.wait(1s);
    QVERIFY(!l.progress().stalled());
    QCOMPARE(l.text(), QStringLiteral("Loading configuration: line 1 of 3"));
}

void TestConfigurationLoadProgress::lostLinkHidesThePanel()
{
    Loading l(kThreeLines);
    l.load();
    QVERIFY(l.shown());
    l.app->driver().setLinkState(LS_WAIT);  // the polls go unanswered
    l.app->driver().TimerTick();
    l.app->driver().TimerTick();
    QVERIFY(!l.app->driver().Connected());
    QVERIFY(!l.shown());
    l.wait(5s);
    QVERIFY(!l.progress().stalled());
}

QTEST_MAIN(TestConfigurationLoadProgress)
#include "tst_configuration_load_progress.moc"
