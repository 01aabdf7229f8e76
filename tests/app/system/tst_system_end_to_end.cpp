// The device-wide commands, the names and the configuration files against the
// simulated device, in real time over TCP on 127.0.0.1: key locking, the
// stand-by timer (one write when let go), a projector message, the device's
// storing alert, renaming an input, and saving a configuration (refused before
// the register dump, 213 lines after it). About 10 s, most of it the link's
// own probing.
// The simulator's headers come first: its device model has a member named emit.
#include "sim_host.h"
#include "sim_models.h"

#include "app/customize/form_customize.h"
#include "app/files/file_commands.h"
#include "app/inputs/input_selection.h"
#include "app/system/message_projector.h"
#include "app/system/standby_panel.h"
#include "app/system/system_commands.h"
#include "device/link/qt_link.h"
#include "support/test_app.h"

#include <optional>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;

class TestSystemEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void commandsFollowTheDevice();
};

void TestSystemEndToEnd::commandsFollowTheDevice()
{
    sim::SimHost::Options options;
    options.tcp = true;
    options.tcpPort = 0;
    sim::SimHost device(*sim::findModel("VRK610"), options);
    QString error;
    if (!device.start(&error))
        QSKIP(qPrintable(QStringLiteral("cannot start the simulated device: ") + error));

    QTemporaryDir dir;
    test::TestAppOptions appOptions;
    appOptions.driver = makeQtDriver();
    appOptions.settingsPath = dir.filePath(QStringLiteral("VarnelSerie.ini"));
    test::TestApp app(std::move(appOptions));
    TForm_Main_VarnelOrla &window = *app.window;
    window.show();
    TVRK_610_d &d = window.VRK_610_d1();
    QStringList sent;
    const auto watch = app.hub().subscribe(
        Event::OnSentString, [&sent](TVRK_610_d &driver, int) { sent << QString::fromStdString(driver.sentString()); },
        NotifyRank::Observer, "sentByTest");

    // A configuration before the device is known: refused, no file.
    auto &files = app.room<TFileCommands>();
    const QString configuration = dir.filePath(QStringLiteral("hall.USR.VRK"));
    files.pickSave = [&configuration](const FileDialogRequest &) { return configuration; };
    QAction *saveConfiguration = window.findChild<QAction *>(QStringLiteral("actionConfigurationSaveAs"));
    QVERIFY(!saveConfiguration->isEnabled());
    files.saveConfiguration();
    QVERIFY(!QFile::exists(configuration));

    d.setIpRemoteAddress("127.0.0.1");
    d.setIpRemotePort(device.tcpPort());
    d.setConType(tConnectionType::CON_TCP);
    QTRY_VERIFY_WITH_TIMEOUT(!window.shell().notConnected, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(saveConfiguration->isEnabled(), 15000);
    saveConfiguration->trigger();
    QFile file(configuration);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().split('\n').size() - 1, 213);

    // The device stores a change and says so: what the alert panel shows is
    // taken as each STORE report is handled (on a busy machine the device's "1"
    // and "0" can come in one arrival, too close for a look from outside).
    QStringList alertWhileStoring;
    std::optional<QString> alertAfterStoring;
    const auto storing = app.hub().subscribe(
        Reg::STORE,
        [&](TVRK_610_d &driver, int) {
            if (driver.STORE() == 1)
                alertWhileStoring << window.shell().alert.shown();
            else if (!alertWhileStoring.isEmpty())
                alertAfterStoring = window.shell().alert.shown();
        },
        NotifyRank::Observer, "storeByTest");

    // Key locking › Menu.
    sent.clear();
    window.findChild<QAction *>(QStringLiteral("actionLockMenu"))->trigger();
    QCOMPARE(sent, QStringList{"1YK"});
    QTRY_COMPARE_WITH_TIMEOUT(window.findChild<QAction *>(QStringLiteral("actionLockMenu"))->text(),
                              QStringLiteral("Menu: Locked"), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(alertAfterStoring.has_value(), 15000);
    QCOMPARE(alertWhileStoring.first(), QStringLiteral("WAIT STORING SETTINGS"));
    QVERIFY(*alertAfterStoring != QLatin1String("WAIT STORING SETTINGS"));

    // The stand-by timer: one write, when the thumb is let go.
    sent.clear();
    window.findChild<QAction *>(QStringLiteral("actionStandByTimer"))->trigger();
    TStandByPanel &panel = app.room<TSystemCommands>().standByPanel();
    panel.bar()->setSliderDown(true);
    for (int v : {30, 60, 75})
        panel.bar()->setSliderPosition(v);
    panel.bar()->setSliderDown(false);
    QCOMPARE(sent, QStringList{"75wp"});
    QTRY_COMPARE_WITH_TIMEOUT(int(d.STDBYEN()), 75, 15000);
    QCOMPARE(panel.delayText(), QStringLiteral("1h : 15min"));

    // A projector message: A, Enter, B.
    window.findChild<QAction *>(QStringLiteral("actionMessageOn"))->trigger();
    auto *entry = window.findChild<QLineEdit *>(QStringLiteral("Edit_Message"));
    QTest::qWait(300);  // the device reads its message back
    window.findChild<QPushButton *>(QStringLiteral("Button_MessageClear"))->click();
    QTest::qWait(200);
    sent.clear();
    QTest::keyClick(entry, 'A');
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::keyClick(entry, 'B');
    window.findChild<QPushButton *>(QStringLiteral("Button_MessageOk"))->click();
    QCOMPARE(sent, (QStringList{"65wo", "13wo", "66wo", "0wo"}));

    // Renaming input 3 reaches every caption and, at exit, the settings file.
    auto &customize = app.room<TForm_Customize>();
    window.findChild<QAction *>(QStringLiteral("actionRenameSource3"))->trigger();
    customize.grid(NameGrid::Input)->item(2, 1)->setText(QStringLiteral("Lectern"));
    window.findChild<QPushButton *>(QStringLiteral("Button_CustomizeOk"))->click();
    QCOMPARE(app.room<TInputSelection>().sourceButton(3)->text(), QStringLiteral("Lectern"));
    window.close();
    QFile settings(dir.filePath(QStringLiteral("VarnelSerie.ini")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    QVERIFY(settings.readAll().contains("Lectern"));
}

QTEST_MAIN(TestSystemEndToEnd)
#include "tst_system_end_to_end.moc"
