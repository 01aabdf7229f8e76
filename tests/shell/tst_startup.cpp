// Program start and stop: the 21 windows in their order with their captions, the
// splash steps, the serial port list reaching the connection dialog, a settings
// file asking for a serial link that is not there, and the shutdown (settings
// written, link closed, an unwritable file reported without blocking the close).
#include "app/link/con_type_cfg_form.h"
#include "shell/signal_close.h"
#include "shell/startup.h"
#include "support/recording_prompter.h"

#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QApplication>
#include <QtTest>

#include <csignal>

using namespace varnel;
using namespace varnel::app;

namespace {

// Runs the real start-up with test hooks: a driver factory, a window-options factory that installs
// a RecordingPrompter, a fixed serial port list and a settings path. prompter stays null until
// run() calls the window-options factory, and told() and asked() dereference it without a check.
struct Started {
    // Borrowed pointer: ownership of the prompter moves into MainWindowOptions, so this only
    // observes what the main window is told and asked.
    test::RecordingPrompter *prompter = nullptr;
    std::unique_ptr<AppStart> start;

    Started(const QStringList &ports, const QString &settingsPath)
    {
        StartupOptions o;
        o.makeDriver = [] { return std::make_unique<TVRK_610_d>(); };
        o.windowOptions = [this] {
            MainWindowOptions w;
            auto p = std::make_unique<test::RecordingPrompter>();
            prompter = p.get();
            w.prompter = std::move(p);
            return w;
        };
        // The list is captured by value, so discovery returns the test's ports even after the
        // constructor's argument is gone.
        o.discoverSerialPorts = [ports] { return ports; };
        o.settingsPath = settingsPath;
        start = std::make_unique<AppStart>(std::move(o));
        // run() is called in the constructor, so every test starts with the windows already built
        // and any settings file already read.
        start->run();
    }
    TForm_Main_VarnelOrla &main() { return *start->mainWindow(); }
    const QStringList &told() const { return prompter->told; }
    const QStringList &asked() const { return prompter->asked; }
};

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare alike.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void windowsCreatedOnceInOrder();
    void everyControlOfEveryWindowIsNamed();
    void serialPortsReachTheDialog_data();
    void serialPortsReachTheDialog();
    void settingsAskingForAMissingSerialPort();
    void shutdownWritesSettingsAndClosesTheLink();
    void unwritableSettingsFileIsReportedAndCloseSucceeds();
    void terminationSignalClosesLikeExit();
    void terminationSignalDuringAStartUpMessageBox();
    void invalidFileIsWrittenOnlyWhenConfirmed_data();
    void invalidFileIsWrittenOnlyWhenConfirmed();
};

void TestStartup::windowsCreatedOnceInOrder()
{
    QTemporaryDir dir;
    // An empty port list and a settings path inside a fresh temporary folder, so no settings file
    // exists yet and start-up has nothing to load.
    Started s({}, dir.filePath(QStringLiteral("VarnelSerie.ini")));
    QCOMPARE(s.start->splashSteps(), TForm_PageAccueil::kSteps);
    QStringList expected;
    for (const auto &w : startupWindows())
        expected << QString::fromLatin1(w.className);
    QCOMPARE(s.start->creationOrder(), expected);
    // Pins the table's length, so a window added to or dropped from startupWindows() fails here
    // even though the order comparison above would still pass.
    QCOMPARE(expected.size(), 21);
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("VarnelSerie"));
    for (const auto &w : startupWindows()) {
        QWidget *window = s.start->window(QString::fromLatin1(w.className));
        QVERIFY2(window, w.className);
        QVERIFY(window->isWindow());
        QCOMPARE(window->objectName(), QString::fromLatin1(w.className));
        // The main window is the parent of the others, so the caption and parent checks are
        // skipped for it; its title is checked separately below.
        if (window == s.start->mainWindow())
            continue;
        QCOMPARE(window->windowTitle(), QString::fromUtf8(w.caption));
        // Lives as long as the main window.
        QCOMPARE(window->parentWidget(), s.start->mainWindow());
        QVERIFY(window->isHidden());
    }
    QCOMPARE(s.main().windowTitle(), QStringLiteral("Rezize Vurad"));
    QCOMPARE(s.main().findChild<QLabel *>(QStringLiteral("panelConnection"))->text(),
             QStringLiteral("Device not connected"));
    QVERIFY(s.start->window(QStringLiteral("TConTypeCfgForm"))->findChild<QRadioButton *>(QStringLiteral("radioAmx"))->isHidden());
    QVERIFY(s.told().isEmpty());  // no settings file yet: nothing to warn about
}

void TestStartup::everyControlOfEveryWindowIsNamed()
{
    QTemporaryDir dir;
    Started s({QStringLiteral("ttyS0")}, dir.filePath(QStringLiteral("VarnelSerie.ini")));
    // The splash is built here on its own and checked together with every start-up window.
    TForm_PageAccueil splash;
    QList<QWidget *> windows{&splash};
    for (const auto &w : startupWindows())
        windows << s.start->window(QString::fromLatin1(w.className));
    int checked = 0;
    for (QWidget *window : windows) {
        for (QWidget *c : window->findChildren<QWidget *>()) {
            // Qt's own helpers (menu internals, combo popups) are not ours to name.
            if (c->objectName().startsWith(QLatin1String("qt_")) || c->inherits("QMenu") ||
                c->parentWidget()->inherits("QComboBox"))
                continue;
            ++checked;
            QVERIFY2(!c->objectName().isEmpty(),
                     qPrintable(window->objectName() + QStringLiteral(": ") + QLatin1String(c->metaObject()->className())));
        }
    }
    // Guards against the lookups finding nothing, which would let the naming loop pass without
    // checking anything.
    QVERIFY(checked > 100);
}

void TestStartup::serialPortsReachTheDialog_data()
{
    QTest::addColumn<QStringList>("ports");
    QTest::newRow("none") << QStringList{};
    QTest::newRow("two") << QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
}

void TestStartup::serialPortsReachTheDialog()
{
    QFETCH(QStringList, ports);
    QTemporaryDir dir;
    Started s(ports, dir.filePath(QStringLiteral("VarnelSerie.ini")));
    auto *dlg = qobject_cast<TConTypeCfgForm *>(s.start->window(QStringLiteral("TConTypeCfgForm")));
    QCOMPARE(dlg->ports(), ports);
    QCOMPARE(s.main().shell().serialPorts, ports);
    // The RS-232 choice is enabled exactly when at least one port was discovered: disabled for the
    // "none" row, enabled for "two".
    QCOMPARE(dlg->findChild<QRadioButton *>(QStringLiteral("radioRs232"))->isEnabled(), !ports.isEmpty());
}

void TestStartup::settingsAskingForAMissingSerialPort()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VarnelSerie.ini"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file asks for RS-232 on ttyUSB0, but discovery returns no ports, so the driver falls
        // back to no link and the link panel reads NONE.
        f.write("VERSION_INI_FILE=V0004\r\nConType=CON_RS232\r\nPort=ttyUSB0\r\n");
    }
    Started s({}, path);
    QCOMPARE(s.main().VRK_610_d1().ConType(), tConnectionType::CON_NONE);
    QCOMPARE(s.main().findChild<QLabel *>(QStringLiteral("panelLink"))->text(), QStringLiteral("Communication : NONE"));
}

void TestStartup::shutdownWritesSettingsAndClosesTheLink()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VarnelSerie.ini"));
    Started s({}, path);
    s.main().VRK_610_d1().setIpRemoteAddress("127.0.0.1");
    // TCP is set just before the close, so the file written at close must record TCP even though
    // the link reads CON_NONE afterwards.
    s.main().VRK_610_d1().setConType(tConnectionType::CON_TCP);
    QSignalSpy closed(&s.main(), &TForm_Main_VarnelOrla::closed);
    s.main().show();
    // close() returning true means the close was accepted, even though the link is torn down and
    // the file written during it.
    QVERIFY(s.main().close());
    QCOMPARE(closed.size(), 1);
    QCOMPARE(s.main().VRK_610_d1().ConType(), tConnectionType::CON_NONE);
    const QByteArray text = readAll(path);
    // The link in force when the window closed, sealed by its checksum.
    QVERIFY(text.contains("ConType=CON_TCP"));
    QVERIFY(text.contains("IpRemoteAddress=127.0.0.1"));
    QVERIFY(text.contains("CheckSum="));
    QVERIFY(s.told().isEmpty());
    QVERIFY(s.asked().isEmpty());
}

void TestStartup::unwritableSettingsFileIsReportedAndCloseSucceeds()
{
    QTemporaryDir dir;
    // A plain file where the folder should be: no file can be written below it.
    const QString notAFolder = dir.filePath(QStringLiteral("not-a-folder"));
    {
        QFile f(notAFolder);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // The settings path runs through a plain file, so the write at close fails; the close still
    // succeeds, closed fires once, and exactly one message is told.
    Started s({}, notAFolder + QStringLiteral("/VarnelSerie.ini"));
    QSignalSpy closed(&s.main(), &TForm_Main_VarnelOrla::closed);
    s.main().show();
    QVERIFY(s.main().close());
    QCOMPARE(closed.size(), 1);
    QCOMPARE(s.told().size(), 1);
}

void TestStartup::terminationSignalClosesLikeExit()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VarnelSerie.ini"));
    Started s({}, path);
    TerminationSignals termination;
    termination.setWindow(&s.main());
    QSignalSpy closed(&s.main(), &TForm_Main_VarnelOrla::closed);
    s.main().show();
    std::raise(SIGTERM);
    // QTRY_COMPARE keeps processing events until the close has come through or the wait times out.
    QTRY_COMPARE(closed.size(), 1);
    QVERIFY(s.main().isHidden());
    QVERIFY(readAll(path).contains("CheckSum="));
}

// A signal while start-up shows a message box (here: a settings file too large
// to read) dismisses the box and closes the program as "Exit" does: the refused
// file is kept as a copy and the settings are written.
void TestStartup::terminationSignalDuringAStartUpMessageBox()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VarnelSerie.ini"));
    // 2 << 20 is 2,097,152 bytes of 'x' after the two real lines, so the file is refused at
    // start-up and a message box is shown.
    const QByteArray original = "VERSION_INI_FILE=V0004\r\nIpRemotePort=10600\r\n" + QByteArray(2 << 20, 'x');
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(original);
    }
    // Created before run() so the SIGTERM raised while the box is open is recorded as requested;
    // no window is attached to it yet.
    TerminationSignals termination;
    StartupOptions o;
    o.makeDriver = [] { return std::make_unique<TVRK_610_d>(); };
    o.settingsPath = path;
    o.showSplash = false;
    // Without windowOptions no RecordingPrompter is installed, and showSplash is false, so the
    // first thing shown modally is the refusal box.
    AppStart start(std::move(o));  // the application's own message boxes
    bool boxSeen = false;
    // Fires 300 ms into run(), inside the box's event loop; it notes whether a modal widget is up,
    // then raises the signal.
    QTimer::singleShot(300, [&] {
        boxSeen = QApplication::activeModalWidget() != nullptr;
        std::raise(SIGTERM);
    });
    start.run();  // returns once the box is dismissed
    QVERIFY(boxSeen);
    QVERIFY(termination.requested());
    // The spy is attached before setWindow() because the pending request closes the window inside
    // that call; the count is 1 with no event processing.
    QSignalSpy closed(start.mainWindow(), &TForm_Main_VarnelOrla::closed);
    termination.setWindow(start.mainWindow());
    QCOMPARE(closed.size(), 1);
    // The refused file is kept byte for byte under the .bak name, while the settings file itself
    // is rewritten with a checksum.
    QCOMPARE(readAll(path + QStringLiteral(".bak")), original);
    QVERIFY(readAll(path).contains("CheckSum="));
}

void TestStartup::invalidFileIsWrittenOnlyWhenConfirmed_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestStartup::invalidFileIsWrittenOnlyWhenConfirmed()
{
    QFETCH(bool, answer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VarnelSerie.ini"));
    // The CheckSum line does not seal this content, so start-up tells "Invalid ini file" and the
    // question comes only at close.
    const QByteArray tampered = "VERSION_INI_FILE=V0004\r\nIpRemotePort=10600\r\nCheckSum=12\r\n";
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(tampered);
    }
    Started s({}, path);
    // Set after start-up: the start-up message needs no answer, and only the question asked at
    // close reads it.
    s.prompter->answer = answer;
    QCOMPARE(s.told(), QStringList{QStringLiteral("Invalid ini file")});
    s.main().show();
    QVERIFY(s.main().close());
    QCOMPARE(s.asked(), QStringList{QStringLiteral("ini File is not valide, do you want to save it?")});
    // A confirmation with OK and Cancel.
    QCOMPARE(s.prompter->askedButtons, std::vector{app::MessagePrompter::Buttons::OkCancel});
    // On "no" the file is left exactly as written; on "yes" it is replaced by a new one.
    QCOMPARE(readAll(path) == tampered, !answer);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
