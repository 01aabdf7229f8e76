// The About window and the identity registers: labels follow their registers
// whether the window is open or not, the device version reaches the status bar
// too, OPT bit 0 shows the LAN option and enables "Device LAN Setup", "Advanced"
// shows the checksums, the model picture follows the connection display, and a
// VERV report shows the update notice when one side is older.
#include "app/identity/about_vrk.h"
#include "core/identity/version_texts.h"
#include "shell/update_notice.h"
#include "support/test_app.h"

#include <QAction>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

// Qt Test runs these private slots in declaration order; each _data slot fills the table for the
// slot after it, and the QFETCH and QTEST names there must match its column names exactly.
class TestAboutVrk : public QObject {
    Q_OBJECT
private slots:
    void labelsBeforeAnyReport();
    void labelsFollowTheirRegisters_data();
    void labelsFollowTheirRegisters();
    void lanOption_data();
    void lanOption();
    void advancedShowsChecksumsAndStatus();
    void softwareVersionRefreshedWhenShown();
    void modelPictureFollowsTheConnection();
    void updateNotice_data();
    void updateNotice();
};

namespace {
// Finds the label by object name through TestApp::child and returns its text; the name is
// converted as Latin-1, so only plain ASCII object names are passed.
QString text(TestApp &app, const char *name)
{
    return app.child<QLabel>(QString::fromLatin1(name))->text();
}
}  // namespace

void TestAboutVrk::labelsBeforeAnyReport()
{
    TestApp app;
    // This build's version is known from the start; the device's is not.
    QCOMPARE(text(app, "labelSoftwareVersion"), QStringLiteral("Version : ") + QString::fromStdString(applicationVersion()));
    // The device version stays "?.?" until VERUPD is received; the VERUPD rows of
    // labelsFollowTheirRegisters show the filled form.
    QCOMPARE(text(app, "labelDeviceVersion"), QStringLiteral("Version : ?.?"));
    QCOMPARE(text(app, "labelK"), QStringLiteral("K ="));
    QCOMPARE(text(app, "labelO"), QStringLiteral("O ="));  // not "O  = 0000" before OPT arrives
    QCOMPARE(text(app, "labelMuxIn"), QStringLiteral("Mux IN = ..."));
    QCOMPARE(text(app, "labelErrors"), QStringLiteral("Ex = ..."));
    // The status bar's device panel stays empty until VERUPD arrives; the row "VERUPD in the
    // status bar" shows it becoming "Device Version : 2.03".
    QCOMPARE(text(app, "panelDeviceVersion"), QString());
    QCOMPARE(app.startupWindow("TAbout_VRK")->windowTitle(), QStringLiteral("About VarnelSerie remote control"));
}

// VERUPD shows its high byte as the major number and its low byte as two decimal digits: 0x020C
// gives 2 and 0x0C = 12, so "2.12". The other identity registers show four upper-case hex digits,
// e.g. VERI4 1042 = 0x412 gives "0412"; MUXIN and ERROR show decimal and DOLLARS the bare number.
void TestAboutVrk::labelsFollowTheirRegisters_data()
{
    QTest::addColumn<Reg>("reg");
    QTest::addColumn<uint>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("VERUPD 0x0109") << Reg::VERUPD << 0x0109u << "labelDeviceVersion" << "Version : 1.09";
    QTest::newRow("VERUPD 0x020C") << Reg::VERUPD << 0x020Cu << "labelDeviceVersion" << "Version : 2.12";
    QTest::newRow("VERUPD in the status bar") << Reg::VERUPD << 0x0203u << "panelDeviceVersion" << "Device Version : 2.03";
    QTest::newRow("REV 10") << Reg::REV << 10u << "labelR" << "R  = 000A";
    QTest::newRow("VERI1") << Reg::VERI1 << 0x5641u << "labelI1" << "I1 = 5641";
    QTest::newRow("VERI2") << Reg::VERI2 << 0x2Au << "labelI2" << "I2 = 002A";
    QTest::newRow("VERI3") << Reg::VERI3 << 41u << "labelI3" << "I3 = 0029";
    QTest::newRow("VERI4") << Reg::VERI4 << 1042u << "labelI4" << "I4 = 0412";
    QTest::newRow("VERK") << Reg::VERK << 0xa5c3u << "labelK" << "K  = A5C3";
    QTest::newRow("VERA") << Reg::VERA << 27u << "labelA" << "A  = 001B";
    QTest::newRow("VERB") << Reg::VERB << 5u << "labelB" << "B  = 0005";
    QTest::newRow("VERC") << Reg::VERC << 4u << "labelC" << "C  = 0004";
    QTest::newRow("VERD") << Reg::VERD << 0xFFFFu << "labelD" << "D  = FFFF";
    QTest::newRow("OPT") << Reg::OPT << 5u << "labelO" << "O  = 0005";
    QTest::newRow("MUXIN") << Reg::MUXIN << 1u << "labelMuxIn" << "MuxIN = 1";
    QTest::newRow("ERROR") << Reg::ERROR << 300u << "labelErrors" << "Ex = 300";
    QTest::newRow("DOLLARS") << Reg::DOLLARS << 2u << "labelDeviceType" << "2";
}

void TestAboutVrk::labelsFollowTheirRegisters()
{
    QFETCH(Reg, reg);
    QFETCH(uint, value);
    QFETCH(QString, label);
    TestApp app(41);
    app.receive(report(reg, value));
    QTEST(app.child<QLabel>(label)->text(), "text");
    QVERIFY(app.startupWindow("TAbout_VRK")->isHidden());  // the window need not be open
    // A register report only updates labels; an empty take() shows it caused no write to the
    // device.
    QVERIFY(app.take().empty());
}

void TestAboutVrk::lanOption_data()
{
    // Only bit 0 of OPT decides the LAN option: 2 has bit 1 alone and counts as no LAN, while
    // 0xFFFF includes bit 0 and counts as LAN.
    QTest::addColumn<uint>("opt");
    QTest::addColumn<bool>("lan");
    QTest::newRow("none") << 0u << false;
    QTest::newRow("bit 0") << 1u << true;
    QTest::newRow("bit 1 only") << 2u << false;
    QTest::newRow("all") << 0xFFFFu << true;
}

void TestAboutVrk::lanOption()
{
    QFETCH(uint, opt);
    QFETCH(bool, lan);
    TestApp app(41);
    auto *command = app.window->findChild<QAction *>(QStringLiteral("actionDeviceLanSetup"));
    QVERIFY(!command->isEnabled());  // until the device reports its LAN option
    // OPT is first reported as 1 and then as the row's value, so the false rows prove the option
    // is withdrawn again, not merely never set.
    app.receive(report(Reg::OPT, 1) + report(Reg::OPT, opt));
    QCOMPARE(command->isEnabled(), lan);
    // The first entry of the options list is the LAN line; its text stays the same and only its
    // enabled flag follows bit 0.
    QListWidgetItem *entry = app.child<QListWidget>(QStringLiteral("listOptions"))->item(0);
    QCOMPARE(entry->text(), QStringLiteral("- LAN"));
    QCOMPARE(entry->flags().testFlag(Qt::ItemIsEnabled), lan);
    QWidget *about = app.startupWindow("TAbout_VRK");
    // isVisibleTo(about) is used because the About window is hidden here; plain isVisible would be
    // false for every child of a hidden window.
    QCOMPARE(app.child<QLabel>(QStringLiteral("labelLanMarker"))->isVisibleTo(about), lan);
}

void TestAboutVrk::advancedShowsChecksumsAndStatus()
{
    TestApp app;
    QWidget *about = app.startupWindow("TAbout_VRK");
    // The window must be shown, otherwise isVisible below would be false for both groups whatever
    // the Advanced state.
    about->show();
    auto *advanced = app.child<QPushButton>(QStringLiteral("buttonAdvanced"));
    auto *checksums = app.child<QGroupBox>(QStringLiteral("groupChecksums"));
    auto *status = app.child<QGroupBox>(QStringLiteral("groupStatus"));
    QCOMPARE(advanced->text(), QStringLiteral("Advanced >>"));
    QVERIFY(!checksums->isVisible() && !status->isVisible());
    // Each click shows or hides both groups together and swaps the arrows in the button text.
    QTest::mouseClick(advanced, Qt::LeftButton);
    QCOMPARE(advanced->text(), QStringLiteral("<< Advanced"));
    QVERIFY(checksums->isVisible() && status->isVisible());
    QTest::mouseClick(advanced, Qt::LeftButton);
    QCOMPARE(advanced->text(), QStringLiteral("Advanced >>"));
    QVERIFY(!checksums->isVisible() && !status->isVisible());
    QTest::mouseClick(app.child<QPushButton>(QStringLiteral("buttonOk")), Qt::LeftButton);
    QVERIFY(about->isHidden());
}

void TestAboutVrk::softwareVersionRefreshedWhenShown()
{
    TestApp app;
    // The label is overwritten first, so the check below can only pass if opening the window
    // through actionAbout writes the version again.
    app.child<QLabel>(QStringLiteral("labelSoftwareVersion"))->setText(QStringLiteral("stale"));
    app.window->findChild<QAction *>(QStringLiteral("actionAbout"))->trigger();
    QWidget *about = app.startupWindow("TAbout_VRK");
    QVERIFY(about->isVisible());
    const QString version = text(app, "labelSoftwareVersion");
    QVERIFY(QRegularExpression(QStringLiteral("^Version : \\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch());
    // The same four numbers as the status bar's software panel.
    QCOMPARE(text(app, "panelSoftwareVersion"), QStringLiteral("Software ") + version);
}

void TestAboutVrk::modelPictureFollowsTheConnection()
{
    TestApp app;
    auto &about = app.room<TAbout_VRK>();
    // Picture 1 is the start; one second of the app's clock moves it to 2, and the rendered pixmap
    // must change with the number.
    QCOMPARE(about.picture(), 1);
    const QImage first = app.child<QLabel>(QStringLiteral("imageModel"))->pixmap().toImage();
    app.oneSecond();
    QCOMPARE(about.picture(), 2);  // cycling while no model is connected
    QVERIFY(app.child<QLabel>(QStringLiteral("imageModel"))->pixmap().toImage() != first);
    // A DEV report of 45 fixes the picture at 5, and a further second no longer advances it.
    app.receive("DEV45\r\n");
    QCOMPARE(about.picture(), 5);
    app.oneSecond();
    QCOMPARE(about.picture(), 5);
}

void TestAboutVrk::updateNotice_data()
{
    // With device 41, VERV 13 shows nothing, 14 the software notice and 12 the firmware notice;
    // device 89 shows the software notice at 20, and device 66 shows none.
    QTest::addColumn<uint>("dev");
    QTest::addColumn<uint>("verv");
    QTest::addColumn<QString>("notice");
    const QString software = QStringLiteral("       New Remote Control Software available, download update recommended !");
    const QString firmware = QStringLiteral("        New Rezize Vurad Firmware available, download update recommended !");
    QTest::newRow("same protocol") << 41u << 13u << QString();
    QTest::newRow("newer device") << 41u << 14u << software;
    QTest::newRow("older firmware") << 41u << 12u << firmware;
    QTest::newRow("TBE310 newer") << 89u << 20u << software;
    QTest::newRow("66 is no model") << 66u << 14u << QString();
    // A late VERV after the device was lost (DEV 0) says nothing of any device.
    QTest::newRow("device lost") << 0u << 14u << QString();
}

void TestAboutVrk::updateNotice()
{
    QFETCH(uint, dev);
    QFETCH(uint, verv);
    QFETCH(QString, notice);
    TestApp app;
    // DEV 41 is reported before the row's code, so the 0 row covers a device going away rather
    // than one never seen; VERV always arrives last.
    app.receive(report(Reg::DEV, 41) + report(Reg::DEV, dev) + report(Reg::VERV, verv));
    QFrame *panel = app.room<TUpdateNotice>().panel();
    // The notice panel is shown exactly when a notice text is expected.
    QCOMPARE(!panel->isHidden(), !notice.isEmpty());
    if (!notice.isEmpty())
        QCOMPARE(app.child<QLabel>(QStringLiteral("labelUpdateNotice"))->text(), notice);
    QVERIFY(app.take().empty());
}

// QTEST_MAIN supplies main() with the application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAboutVrk)
#include "tst_about_vrk.moc"
