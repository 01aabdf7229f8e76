// The connection dialog and the device network dialog: the checks of "OK", the
// port list rules, "AMX", the panels, and the order of the device writes.
#include "app/link/con_type_cfg_form.h"
#include "app/link/connection_setup.h"
#include "app/link/lan_dlg.h"
#include "app/link/lan_setup.h"
#include "support/test_app.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

// Registers the connection type with Qt's meta-type system, so the data-driven tests can carry it
// in a QTest column and read it back with QFETCH.
Q_DECLARE_METATYPE(varnel::tConnectionType)

namespace {

// A connection dialog built on a recording prompter, so each message the form would show to the
// operator lands in `errors`, in the order it was told, instead of in a window.
struct ConnectionDialog {
    RecordingPrompter prompter;
    // Declared after the prompter because members are built in declaration order: the form is
    // handed a prompter that already exists.
    TConTypeCfgForm form{prompter};
    // A reference, not a copy, so it also holds the messages told after construction; tests read
    // it once their click is done.
    const QStringList &errors = prompter.told;
    // Looks a child up by type and object name; callers use the result directly, so the names here
    // must match the form's widgets.
    template <class T> T *get(const char *name) { return form.findChild<T *>(QString::fromLatin1(name)); }
    // Replaces the edit's whole text as an operator would: select all, delete, then type key by
    // key, so the form sees real key events. An empty `text` leaves only the deletion.
    void type(const char *edit, const QString &text)
    {
        auto *e = get<QLineEdit>(edit);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
};

/// The writes the driver sent, as text.
QStringList sentTexts(const RecordingTransport &transport)
{
    // Turns each write into a QString, keeping the send order, so results compare directly with
    // QStringList literals.
    QStringList texts;
    for (const auto &s : transport.writes())
        texts << QString::fromStdString(s);
    return texts;
}

/// Records the link property writes in order.
class RecordingLink : public LinkAccess {
public:
    // What read() hands back; each setter logs its call and updates this, so a later read sees
    // every change made so far.
    LinkParameters current;
    // One entry per setter call, in call order, as "Name=value"; the connection type is logged as
    // the enum's integer.
    QStringList writes;
    LinkParameters read() const override { return current; }
    void setConType(tConnectionType t) override
    {
        writes << QStringLiteral("ConType=%1").arg(int(t));
        current.type = t;
    }
    void setPort(const QString &p) override
    {
        writes << QStringLiteral("Port=") + p;
        current.port = p;
    }
    void setIpLocalPort(int p) override
    {
        writes << QStringLiteral("IpLocalPort=%1").arg(p);
        current.localPort = p;
    }
    void setIpRemotePort(int p) override
    {
        writes << QStringLiteral("IpRemotePort=%1").arg(p);
        current.remotePort = p;
    }
    void setIpRemoteAddress(const QString &a) override
    {
        writes << QStringLiteral("IpRemoteAddress=") + a;
        current.remoteAddress = a;
    }
};

// True when `run` occurs in `all` as consecutive entries in the same order: {"2na", "4002np"}
// matches only if 4002np comes directly after 2na. An empty run is found in any non-empty list.
bool containsRun(const QStringList &all, const QStringList &run)
{
    return std::search(all.begin(), all.end(), run.begin(), run.end()) != all.end();
}

/// A connected driver over a recording transport and the LAN dialog loaded from
/// it. run(): `editFields` runs in the open dialog, then "Apply" is clicked; a dialog
/// still open after that is cancelled; an accepted one writes to the driver, as
/// "Device LAN Setup" does. Keeps what was reported and where the focus went.
struct LanSetup {
    TVRK_610_d driver;
    // Not owning: points at the transport the driver owns after setTransport, so it stays usable
    // for as long as `driver` lives.
    RecordingTransport *transport = nullptr;
    RecordingPrompter prompter;
    TLanDlg dlg{prompter};
    const QStringList &errors = prompter.told;
    // Both are set inside the queued callback, because exec() blocks until the dialog has closed
    // and only then can the test read them.
    bool openAfterApply = false;
    QWidget *focus = nullptr;

    // Installs the recording transport before choosing TCP, feeds a device report, then sets the
    // connection mode, so the dialog loads from a driver that counts as connected.
    LanSetup()
    {
        auto t = std::make_unique<RecordingTransport>();
        transport = t.get();
        driver.setTransport(tConnectionType::CON_TCP, std::move(t));
        driver.setConType(tConnectionType::CON_TCP);
        driver.ReceiveText("DEV41\r\n");
        driver.setConMode(tConnectionMode::MODE_VAR);  // connected
    }
    QLineEdit *edit(const QString &name) { return dlg.findChild<QLineEdit *>(name); }
    // A full set of values that pass every check, so each data row can spoil exactly one field and
    // see only that field refused.
    void fillValid()
    {
        dlg.setDeviceAddress(QStringLiteral("192.168.0.20"));
        dlg.setRemoteAddress(QStringLiteral("192.168.0.1"));
        dlg.setGateway(QStringLiteral("192.168.0.254"));
        dlg.setDevicePort(10500);
        dlg.setRemotePort(10000);
        dlg.setNetMask(QStringLiteral("255.255.255.0"));
    }
    QStringList run(const std::function<void()> &editFields)
    {
        dlg.loadFrom(driver);
        // Drops whatever the transport holds before the dialog opens, so the returned list holds
        // only what follows from Apply.
        transport->clear();
        // A zero-delay single shot runs once exec() has started its event loop, so the edits and
        // the click act on the open modal dialog.
        QTimer::singleShot(0, &dlg, [&] {
            editFields();
            QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("buttonApply")), Qt::LeftButton);
            // Read straight after the click: a refused Apply leaves the dialog visible with the
            // focus on the faulty field.
            openAfterApply = dlg.isVisible();
            focus = dlg.focusWidget();
            // Cancelling closes a dialog left open, so exec() returns instead of waiting for input
            // that never comes.
            if (openAfterApply)
                dlg.pressCancel();
        });
        dlg.exec();
        // Only an accepted dialog writes to the driver, so a refused or cancelled one sends
        // nothing.
        if (dlg.isAccepted())
            dlg.writeTo(driver);
        return sentTexts(*transport);
    }
};

}  // namespace

class TestLinkDialogs : public QObject {
    Q_OBJECT
private slots:
    void okChecks_data();
    void okChecks();
    void setPortLooksTheNameUp_data();
    void setPortLooksTheNameUp();
    void okKeepsTheSamePortAsGiven_data();
    void okKeepsTheSamePortAsGiven();
    void amxChangesNothing();
    void tcpAddressIsCopiedToUdp();
    void rs232DisabledWithoutPorts();
    void deniedPortsAreExplained();
    void lanModes_data();
    void lanModes();
    void lanApplyWrites_data();
    void lanApplyWrites();
    void lanApplyChecksTheShownFields_data();
    void lanApplyChecksTheShownFields();
    void lanTcpResendsTheDeviceRemoteEndpoint();
    void lanDialogFollowsTheDevice();
    void deviceLanSetupCommand_data();
    void deviceLanSetupCommand();
    void rs232LanSetup_data();
    void rs232LanSetup();
};

// Each row types `remotePort` into both remote fields and `localPort` into the UDP local field;
// `errors` lists every message in order, and `port` is checked only for an accepted RS232 row.
void TestLinkDialogs::okChecks_data()
{
    QTest::addColumn<tConnectionType>("type");
    QTest::addColumn<QString>("remotePort");
    QTest::addColumn<QString>("localPort");
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QStringList>("errors");
    QTest::addColumn<QString>("port");
    // The rows show the accepted range, 0 to 65535 inclusive: "UDP bounds" passes with 0 and
    // 65535, while 70000, 65536, "x", "-1" and an empty field are each refused.
    const QString remote = QStringLiteral("Remote Port must be an integer between 0 and 65535.");
    const QString local = QStringLiteral("Local Port must be an integer between 0 and 65535.");
    const QString p = QStringLiteral("10500");
    QTest::newRow("UDP remote 70000") << tConnectionType::CON_UDP << QStringLiteral("70000") << p << QStringList{}
                                      << QStringList{remote} << QString();
    QTest::newRow("UDP both wrong") << tConnectionType::CON_UDP << QStringLiteral("x") << QStringLiteral("-1")
                                    << QStringList{} << QStringList{remote, local} << QString();
    QTest::newRow("UDP local empty") << tConnectionType::CON_UDP << p << QString() << QStringList{}
                                     << QStringList{local} << QString();
    QTest::newRow("UDP bounds") << tConnectionType::CON_UDP << QStringLiteral("0") << QStringLiteral("65535")
                                << QStringList{} << QStringList{} << QString();
    QTest::newRow("TCP 65536") << tConnectionType::CON_TCP << QStringLiteral("65536") << p << QStringList{}
                               << QStringList{remote} << QString();
    // The local port belongs to UDP only, so with TCP even "bad" there is not checked.
    QTest::newRow("TCP ignores the UDP local port") << tConnectionType::CON_TCP << p << QStringLiteral("bad")
                                                    << QStringList{} << QStringList{} << QString();
    // With no serial ports RS232 is refused with one message; with ports, the first entry, ttyS0,
    // is the one handed back.
    QTest::newRow("RS232 without ports") << tConnectionType::CON_RS232 << p << p << QStringList{}
                                         << QStringList{QStringLiteral("Serial Port not valid")} << QString();
    QTest::newRow("RS232 port") << tConnectionType::CON_RS232 << p << p
                                << QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB12")} << QStringList{}
                                << QStringLiteral("ttyS0");
    // No connection type: the port fields are not checked at all, so any text passes.
    QTest::newRow("NONE checks nothing") << tConnectionType::CON_NONE << QStringLiteral("x") << QStringLiteral("y")
                                         << QStringList{} << QStringList{} << QString();
}

void TestLinkDialogs::okChecks()
{
    QFETCH(tConnectionType, type);
    QFETCH(QString, remotePort);
    QFETCH(QString, localPort);
    QFETCH(QStringList, ports);
    QFETCH(QStringList, errors);
    // A fresh dialog per row, so no text or message carries over from the previous row.
    ConnectionDialog d;
    for (const QString &port : ports)
        d.form.addPort(port);
    d.form.setConType(type);
    d.form.show();
    // Both remote fields get the same text, so the row holds whichever panel the chosen type
    // reads.
    d.type("editUdpRemotePort", remotePort);
    d.type("editTcpRemotePort", remotePort);
    d.type("editUdpLocalPort", localPort);
    // The spy is made before the click, so an emission during the click is counted.
    QSignalSpy ok(&d.form, &TConTypeCfgForm::okNotified);
    QTest::mouseClick(d.get<QPushButton>("buttonOk"), Qt::LeftButton);
    QCOMPARE(d.errors, errors);
    QCOMPARE(d.form.isAccepted(), errors.isEmpty());
    // After an error the form stays shown for correction; an accepted form is hidden.
    QCOMPARE(d.form.isVisible(), !errors.isEmpty());  // stays open after an error
    QCOMPARE(ok.size(), errors.isEmpty() ? 1 : 0);
    // QTEST compares with the current row's "port" column, read only here.
    if (errors.isEmpty() && type == tConnectionType::CON_RS232)
        QTEST(d.form.Port(), "port");
    if (errors.isEmpty() && type == tConnectionType::CON_UDP)
        QCOMPARE(d.form.IpLocalPort(), localPort.toInt());
}

// A given name matches an entry as it is or in its device-path form, and Port() then returns the
// name as given; a name not in the list falls back to entry 0; with no entries the port is empty
// and nothing is selected (-1).
void TestLinkDialogs::setPortLooksTheNameUp_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("selected");
    const QStringList two{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
    QTest::newRow("found") << two << QStringLiteral("ttyUSB0") << QStringLiteral("ttyUSB0") << 1;
    QTest::newRow("found as device path") << two << QStringLiteral("/dev/ttyUSB0") << QStringLiteral("/dev/ttyUSB0")
                                          << 1;
    QTest::newRow("missing takes the first") << two << QStringLiteral("ttyACM3") << QStringLiteral("ttyS0") << 0;
    QTest::newRow("no ports") << QStringList{} << QStringLiteral("ttyS0") << QString() << -1;
}

void TestLinkDialogs::setPortLooksTheNameUp()
{
    QFETCH(QStringList, ports);
    QFETCH(QString, given);
    ConnectionDialog d;
    for (const QString &port : ports)
        d.form.addPort(port);
    d.form.setPort(given);
    QTEST(d.form.Port(), "port");
    QTEST(d.get<QComboBox>("comboPort")->currentIndex(), "selected");
    // Not editable, so the operator can only pick a listed port.
    QVERIFY(!d.get<QComboBox>("comboPort")->isEditable());
}

// Rows: `chosen` -1 leaves the combo as load() set it; picking the same entry again must keep the
// given path, while another entry yields its short list name.
void TestLinkDialogs::okKeepsTheSamePortAsGiven_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<int>("chosen");  // entry the operator picks; -1: none
    QTest::addColumn<QString>("port");
    QTest::newRow("device path, no change") << QStringLiteral("/dev/ttyUSB0") << -1 << QStringLiteral("/dev/ttyUSB0");
    QTest::newRow("device path, same entry picked again")
        << QStringLiteral("/dev/ttyUSB0") << 1 << QStringLiteral("/dev/ttyUSB0");
    QTest::newRow("device path, another entry") << QStringLiteral("/dev/ttyUSB0") << 0 << QStringLiteral("ttyS0");
    QTest::newRow("short name, another entry") << QStringLiteral("ttyS0") << 1 << QStringLiteral("ttyUSB0");
}

// The main window reconnects when the parameters after "OK" differ from those it
// loaded: "OK" on the same port must hand back the name exactly as it was given.
void TestLinkDialogs::okKeepsTheSamePortAsGiven()
{
    QFETCH(QString, given);
    QFETCH(int, chosen);
    QFETCH(QString, port);
    ConnectionDialog d;
    d.form.addPort(QStringLiteral("ttyS0"));
    d.form.addPort(QStringLiteral("ttyUSB0"));
    // Fields in order: type, port, local port, remote port, remote address, as RecordingLink's
    // writes also show (local 10000, remote 10500).
    const LinkParameters loaded{tConnectionType::CON_RS232, given, 10000, 10500, QStringLiteral("192.168.0.10")};
    d.form.load(loaded);
    d.form.show();
    if (chosen >= 0)
        d.get<QComboBox>("comboPort")->setCurrentIndex(chosen);
    QTest::mouseClick(d.get<QPushButton>("buttonOk"), Qt::LeftButton);
    QVERIFY(d.form.isAccepted());
    // Only the port may differ from what was loaded; any other change would make the main window
    // reconnect.
    LinkParameters expected = loaded;
    expected.port = port;
    QCOMPARE(d.form.parameters(), expected);
}

// Clicking AMX leaves the type at UDP, the panel unchanged and the UDP radio checked; the
// following TCP click shows the radios still switch type and panel.
void TestLinkDialogs::amxChangesNothing()
{
    ConnectionDialog d;
    d.form.setConType(tConnectionType::CON_UDP);
    d.form.show();
    auto *panels = d.get<QStackedWidget>("panels");
    QWidget *before = panels->currentWidget();
    QTest::mouseClick(d.get<QRadioButton>("radioAmx"), Qt::LeftButton);
    QCOMPARE(d.form.ConType(), tConnectionType::CON_UDP);
    QCOMPARE(panels->currentWidget(), before);
    QVERIFY(d.get<QRadioButton>("radioUdp")->isChecked());
    QTest::mouseClick(d.get<QRadioButton>("radioTcp"), Qt::LeftButton);
    QCOMPARE(d.form.ConType(), tConnectionType::CON_TCP);
    QCOMPARE(panels->currentWidget()->objectName(), QStringLiteral("panelTcp"));
}

// Typing the TCP address also fills the UDP address edit with the same text.
void TestLinkDialogs::tcpAddressIsCopiedToUdp()
{
    ConnectionDialog d;
    d.form.setConType(tConnectionType::CON_TCP);
    d.form.show();
    d.type("editTcpRemoteAddress", QStringLiteral("127.0.0.1"));
    QCOMPARE(d.form.IpRemoteAddress(), QStringLiteral("127.0.0.1"));
    QCOMPARE(d.get<QLineEdit>("editUdpRemoteAddress")->text(), QStringLiteral("127.0.0.1"));
}

// Two runs, with no port and with one; each builds its own TestApp, and the RS232 radio is enabled
// only when the list is not empty.
void TestLinkDialogs::rs232DisabledWithoutPorts()
{
    for (const QStringList &ports : {QStringList{}, QStringList{QStringLiteral("ttyS0")}}) {
        TestAppOptions o;
        o.serialPorts = ports;
        TestApp app(std::move(o));
        TConTypeCfgForm *form = app.room<TConnectionSetup>().dialog();
        QCOMPARE(form->findChild<QRadioButton *>(QStringLiteral("radioRs232"))->isEnabled(), !ports.isEmpty());
        QCOMPARE(form->ports(), ports);
    }
}

// A port that exists but may not be opened is not in the list; the dialog says
// which group its user must join.
void TestLinkDialogs::deniedPortsAreExplained()
{
    TestAppOptions o;
    // One denied port names a group and one has an empty group; the note has one line per port in
    // that order, and the empty group gives the "may not use it" wording.
    o.deniedSerialPorts = {{QStringLiteral("ttyUSB0"), QStringLiteral("dialout")}, {QStringLiteral("ttyACM0"), QString()}};
    TestApp app(std::move(o));
    TConTypeCfgForm *form = app.room<TConnectionSetup>().dialog();
    auto *note = form->findChild<QLabel *>(QStringLiteral("labelDeniedPorts"));
    QVERIFY(note && !note->isHidden());
    QCOMPARE(note->text(), QStringLiteral("ttyUSB0 exists but cannot be opened: join the group \"dialout\" (then log in "
                                          "again) to use it.\nttyACM0 exists but cannot be opened: this user may not use "
                                          "it."));
    QVERIFY(form->ports().isEmpty());
    QVERIFY(!form->findChild<QRadioButton *>(QStringLiteral("radioRs232"))->isEnabled());

    // An app with default options has no denied ports, so the note stays hidden.
    TestApp none;
    QVERIFY(none.room<TConnectionSetup>().dialog()->findChild<QLabel *>(QStringLiteral("labelDeniedPorts"))->isHidden());
}

// Only UDP shows the remote address and port; serial and TCP hide them.
void TestLinkDialogs::lanModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("remoteShown");
    QTest::newRow("serial") << int(TLanDlg::ModeSerial) << false;
    QTest::newRow("UDP") << int(TLanDlg::ModeUdp) << true;
    QTest::newRow("TCP") << int(TLanDlg::ModeTcp) << false;
}

void TestLinkDialogs::lanModes()
{
    QFETCH(int, mode);
    RecordingPrompter prompter;
    TLanDlg dlg(prompter);
    dlg.setMode(mode);
    dlg.show();
    // isHidden reads the widget's own hide flag, so it answers the same whatever its parents'
    // state.
    for (const char *name : {"editRemoteAddress", "editRemotePort"})
        QTEST(!dlg.findChild<QLineEdit *>(QString::fromLatin1(name))->isHidden(), "remoteShown");
    for (const char *name : {"editDeviceAddress", "editGateway", "editDevicePort", "editNetMask"})
        QVERIFY(!dlg.findChild<QLineEdit *>(QString::fromLatin1(name))->isHidden());
    // In TCP mode the remaining fields stand in one column: each has the device address edit's x.
    if (mode == TLanDlg::ModeTcp) {
        // One column: every shown field at the same x.
        const int x = dlg.findChild<QLineEdit *>(QStringLiteral("editDeviceAddress"))->x();
        for (const char *name : {"editGateway", "editDevicePort", "editNetMask"})
            QCOMPARE(dlg.findChild<QLineEdit *>(QString::fromLatin1(name))->x(), x);
    }
}

// For UDP and TCP only the first write and the last two are fixed, checked separately; the serial
// row lists everything sent.
void TestLinkDialogs::lanApplyWrites_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("Rs232 only disables LAN control") << int(TLanDlg::ModeSerial) << QStringList{QStringLiteral("0ne")};
    // The protocol first; the addresses, ports and mask; then store and enable.
    QTest::newRow("UDP") << int(TLanDlg::ModeUdp)
                         << QStringList{QStringLiteral("0nt"), QStringLiteral("1ns"), QStringLiteral("1ne")};
    QTest::newRow("TCP") << int(TLanDlg::ModeTcp)
                         << QStringList{QStringLiteral("1nt"), QStringLiteral("1ns"), QStringLiteral("1ne")};
}

void TestLinkDialogs::lanApplyWrites()
{
    QFETCH(int, mode);
    QFETCH(QStringList, sent);
    TestApp app(41);
    TLanDlg &dlg = *app.room<TLanSetup>().dialog();
    dlg.setMode(mode);
    dlg.setDeviceAddress(QStringLiteral("192.168.0.20"));
    dlg.setRemoteAddress(QStringLiteral("192.168.0.1"));
    dlg.setGateway(QStringLiteral("192.168.0.254"));
    dlg.setDevicePort(10500);
    dlg.setRemotePort(10000);
    dlg.setNetMask(QStringLiteral("255.255.255.0"));
    // An empty string from pressApply means no field was refused.
    QCOMPARE(dlg.pressApply(), QString());
    QVERIFY(dlg.isAccepted());
    dlg.writeTo(app.driver());
    QStringList actual;
    for (const auto &s : app.take())
        actual << QString::fromStdString(s);
    if (mode == TLanDlg::ModeSerial) {
        QCOMPARE(actual, sent);
        return;
    }
    // More than three writes: at least one between the protocol write and the store-and-enable
    // pair.
    QVERIFY(actual.size() > 3);
    QCOMPARE(actual.first(), sent.first());
    QCOMPARE(actual.mid(actual.size() - 2), sent.mid(sent.size() - 2));
    // In between, the gateway's last octet and the device port.
    const QStringList middle = actual.mid(1, actual.size() - 3);
    QVERIFY(middle.contains(QStringLiteral("254nz")));
    QVERIFY(middle.contains(QStringLiteral("10500np")));
}

void TestLinkDialogs::lanApplyChecksTheShownFields_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");  // empty: accepted
    QTest::addColumn<QStringList>("sent");  // accepted: a run of writes that must go out
    const int udp = TLanDlg::ModeUdp;
    const int tcp = TLanDlg::ModeTcp;
    const QString device = QStringLiteral("editDeviceAddress");
    const QString remote = QStringLiteral("editRemoteAddress");
    const QString gateway = QStringLiteral("editGateway");
    const QString mask = QStringLiteral("editNetMask");
    auto badAddress = [](const char *caption, const char *text) {
        return QStringLiteral("%1 '%2' is not a valid address (four numbers 0 to 255 separated by dots).")
            .arg(QLatin1String(caption), QLatin1String(text));
    };
    auto badMask = [](const char *text) {
        return QStringLiteral("NetMask : '%1' is not a valid net mask (255.0.0.0 to 255.255.255.255, ones then zeros).")
            .arg(QLatin1String(text));
    };
    auto badPort = [](const char *caption, const char *text) {
        return QStringLiteral("%1 '%2' is not a valid port number (0 to 65535).")
            .arg(QLatin1String(caption), QLatin1String(text));
    };
    // The mask write followed by store and enable, expected as one unbroken run at the end of the
    // writes.
    auto stored = [](const char *maskWrite) {
        return QStringList{QString::fromLatin1(maskWrite), QStringLiteral("1ns"), QStringLiteral("1ne")};
    };
    const QStringList none;

    QTest::newRow("address of three parts")
        << udp << device << "1.2.3" << badAddress("Device Address :", "1.2.3") << none;
    QTest::newRow("address part over 255")
        << udp << remote << "1.2.3.256" << badAddress("Remote Address :", "1.2.3.256") << none;
    QTest::newRow("address of letters") << udp << gateway << "a.b.c.d" << badAddress("Gateway :", "a.b.c.d") << none;
    QTest::newRow("empty address, TCP") << tcp << device << "" << badAddress("Device Address :", "") << none;
    QTest::newRow("address of five parts")
        << udp << gateway << "1.2.3.4.5" << badAddress("Gateway :", "1.2.3.4.5") << none;
    QTest::newRow("blanks around an address are dropped")
        << udp << device << " 10.0.0.5 " << QString()
        << QStringList{QStringLiteral("1na"), QStringLiteral("10nw"), QStringLiteral("0nx"), QStringLiteral("0ny"),
                       QStringLiteral("5nz")};

    QTest::newRow("mask with a gap") << udp << mask << "255.255.0.255" << badMask("255.255.0.255") << none;
    QTest::newRow("mask with a gap, TCP") << tcp << mask << "255.0.255.0" << badMask("255.0.255.0") << none;
    QTest::newRow("mask of three parts") << udp << mask << "255.255.255" << badMask("255.255.255") << none;
    QTest::newRow("mask of 25 host bits") << udp << mask << "254.0.0.0" << badMask("254.0.0.0") << none;
    QTest::newRow("mask of 32 host bits") << udp << mask << "0.0.0.0" << badMask("0.0.0.0") << none;
    QTest::newRow("mask of 17 host bits") << udp << mask << "255.254.0.0" << QString() << stored("17nk");
    QTest::newRow("mask of 24 host bits, TCP") << tcp << mask << "255.0.0.0" << QString() << stored("24nk");
    QTest::newRow("mask of no host bit") << udp << mask << "255.255.255.255" << QString() << stored("0nk");

    QTest::newRow("device port") << udp << QStringLiteral("editDevicePort") << "10x"
                                 << badPort("Device Port :", "10x") << none;
    QTest::newRow("remote port over 65535") << udp << QStringLiteral("editRemotePort") << "65536"
                                            << badPort("Remote Port :", "65536") << none;

    // Rs232 sends only LANENABLE := 0: nothing typed can be wrong.
    QTest::newRow("Rs232 checks nothing")
        << int(TLanDlg::ModeSerial) << mask << "255.0.255.0" << QString() << QStringList{QStringLiteral("0ne")};
}

// A faulty shown field is named in the message, gets the focus, keeps the dialog
// open and nothing is sent, neither the other settings nor store and enable.
void TestLinkDialogs::lanApplyChecksTheShownFields()
{
    // Each row gets a fresh LanSetup, so messages and writes come from this row only.
    QFETCH(int, mode);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, error);
    QFETCH(QStringList, sent);
    LanSetup s;
    // The mode is set before the fields are filled, so the spoiled field is one the chosen mode
    // shows.
    const QStringList writes = s.run([&] {
        s.dlg.setMode(mode);
        s.fillValid();
        s.edit(field)->setText(text);
    });
    if (!error.isEmpty()) {
        QCOMPARE(s.errors, QStringList{error});
        QVERIFY(s.openAfterApply);
        // The faulty field itself must hold the focus, not just any field of the dialog.
        QCOMPARE(s.focus, s.edit(field));
        QVERIFY(!s.dlg.isAccepted());
        QCOMPARE(writes, QStringList{});
        return;
    }
    QCOMPARE(s.errors, QStringList{});
    QVERIFY(!s.openAfterApply);
    // On failure the message carries all writes joined by blanks, to show where the run broke.
    QVERIFY2(containsRun(writes, sent), qPrintable(writes.join(QLatin1Char(' '))));
    // Serial sends only "0ne", so the store-and-enable tail is checked only for the LAN modes.
    if (mode != TLanDlg::ModeSerial)
        QCOMPARE(writes.mid(writes.size() - 2), (QStringList{QStringLiteral("1ns"), QStringLiteral("1ne")}));
}

// TCP hides the remote address and port: whatever they hold (here an edit made
// while Udp was chosen) is neither checked nor sent; the device's values go out.
void TestLinkDialogs::lanTcpResendsTheDeviceRemoteEndpoint()
{
    LanSetup s;
    s.driver.ReceiveText(report(Reg::LANENABLE, 1) + report(Reg::TCPIP, 1) + report(Reg::PADIP, 2) +
                         report(Reg::IP4, 10) + report(Reg::IP3, 0) + report(Reg::IP2, 0) + report(Reg::IP1, 9) +
                         report(Reg::IPPORT, 4002));
    const QStringList writes = s.run([&] {
        s.dlg.setDeviceAddress(QStringLiteral("192.168.0.20"));
        s.dlg.setGateway(QStringLiteral("192.168.0.254"));
        s.dlg.setNetMask(QStringLiteral("255.255.255.0"));
        // Switching to UDP shows the remote fields; they get values that would be wrong or new,
        // then TCP hides them again before Apply.
        QTest::mouseClick(s.dlg.findChild<QRadioButton *>(QStringLiteral("radioUdp")), Qt::LeftButton);
        s.edit(QStringLiteral("editRemoteAddress"))->setText(QStringLiteral("10.0.0.77"));
        s.edit(QStringLiteral("editRemotePort"))->setText(QStringLiteral("port"));
        QTest::mouseClick(s.dlg.findChild<QRadioButton *>(QStringLiteral("radioTcp")), Qt::LeftButton);
    });
    // "port" is not a number, yet nothing is told: hidden fields are not checked.
    QCOMPARE(s.errors, QStringList{});
    QCOMPARE(writes.first(), QStringLiteral("1nt"));
    // The address goes out from the device's values, 10 as nw through 9 as nz, not from the edit.
    QVERIFY2(containsRun(writes, {QStringLiteral("2na"), QStringLiteral("10nw"), QStringLiteral("0nx"),
                                  QStringLiteral("0ny"), QStringLiteral("9nz")}),
             qPrintable(writes.join(QLatin1Char(' '))));
    // The device's port 4002 follows "2na" directly.
    QVERIFY(containsRun(writes, {QStringLiteral("2na"), QStringLiteral("4002np")}));
    // "77nz" would be the last part of the address typed while UDP was shown.
    QVERIFY(!writes.contains(QStringLiteral("77nz")));
}

void TestLinkDialogs::lanDialogFollowsTheDevice()
{
    TestApp app;
    TLanDlg &dlg = *app.room<TLanSetup>().dialog();
    app.receive(report(Reg::TCPIP, 1) + report(Reg::PADIP, 1) + report(Reg::IP4, 10) + report(Reg::IP3, 1) +
              report(Reg::IP2, 2) + report(Reg::IP1, 3) + report(Reg::IPPORT, 4001));
    QCOMPARE(dlg.mode(), int(TLanDlg::ModeTcp));
    QCOMPARE(dlg.deviceAddress(), QStringLiteral("10.1.2.3"));
    QCOMPARE(dlg.devicePort(), quint16(4001));
    QVERIFY(app.take().empty());
}

// Rows: a connected device with a good mask sends; a disconnected one is told kNotConnected; a
// gappy mask is told and refused before any write.
void TestLinkDialogs::deviceLanSetupCommand_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<bool>("sends");
    QTest::newRow("connected") << true << QStringLiteral("255.255.255.0") << QStringList{} << true;
    QTest::newRow("not connected: told, nothing sent")
        << false << QStringLiteral("255.255.255.0") << QStringList{QString::fromLatin1(TLanSetup::kNotConnected)}
        << false;
    QTest::newRow("a bad mask is refused before anything goes out")
        << true << QStringLiteral("255.0.255.0")
        << QStringList{QStringLiteral("NetMask : '255.0.255.0' is not a valid net mask (255.0.0.0 to 255.255.255.255, "
                                      "ones then zeros).")}
        << false;
}

// "Device LAN Setup" from the menu: the dialog comes loaded from the device, and
// what is applied goes out only to a connected device.
void TestLinkDialogs::deviceLanSetupCommand()
{
    QFETCH(bool, connected);
    QFETCH(QString, mask);
    QFETCH(bool, sends);
    TestApp app(41);
    app.receive(report(Reg::OPT, 1) + report(Reg::LANENABLE, 1) + report(Reg::TCPIP, 0) + report(Reg::PADIP, 0) + report(Reg::IP4, 10) +
                report(Reg::IP3, 0) + report(Reg::IP2, 0) + report(Reg::IP1, 5) + report(Reg::IPPORT, 10500) +
                report(Reg::NETMASK, 8));
    // CON_NONE leaves the driver unconnected for the row that checks the refusal.
    if (!connected)
        app.driver().setConType(tConnectionType::CON_NONE);
    // Drops what the reports caused, so `sent` holds only what follows from Apply.
    app.take();
    TLanDlg &dlg = *app.room<TLanSetup>().dialog();
    // Queued to run inside the modal dialog opened by the menu action below.
    QTimer::singleShot(0, &dlg, [&] {
        QCOMPARE(dlg.deviceAddress(), QStringLiteral("10.0.0.5"));
        auto *edit = dlg.findChild<QLineEdit *>(QStringLiteral("editNetMask"));
        edit->setText(mask);
        QTest::mouseClick(dlg.findChild<QPushButton *>(QStringLiteral("buttonApply")), Qt::LeftButton);
        // A refused Apply leaves the dialog open; Cancel closes it so trigger() returns.
        if (dlg.isVisible())
            dlg.pressCancel();
    });
    app.window->findChild<QAction *>(QStringLiteral("actionDeviceLanSetup"))->trigger();
    QTEST(app.prompter->told, "told");
    const QString sent = joined(app.take());
    // A sent configuration ends with store and enable; a refused or unconnected one sends nothing
    // at all.
    QCOMPARE(sent.endsWith(QLatin1String("1ns 1ne")), sends);
    if (!sends)
        QCOMPARE(sent, QString());
}

void TestLinkDialogs::rs232LanSetup_data()
{
    QTest::addColumn<QString>("driverPort");
    QTest::addColumn<tConnectionType>("type");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("writes");
    const auto tcp = tConnectionType::CON_TCP;
    // Rows where OK changes nothing: the driver's port is in the list, not in it, empty, or a
    // serial path; none of them may write.
    QTest::newRow("unchanged") << QStringLiteral("ttyS0") << tcp << QStringLiteral("192.168.0.10") << false
                               << QStringList{};
    QTest::newRow("unchanged, port not in the list")
        << QStringLiteral("ttyACM9") << tcp << QStringLiteral("192.168.0.10") << false << QStringList{};
    QTest::newRow("unchanged, no port") << QString() << tcp << QStringLiteral("192.168.0.10") << false << QStringList{};
    // A serial link named by its path stays as it is when OK changes nothing.
    QTest::newRow("unchanged serial link given as a path")
        << QStringLiteral("/dev/ttyS0") << tConnectionType::CON_RS232 << QString() << false << QStringList{};
    QTest::newRow("cancelled") << QStringLiteral("ttyS0") << tcp << QStringLiteral("127.0.0.1") << true
                               << QStringList{};
    // A new address makes every setter run in order, the first connection type write before all
    // others and the last after them, so the old link closes before the new one opens.
    QTest::newRow("new address reconnects")
        << QStringLiteral("ttyS0") << tcp << QStringLiteral("127.0.0.1") << false
        << QStringList{QStringLiteral("ConType=0"), QStringLiteral("Port=ttyS0"), QStringLiteral("IpLocalPort=10000"),
                       QStringLiteral("IpRemotePort=10500"), QStringLiteral("IpRemoteAddress=127.0.0.1"),
                       QStringLiteral("ConType=3")};
}

// "RS232/LAN Setup": the driver's link changes only when the operator changed
// something, the old link closing before the new one opens.
void TestLinkDialogs::rs232LanSetup()
{
    QFETCH(QString, driverPort);
    QFETCH(tConnectionType, type);
    QFETCH(QString, address);
    QFETCH(bool, cancel);
    // The app takes ownership of the link; `rec` keeps a plain pointer to read its writes once the
    // dialog has closed.
    auto link = std::make_unique<RecordingLink>();
    RecordingLink *rec = link.get();
    rec->current = {type, driverPort, 10000, 10500, QStringLiteral("192.168.0.10")};
    TestAppOptions o;
    o.link = std::move(link);
    o.serialPorts = {QStringLiteral("ttyS0")};
    TestApp app(std::move(o));
    TConTypeCfgForm &dialog = *app.room<TConnectionSetup>().dialog();
    QTimer::singleShot(0, &dialog, [&] {
        // An empty address leaves the TCP edit as loaded from the link.
        if (!address.isEmpty()) {
            auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("editTcpRemoteAddress"));
            // Selecting all first makes the typed text replace the old one instead of adding to
            // it.
            edit->selectAll();
            QTest::keyClicks(edit, address);
        }
        if (cancel)
            dialog.pressCancel();
        else
            dialog.pressOk();
    });
    // Opens the dialog modally; the queued callback answers it, then the writes are read.
    app.window->findChild<QAction *>(QStringLiteral("actionRs232LanSetup"))->trigger();
    QTEST(rec->writes, "writes");
    // No row may tell the operator anything.
    QVERIFY(app.prompter->told.isEmpty());
}

// Builds the application and runs each private slot, once per data row where a _data slot exists.
QTEST_MAIN(TestLinkDialogs)
#include "tst_link_dialogs.moc"
