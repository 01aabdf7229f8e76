// The "Remote control" page turns the server, the tally and OSC on and off as
// the operator chooses, keeps the choice for the settings file, says when it
// cannot serve and why an entry is refused, and shows a command line's choice
// for the run without letting it change.

#include "remote/osc/osc_codec.h"
#include "remote/settings/osc_panel.h"
#include "remote/settings/remote_control_page.h"
#include "remote/settings/tally_panel.h"
#include "support/test_app.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QNetworkDatagram>
#include <QUdpSocket>

using namespace varnel;
using remote::TRemoteControlPage;

namespace {

/// A port nothing listens on now.
int freePort()
{
    // Listening on port 0 makes the system pick a free port. The probe closes when it goes out of
    // scope, so the port is free again but is not reserved for the caller.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

/// The status of `GET path` from 127.0.0.1:port, 0 when nothing answers.
int statusOf(int port, const QByteArray &path, const QByteArray &headers = {})
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    // Each entry in `headers` must end in CRLF. The last bare CRLF ends the request's header
    // block.
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n" + headers +
                 "\r\n");
    QByteArray answer;
    // The loop polls until the answer's header block is complete or the server closes the socket.
    // A refused connection ends unconnected with an empty answer, and `mid(9, 3)` of an empty
    // answer parses to 0. Silence for five seconds also gives 0.
    if (!QTest::qWaitFor([&] {
            answer += socket.readAll();
            return answer.contains("\r\n\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
        }, 5000))
        return 0;
    // In "HTTP/1.1 200 OK" the code occupies bytes 9 to 11, so this yields 200.
    return answer.mid(9, 3).toInt();
}

/// A UDP port nothing listens on now.
quint16 freeUdpPort()
{
    // Binding to port 0 makes the system choose the port. The socket is released on return, so
    // nothing is bound to it afterwards.
    QUdpSocket probe;
    probe.bind(QHostAddress::LocalHost, 0);
    return probe.localPort();
}

/// The next datagram `socket` receives within five seconds, else empty.
QByteArray nextDatagram(QUdpSocket &socket)
{
    if (!QTest::qWaitFor([&] { return socket.hasPendingDatagrams(); }, 5000))
        return {};
    return socket.receiveDatagram().data();
}

quint16 le16(const QByteArray &bytes, int at)
{
    // Reads a little-endian 16-bit value. Each byte is cast to quint8 first so a byte such as 0xFE
    // does not sign-extend. For example, bytes 0x0A 0x00 give 10.
    return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8);
}

}  // namespace

// QTEST_MAIN runs each private slot as one test function, in the order declared.
class TestRemoteControlPage : public QObject {
    Q_OBJECT
private slots:
    void offUntilTurnedOnAndKeptForTheSettingsFile();
    void saysWhyItCannotServe();
    void commandLineChoiceHoldsForTheRun();
    void newTokenComesFromTheRandomSource();
    void tallyGoesWhereTheOperatorSays();
    void oscHearsOnThePortChosen();
    void commandLineTallyAndOscHoldForTheRun();
};

void TestRemoteControlPage::offUntilTurnedOnAndKeptForTheSettingsFile()
{
    test::TestApp app(41);
    auto &page = app.room<TRemoteControlPage>();
    QVERIFY(!page.serving());
    // The page starts off, and the run note stays hidden because no command-line choice was given.
    QCOMPARE(page.findChild<QLabel *>("Label_RemoteStatus")->text(), QStringLiteral("The remote control is off."));
    QVERIFY(!page.findChild<QLabel *>("Label_RemoteRunNote")->isVisibleTo(&page));

    const int port = freePort();
    // Choosing the port alone does not start serving. Serving starts only once the check box is
    // ticked.
    page.findChild<QSpinBox *>("SpinBox_RemotePort")->setValue(port);
    QVERIFY(!page.serving());
    page.findChild<QCheckBox *>("CheckBox_RemoteOn")->setChecked(true);
    QVERIFY(page.serving());
    QCOMPARE(page.address(), QStringLiteral("http://127.0.0.1:%1/").arg(port));
    // The page writes its choice straight into the shell's settings, which are later saved to the
    // settings file.
    QCOMPARE(app.shell().settings.remote.enabled, true);  // written with the settings file
    QCOMPARE(app.shell().settings.remote.port, port);
    QCOMPARE(app.shell().settings.remote.network, false);
    // On this computer only, no token is asked.
    QCOMPARE(statusOf(port, "/api/v1/state"), 200);
    QVERIFY(page.findChild<QLabel *>("Label_RemoteAddress")->text().contains(page.address()));

    // The connection is held open so that the client count, and then its label, can be seen at 1.
    // The label is awaited separately because it may update after the count.
    QTcpSocket held;
    held.connectToHost(QHostAddress::LocalHost, quint16(port));
    QVERIFY(QTest::qWaitFor([&] { return page.clientCount() == 1; }, 5000));
    QVERIFY(QTest::qWaitFor(
        [&] { return page.findChild<QLabel *>("Label_RemoteClients")->text() == QLatin1String("1"); }, 5000));

    // Unticking closes the listener, so a later request is refused and statusOf gives 0.
    page.findChild<QCheckBox *>("CheckBox_RemoteOn")->setChecked(false);
    QVERIFY(!page.serving());
    QCOMPARE(statusOf(port, "/api/v1/state"), 0);
    QCOMPARE(app.shell().settings.remote.enabled, false);
}

void TestRemoteControlPage::saysWhyItCannotServe()
{
    // The page is pointed at a port this server already holds, so its own listen must fail.
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    test::TestApp app(41);
    auto &page = app.room<TRemoteControlPage>();
    page.findChild<QSpinBox *>("SpinBox_RemotePort")->setValue(taken.serverPort());
    page.findChild<QCheckBox *>("CheckBox_RemoteOn")->setChecked(true);
    QVERIFY(!page.serving());
    const QString status = page.findChild<QLabel *>("Label_RemoteStatus")->text();
    // Only the start of the status is fixed, and the reason that follows may vary. QVERIFY2 prints
    // the whole status if the check fails.
    QVERIFY2(status.startsWith(QStringLiteral("The remote control cannot serve 127.0.0.1 port %1")
                                   .arg(taken.serverPort())),
             qPrintable(status));
    // While not serving, the page offers no address.
    QVERIFY(page.address().isEmpty());
}

void TestRemoteControlPage::commandLineChoiceHoldsForTheRun()
{
    const int port = freePort();
    test::TestAppOptions options;
    options.dev = 41;
    // The run's remote settings are given positionally: on, the free port, not on the network, the
    // token "t0ken", and 127.0.0.1.
    options.remoteForThisRun = app::RemoteSettings{true, port, false, QStringLiteral("t0ken"), QStringLiteral("127.0.0.1")};
    test::TestApp app(std::move(options));
    auto &page = app.room<TRemoteControlPage>();
    QVERIFY(page.serving());
    // With this token, the address carries it as a query parameter so that a browser opening the
    // link is let in.
    QCOMPARE(page.address(), QStringLiteral("http://127.0.0.1:%1/?token=t0ken").arg(port));
    // Without the Bearer header the server answers 401. With it the server answers 200.
    QCOMPARE(statusOf(port, "/api/v1/state"), 401);
    QCOMPARE(statusOf(port, "/api/v1/state", "Authorization: Bearer t0ken\r\n"), 200);

    // Shown, not changeable; the saved choice stays as it was.
    QVERIFY(page.findChild<QLabel *>("Label_RemoteRunNote")->isVisibleTo(&page));
    // The check box mirrors the run's choice but is disabled. The saved settings keep their own
    // values and are not overwritten by the run's token.
    QVERIFY(!page.findChild<QCheckBox *>("CheckBox_RemoteOn")->isEnabled());
    QVERIFY(page.findChild<QCheckBox *>("CheckBox_RemoteOn")->isChecked());
    QCOMPARE(page.findChild<QLineEdit *>("Edit_RemoteToken")->text(), QStringLiteral("t0ken"));
    QCOMPARE(app.shell().settings.remote.enabled, false);
    QVERIFY(app.shell().settings.remote.token != QStringLiteral("t0ken"));
}

void TestRemoteControlPage::newTokenComesFromTheRandomSource()
{
    test::TestApp app(41);
    auto &page = app.room<TRemoteControlPage>();
    const QString first = app.shell().settings.remote.token;
    // A token of 32 lowercase hex characters already exists in the settings at start.
    QCOMPARE(first.size(), 32);  // made at start for the network to ask
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch());
    // The button replaces the saved token and shows the new one in the token field.
    page.findChild<QPushButton *>("Button_NewToken")->click();
    const QString second = app.shell().settings.remote.token;
    QVERIFY(second != first);
    QCOMPARE(page.findChild<QLineEdit *>("Edit_RemoteToken")->text(), second);
}

// The macro only needs the class declaration above it, so the slot bodies can follow it.
QTEST_MAIN(TestRemoteControlPage)
void TestRemoteControlPage::tallyGoesWhereTheOperatorSays()
{
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
    // The destination takes the form "host:port", aimed at the receiver bound just above.
    const QString destination = QStringLiteral("127.0.0.1:%1").arg(receiver.localPort());
    test::TestApp app(41);
    auto &page = app.room<TRemoteControlPage>();
    auto &tally = page.tally();
    QCOMPARE(tally.findChild<QLabel *>("Label_TallyStatus")->text(), QStringLiteral("The tally is off."));

    auto *udp = tally.findChild<QLineEdit *>("Edit_TallyUdp");
    udp->setText(destination);
    // setText does not emit editingFinished, and the panel reads the entry only on that signal, so
    // the test emits it by hand.
    emit udp->editingFinished();
    tally.findChild<QSpinBox *>("SpinBox_TallyScreen")->setValue(3);
    tally.findChild<QSpinBox *>("SpinBox_TallyOffset")->setValue(10);
    QVERIFY(!tally.sending());
    tally.findChild<QCheckBox *>("CheckBox_TallyOn")->setChecked(true);
    QVERIFY(tally.sending());
    QCOMPARE(tally.findChild<QLabel *>("Label_TallyStatus")->text(),
             QStringLiteral("Sending the tally to 1 destination."));
    // The saved tally settings are on, one UDP destination, an empty list, screen 3 and offset 10.
    QCOMPARE(app.shell().settings.tally, (app::TallySettings{true, {destination}, {}, 3, 10}));

    // Screen 3, and input 1 is display 10.
    const QByteArray packet = nextDatagram(receiver);
    // A packet has 12 bytes before the label, so a labelled packet is longer. The screen sits at
    // byte 4 and the display index at byte 6. With offset 10, input 1 becomes display 10.
    QVERIFY(packet.size() > 12);
    QCOMPARE(le16(packet, 4), 3);
    QCOMPARE(le16(packet, 6), 10);

    // An entry that is not a destination is refused and left as typed; the saved list stays.
    udp->setText(destination + QStringLiteral(", nowhere"));
    emit udp->editingFinished();
    QVERIFY2(tally.findChild<QLabel *>("Label_TallyStatus")->text().startsWith(QStringLiteral("'nowhere' is not")),
             qPrintable(tally.findChild<QLabel *>("Label_TallyStatus")->text()));
    // The refused entry stays as typed, the saved list keeps only the valid destination, and
    // sending goes on.
    QCOMPARE(udp->text(), destination + QStringLiteral(", nowhere"));
    QCOMPARE(app.shell().settings.tally.udp, QStringList{destination});
    QVERIFY(tally.sending());

    tally.findChild<QCheckBox *>("CheckBox_TallyOn")->setChecked(false);
    QVERIFY(!tally.sending());
    // Turning the tally off is saved as well.
    QCOMPARE(app.shell().settings.tally.enabled, false);
}

void TestRemoteControlPage::oscHearsOnThePortChosen()
{
    test::TestApp app(41);
    auto &osc = app.room<TRemoteControlPage>().osc();
    const quint16 port = freeUdpPort();
    osc.findChild<QSpinBox *>("SpinBox_OscPort")->setValue(port);
    // Choosing the port alone does not start listening.
    QVERIFY(!osc.listening());
    osc.findChild<QCheckBox *>("CheckBox_OscOn")->setChecked(true);
    QVERIFY(osc.listening());
    QCOMPARE(osc.port(), int(port));
    QCOMPARE(osc.findChild<QLabel *>("Label_OscStatus")->text(),
             QStringLiteral("Hearing OSC on 127.0.0.1 port %1.").arg(port));
    QCOMPARE(app.shell().settings.osc.enabled, true);
    QCOMPARE(app.shell().settings.osc.port, int(port));

    // A message runs as the window's click does; a wrong one is counted, never sent.
    app.take();
    QUdpSocket peer;
    // Preview 3 sent over OSC must reach the device as the same "3cn" write that the window's
    // click produces.
    peer.writeDatagram(remote::encodeOsc("/varnel/preview", {remote::oscInt(3)}), QHostAddress::LocalHost, port);
    QVERIFY(QTest::qWaitFor([&] { return !app.tcp->writes().empty(); }, 5000));
    QCOMPARE(app.take(), std::vector<std::string>{"3cn"});
    // An argument of 42 is expected to be dropped. The counts then read one run and one dropped,
    // and nothing is written to the device.
    peer.writeDatagram(remote::encodeOsc("/varnel/preview", {remote::oscInt(42)}), QHostAddress::LocalHost, port);
    auto *counts = osc.findChild<QLabel *>("Label_OscCounts");
    QVERIFY(QTest::qWaitFor([&] { return counts->text() == QLatin1String("1 run, 1 dropped"); }, 5000));
    QVERIFY(app.take().empty());

    // Beyond this computer only with the senders it may hear: refused until then.
    osc.findChild<QRadioButton *>("Radio_OscNetwork")->setChecked(true);
    QVERIFY(!osc.listening());
    QVERIFY2(osc.findChild<QLabel *>("Label_OscStatus")->text().contains(QStringLiteral("only with the senders")),
             qPrintable(osc.findChild<QLabel *>("Label_OscStatus")->text()));
    QCOMPARE(app.shell().settings.osc.network, true);
    auto *allowed = osc.findChild<QLineEdit *>("Edit_OscAllowed");
    // The octet 300 exceeds 255, so this is not an IPv4 address. It is refused and the allowed
    // list stays empty.
    allowed->setText(QStringLiteral("10.0.0.300"));
    emit allowed->editingFinished();
    QVERIFY(osc.findChild<QLabel *>("Label_OscStatus")->text().startsWith(QStringLiteral("'10.0.0.300' is not")));
    QVERIFY(app.shell().settings.osc.allowedSenders.isEmpty());
    QVERIFY(!osc.listening());
    // An empty entry is accepted, so the status falls back to the missing-senders message.
    allowed->clear();  // mended: said no more
    emit allowed->editingFinished();
    QVERIFY(osc.findChild<QLabel *>("Label_OscStatus")->text().contains(QStringLiteral("only with the senders")));

    // Going back to this computer only restarts listening without any senders listed.
    osc.findChild<QRadioButton *>("Radio_OscLocal")->setChecked(true);
    QVERIFY(osc.listening());
    osc.findChild<QCheckBox *>("CheckBox_OscOn")->setChecked(false);
    QVERIFY(!osc.listening());
    QCOMPARE(osc.findChild<QLabel *>("Label_OscStatus")->text(), QStringLiteral("OSC is off."));
}

void TestRemoteControlPage::commandLineTallyAndOscHoldForTheRun()
{
    QUdpSocket receiver;
    QVERIFY(receiver.bind(QHostAddress::LocalHost, 0));
    const QString destination = QStringLiteral("127.0.0.1:%1").arg(receiver.localPort());
    test::TestAppOptions options;
    options.dev = 41;
    // The tally is given positionally: on, one destination, screen 0 and offset 0. OSC asks for
    // port 0, which lets a free port be taken.
    options.tallyForThisRun = app::TallySettings{true, {destination}, {}, 0, 0};
    options.oscForThisRun = app::OscSettings{true, 0, false, {}, {}, QStringLiteral("127.0.0.1")};
    test::TestApp app(std::move(options));
    auto &page = app.room<TRemoteControlPage>();
    QVERIFY(page.tally().sending());
    // Packets arrive even though nobody ticked the tally's check box, because the run's choice
    // started it.
    QVERIFY(!nextDatagram(receiver).isEmpty());
    QVERIFY(page.osc().listening());
    QVERIFY(page.osc().port() > 0);  // port 0: a free one was taken

    // findChild without a name returns the first check box found in each panel, and that check box
    // must be disabled.
    for (QWidget *panel : {static_cast<QWidget *>(&page.tally()), static_cast<QWidget *>(&page.osc())}) {
        QVERIFY(!panel->findChild<QCheckBox *>()->isEnabled());
        QVERIFY(panel->findChild<QLabel *>(panel == &page.tally() ? "Label_TallyRunNote" : "Label_OscRunNote")
                    ->isVisibleTo(panel));
    }
    QCOMPARE(page.tally().findChild<QLineEdit *>("Edit_TallyUdp")->text(), destination);
    // The saved tally and OSC settings stay at their defaults, because the run's choices are not
    // written back.
    QCOMPARE(app.shell().settings.tally, app::TallySettings{});
    QCOMPARE(app.shell().settings.osc, app::OscSettings{});
}

#include "tst_remote_control_page.moc"
