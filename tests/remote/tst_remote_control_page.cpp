// The "Remote control" page turns the server on and off as the operator
// chooses, keeps the choice for the settings file, says when it cannot serve,
// and shows a command line's choice for the run without letting it change.

#include "remote/settings/remote_control_page.h"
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

using namespace varnel;
using remote::TRemoteControlPage;

namespace {

/// A port nothing listens on now.
int freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

/// The status of `GET path` from 127.0.0.1:port, 0 when nothing answers.
int statusOf(int port, const QByteArray &path, const QByteArray &headers = {})
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\n" + headers +
                 "\r\n");
    QByteArray answer;
    if (!QTest::qWaitFor([&] {
            answer += socket.readAll();
            return answer.contains("\r\n\r\n") || socket.state() == QAbstractSocket::UnconnectedState;
        }, 5000))
        return 0;
    return answer.mid(9, 3).toInt();
}

}  // namespace

class TestRemoteControlPage : public QObject {
    Q_OBJECT
private slots:
    void offUntilTurnedOnAndKeptForTheSettingsFile();
    void saysWhyItCannotServe();
    void commandLineChoiceHoldsForTheRun();
    void newTokenComesFromTheRandomSource();
};

void TestRemoteControlPage::offUntilTurnedOnAndKeptForTheSettingsFile()
{
    test::TestApp app(41);
    auto &page = app.room<TRemoteControlPage>();
    QVERIFY(!page.serving());
    QCOMPARE(page.findChild<QLabel *>("Label_RemoteStatus")->text(), QStringLiteral("The remote control is off."));
    QVERIFY(!page.findChild<QLabel *>("Label_RemoteRunNote")->isVisibleTo(&page));

    const int port = freePort();
    page.findChild<QSpinBox *>("SpinBox_RemotePort")->setValue(port);
    QVERIFY(!page.serving());
    page.findChild<QCheckBox *>("CheckBox_RemoteOn")->setChecked(true);
    QVERIFY(page.serving());
    QCOMPARE(page.address(), QStringLiteral("http://127.0.0.1:%1/").arg(port));
    QCOMPARE(app.shell().settings.remote.enabled, true);  // written with the settings file
    QCOMPARE(app.shell().settings.remote.port, port);
    QCOMPARE(app.shell().settings.remote.network, false);
    // On this computer only, no token is asked.
    QCOMPARE(statusOf(port, "/api/v1/state"), 200);
    QVERIFY(page.findChild<QLabel *>("Label_RemoteAddress")->text().contains(page.address()));

    QTcpSocket held;
    held.connectToHost(QHostAddress::LocalHost, quint16(port));
    QVERIFY(QTest::qWaitFor([&] { return page.clientCount() == 1; }, 5000));
    QVERIFY(QTest::qWaitFor(
        [&] { return page.findChild<QLabel *>("Label_RemoteClients")->text() == QLatin1String("1"); }, 5000));

    page.findChild<QCheckBox *>("CheckBox_RemoteOn")->setChecked(false);
    QVERIFY(!page.serving());
    QCOMPARE(statusOf(port, "/api/v1/state"), 0);
    QCOMPARE(app.shell().settings.remote.enabled, false);
}

void TestRemoteControlPage::saysWhyItCannotServe()
{
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
    test::TestApp app(41);
    auto &page = app.room<TRemoteControlPage>();
    page.findChild<QSpinBox *>("SpinBox_RemotePort")->setValue(taken.serverPort());
    page.findChild<QCheckBox *>("CheckBox_RemoteOn")->setChecked(true);
    QVERIFY(!page.serving());
    const QString status = page.findChild<QLabel *>("Label_RemoteStatus")->text();
    QVERIFY2(status.startsWith(QStringLiteral("The remote control cannot serve 127.0.0.1 port %1")
                                   .arg(taken.serverPort())),
             qPrintable(status));
    QVERIFY(page.address().isEmpty());
}

void TestRemoteControlPage::commandLineChoiceHoldsForTheRun()
{
    const int port = freePort();
    test::TestAppOptions options;
    options.dev = 41;
    options.remoteForThisRun = app::RemoteSettings{true, port, false, QStringLiteral("t0ken"), QStringLiteral("127.0.0.1")};
    test::TestApp app(std::move(options));
    auto &page = app.room<TRemoteControlPage>();
    QVERIFY(page.serving());
    QCOMPARE(page.address(), QStringLiteral("http://127.0.0.1:%1/?token=t0ken").arg(port));
    QCOMPARE(statusOf(port, "/api/v1/state"), 401);
    QCOMPARE(statusOf(port, "/api/v1/state", "Authorization: Bearer t0ken\r\n"), 200);

    // Shown, not changeable; the saved choice stays as it was.
    QVERIFY(page.findChild<QLabel *>("Label_RemoteRunNote")->isVisibleTo(&page));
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
    QCOMPARE(first.size(), 32);  // made at start for the network to ask
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(first).hasMatch());
    page.findChild<QPushButton *>("Button_NewToken")->click();
    const QString second = app.shell().settings.remote.token;
    QVERIFY(second != first);
    QCOMPARE(page.findChild<QLineEdit *>("Edit_RemoteToken")->text(), second);
}

QTEST_MAIN(TestRemoteControlPage)
#include "tst_remote_control_page.moc"
