// The "Files" menu: customizations (New resets the current names only, Open
// reads a file and makes it the target of Save, a file that cannot be read or
// is refused changes nothing and says why, Save as never changes that target)
// and device configurations (offered only from the end of a full query until
// the link is lost and not during a load; a save writes the driver's mini
// configuration, which loads back whole; a damaged file sends nothing).
#include "app/customize/form_customize.h"
#include "app/files/file_commands.h"
#include "support/test_app.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

// Each slot starts its own TestApp for device 41, so no state carries from one case to the next.
class TestFileCommands : public QObject {
    Q_OBJECT
private slots:
    void newResetsTheCurrentNamesOnly();
    void saveWritesToTheFileOpened();
    void saveBeforeAnyOpenAsksEachTime();
    void unreadableCustomizationChangesNothing();
    void openTakesTheNamesAndTellsTheRooms();
    void refusedCustomizationKeepsNamesAndTarget_data();
    void refusedCustomizationKeepsNamesAndTarget();
    void configurationCommandsFollowTheDevice_data();
    void configurationCommandsFollowTheDevice();
    void configurationSaveWritesTheDriverCopy();
    void configurationCancelWritesNothing();
    void configurationLoadReplaysAndReportsErrors();
    void configurationLoadRefusesADamagedFile();
    void savedConfigurationLoadsBackWhole();
};

namespace {

// Stands in for the file dialogs: each request pops the next answer from open or save, and an
// empty list answers with a null string, which the commands take as a cancel. Each request is also
// recorded as "title|filter|suffix", so tests can count dialogs and check their texts.
struct Picks {
    QStringList open, save;     // answers, in order ("" cancels)
    QStringList openTitles, saveTitles;
    void install(TFileCommands &f)
    {
        f.pickOpen = [this](const FileDialogRequest &r) {
            openTitles << r.title + QLatin1Char('|') + r.filter + QLatin1Char('|') + r.defaultSuffix;
            return open.isEmpty() ? QString() : open.takeFirst();
        };
        f.pickSave = [this](const FileDialogRequest &r) {
            saveTitles << r.title + QLatin1Char('|') + r.filter + QLatin1Char('|') + r.defaultSuffix;
            return save.isEmpty() ? QString() : save.takeFirst();
        };
    }
};

// Finds a menu action by object name; nullptr when there is none.
QAction *action(TestApp &app, const char *name)
{
    return app.window->findChild<QAction *>(QString::fromLatin1(name));
}

QString fileText(const QString &path)
{
    QFile f(path);
    // The file is read as Latin-1 bytes. An unreadable file gives an empty string, so a contains()
    // check on it fails rather than erroring.
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

/// Writes `bytes` to `path`; false when it cannot.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as failure too.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace

// New resets the names the Customize grids show, here an input, an audio, a logo and an output
// name. Entry 10 of inputs, a source 9..12 name, stays as it was, as does the luma key colour, and
// nothing goes to the device.
void TestFileCommands::newResetsTheCurrentNamesOnly()
{
    TestApp app(41);
    OperatorNames &names = app.shell().settings.names;
    names.inputs[2] = QStringLiteral("Camera");
    names.inputs[10] = QStringLiteral("Kept source");
    names.audio[0] = QStringLiteral("Mic");
    names.logos[8] = QStringLiteral("Spinner");
    names.outputs[1] = QStringLiteral("Monitor");
    // A setting that is not a name, to show that New leaves it alone.
    app.shell().settings.lumaKeyColor = 0x123456;
    action(app, "actionNew")->trigger();
    QCOMPARE(names.inputs[2], QStringLiteral("Input 3"));
    QCOMPARE(names.audio[0], QStringLiteral("Audio 1"));
    QCOMPARE(names.logos[8], QStringLiteral("Animated Logo"));
    QCOMPARE(names.outputs[1], QStringLiteral("Output 2"));
    QCOMPARE(names.inputs[10], QStringLiteral("Kept source"));  // sources 9..12 are not shown names
    QCOMPARE(app.shell().settings.lumaKeyColor, 0x123456);
    QCOMPARE(joined(app.take()), QString());
}

// The order is Save as a, Open a, Save as b, then Save: the target set by Open (a) must win over
// the last Save as (b). File a is deleted first so that Save must write it afresh, and only a may
// then carry the new name.
void TestFileCommands::saveWritesToTheFileOpened()
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.usr"));
    const QString b = dir.filePath(QStringLiteral("b.usr"));
    TestApp app(41);
    auto &files = app.room<TFileCommands>();
    Picks picks;
    picks.install(files);
    // A customization to open: the application's own, saved once.
    picks.save = {a};
    action(app, "actionSaveAs")->trigger();
    QVERIFY(QFile::exists(a));
    picks.open = {a};
    action(app, "actionOpen")->trigger();
    QCOMPARE(files.currentCustomization(), a);
    picks.save = {b};
    action(app, "actionSaveAs")->trigger();
    QVERIFY(QFile::exists(b));
    QFile::remove(a);
    app.shell().settings.names.inputs[0] = QStringLiteral("Lectern");
    action(app, "actionSave")->trigger();
    QVERIFY(fileText(a).contains(QStringLiteral("Lectern")));
    QVERIFY(!fileText(b).contains(QStringLiteral("Lectern")));
    // Both save dialogs came from Save as; Save itself asked for nothing.
    QCOMPARE(picks.saveTitles.size(), 2);  // Save asked for nothing
    QCOMPARE(picks.openTitles.front(), QStringLiteral("Open Your Customization|Your customization (*.usr)|usr"));
    QCOMPARE(picks.saveTitles.front(), QStringLiteral("Save Your Customization|Your customization (*.usr)|usr"));
}

// With no file opened, Save opens a save dialog each time. The first answer writes one.usr, and
// the second, a null string, cancels with no message. Neither makes the written file the target of
// later Saves.
void TestFileCommands::saveBeforeAnyOpenAsksEachTime()
{
    QTemporaryDir dir;
    TestApp app(41);
    Picks picks;
    picks.install(app.room<TFileCommands>());
    picks.save = {dir.filePath(QStringLiteral("one.usr")), QString()};
    action(app, "actionSave")->trigger();
    action(app, "actionSave")->trigger();  // cancelled
    QCOMPARE(picks.saveTitles.size(), 2);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("one.usr"))));
    QVERIFY(app.room<TFileCommands>().currentCustomization().isEmpty());
    QVERIFY(app.prompter->told.isEmpty());
}

// A path that cannot be opened gives one message beginning with that path and ": ". The connection
// type, the names and the target stay as they were.
void TestFileCommands::unreadableCustomizationChangesNothing()
{
    TestApp app(41);
    Picks picks;
    picks.install(app.room<TFileCommands>());
    const tConnectionType before = app.driver().ConType();
    app.shell().settings.names.inputs[0] = QStringLiteral("Lectern");
    picks.open = {QStringLiteral("/nonexistent/folder/x.usr")};
    action(app, "actionOpen")->trigger();
    QCOMPARE(app.prompter->told.size(), 1);
    QVERIFY(app.prompter->told.front().startsWith(QStringLiteral("/nonexistent/folder/x.usr: ")));
    QCOMPARE(app.driver().ConType(), before);
    QCOMPARE(app.shell().settings.names.inputs[0], QStringLiteral("Lectern"));
    QVERIFY(app.room<TFileCommands>().currentCustomization().isEmpty());
}

// A first application, in its own scope, writes a file whose audio 2 name is Choir. It is
// destroyed before the second one opens that file, which must take the name without a message.
void TestFileCommands::openTakesTheNamesAndTellsTheRooms()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("names.usr"));
    {
        TestApp writer(41);
        Picks picks;
        picks.install(writer.room<TFileCommands>());
        writer.shell().settings.names.audio[1] = QStringLiteral("Choir");
        picks.save = {path};
        action(writer, "actionSaveAs")->trigger();
    }
    TestApp app(41);
    Picks picks;
    picks.install(app.room<TFileCommands>());
    picks.open = {path};
    action(app, "actionOpen")->trigger();
    QCOMPARE(app.shell().settings.names.audio[1], QStringLiteral("Choir"));
    QVERIFY(app.prompter->told.isEmpty());
}

// Rows: the file's bytes, a phrase the last message must contain besides the bad file's path, and
// the messages expected before it. A wrong checksum gives its own message first and then the
// version refusal. 300 KiB of one repeated byte is refused for its size alone.
void TestFileCommands::refusedCustomizationKeepsNamesAndTarget_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("told");  // what the last message must say besides the file name
    QTest::addColumn<QStringList>("before");  // messages before it
    QTest::newRow("older version") << QByteArray("VERSION_INI_FILE=V0003\r\nSAVE_NAME_INPUT1=Old\r\n")
                                   << QStringLiteral("version \"V0003\"") << QStringList{};
    QTest::newRow("no version line") << QByteArray("SAVE_NAME_INPUT1=Old\r\n") << QStringLiteral("no version line")
                                     << QStringList{};
    QTest::newRow("wrong checksum, older version")
        << QByteArray("VERSION_INI_FILE=V0002\r\nSAVE_NAME_INPUT1=Old\r\nCheckSum=1\r\n")
        << QStringLiteral("version \"V0002\"") << QStringList{"Invalid ini file"};
    QTest::newRow("too large") << QByteArray(300 * 1024, 'x') << QStringLiteral("too large") << QStringList{};
}

void TestFileCommands::refusedCustomizationKeepsNamesAndTarget()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    QFETCH(QStringList, before);
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.usr"));
    const QString bad = dir.filePath(QStringLiteral("bad.usr"));
    // The bad file is written before the application starts; it is opened only at the second Open.
    QVERIFY(writeFile(bad, bytes));
    TestApp app(41);
    Picks picks;
    picks.install(app.room<TFileCommands>());
    OperatorNames &names = app.shell().settings.names;
    names.audio[1] = QStringLiteral("Choir");
    picks.save = {good};
    action(app, "actionSaveAs")->trigger();
    // The first Save as and Open make good.usr the target; the second open answer, bad.usr, is for
    // the Open under test.
    picks.open = {good, bad};
    action(app, "actionOpen")->trigger();
    QCOMPARE(app.room<TFileCommands>().currentCustomization(), good);
    // An edit the operator has not committed yet.
    names.inputs[0] = QStringLiteral("Lectern");
    // Copies of the current and committed names, compared after the refused Open.
    const OperatorNames current = names;
    const OperatorNames committed = app.room<TForm_Customize>().committed();
    QCOMPARE(committed.audio[1], QStringLiteral("Choir"));
    const tConnectionType type = app.driver().ConType();

    action(app, "actionOpen")->trigger();
    // Exactly the expected messages appear, in order, and the last one names the bad file.
    QCOMPARE(app.prompter->told.size(), before.size() + 1);
    QCOMPARE(app.prompter->told.mid(0, before.size()), before);
    QVERIFY2(app.prompter->told.last().contains(bad) && app.prompter->told.last().contains(told),
             qPrintable(app.prompter->told.last()));
    QCOMPARE(names, current);
    QCOMPARE(app.room<TForm_Customize>().committed(), committed);
    QCOMPARE(app.room<TFileCommands>().currentCustomization(), good);
    QCOMPARE(app.driver().ConType(), type);
    // Save still writes the file that was read, with the operator's names.
    action(app, "actionSave")->trigger();
    QVERIFY(fileText(good).contains(QStringLiteral("SAVE_NAME_INPUT1=Lectern")));
    // The bad file was not overwritten: it still starts with the bytes written to it.
    QVERIFY(fileText(bad).startsWith(QString::fromLatin1(bytes.left(20))));
}

void TestFileCommands::configurationCommandsFollowTheDevice_data()
{
    QTest::addColumn<QString>("steps");  // s: dump starts, d: dump ends, l: link lost, 0: DEV 0
    QTest::addColumn<bool>("ready");
    // Only row "sd" is ready: a dump's end enables the commands, and a DEV report of 0, a lost
    // link or another dump start disables them again.
    QTest::newRow("connected, no dump yet") << "" << false;
    QTest::newRow("dump started") << "s" << false;
    QTest::newRow("dump done") << "sd" << true;
    QTest::newRow("device gone") << "sd0" << false;
    QTest::newRow("link lost") << "sdl" << false;
    QTest::newRow("another dump starts") << "sds" << false;
}

void TestFileCommands::configurationCommandsFollowTheDevice()
{
    QFETCH(QString, steps);
    QFETCH(bool, ready);
    TestApp app(41);
    for (QChar c : steps) {
        if (c == QLatin1Char('s'))
            app.receive("#1\r\n");
        else if (c == QLatin1Char('d'))
            app.receive("#0\r\n");
        else if (c == QLatin1Char('0'))
            app.receive(report(Reg::DEV, 0));
        else if (c == QLatin1Char('l')) {
            app.driver().setLinkState(LS_WAIT);  // the polls go unanswered
            // Two ticks with the polls unanswered bring the driver to not connected.
            app.driver().TimerTick();
            app.driver().TimerTick();
            QVERIFY(!app.driver().Connected());
        }
    }
    QCOMPARE(action(app, "actionConfigurationSaveAs")->isEnabled(), ready);
    QCOMPARE(action(app, "actionConfigurationLoad")->isEnabled(), ready);
    // The room's own flag agrees with both menu actions.
    QCOMPARE(app.room<TFileCommands>().configurationReady(), ready);
}

void TestFileCommands::configurationSaveWritesTheDriverCopy()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("room.USR.VRK"));
    TestApp app(41);
    Picks picks;
    picks.install(app.room<TFileCommands>());
    picks.save = {path};
    // Called directly before any dump, the command is refused without even asking for a file.
    app.room<TFileCommands>().saveConfiguration();  // before the dump: refused
    QVERIFY(!QFile::exists(path));
    QVERIFY(picks.saveTitles.isEmpty());
    app.receive(fullDump(41));
    app.take();
    action(app, "actionConfigurationSaveAs")->trigger();
    // One save dialog, with the configuration title, filter and double suffix.
    QCOMPARE(picks.saveTitles, QStringList{"Save Your configuration|Your configuration (*.USR.VRK)|USR.VRK"});
    const QStringList lines = fileText(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 213);
    QCOMPARE(joined(app.take()), QString());  // a save sends nothing
}

// Picks gets no answers here, so both dialogs cancel: each is asked once, and no message follows.
void TestFileCommands::configurationCancelWritesNothing()
{
    TestApp app(41);
    Picks picks;
    picks.install(app.room<TFileCommands>());
    app.receive(fullDump(41));
    action(app, "actionConfigurationSaveAs")->trigger();
    action(app, "actionConfigurationLoad")->trigger();
    QCOMPARE(picks.saveTitles.size(), 1);
    QCOMPARE(picks.openTitles.size(), 1);
    QVERIFY(app.prompter->told.isEmpty());
}

void TestFileCommands::configurationLoadReplaysAndReportsErrors()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.USR.VRK"));
    // Two lines; the load sends one at a time, and the next only after the device answers the
    // previous one.
    QVERIFY(writeFile(path, "3CN\r\n1PC\r\n"));
    TestApp app(41);
    Picks picks;
    picks.install(app.room<TFileCommands>());
    app.receive(fullDump(41));
    app.take();
    picks.open = {path, dir.filePath(QStringLiteral("missing.USR.VRK"))};
    action(app, "actionConfigurationLoad")->trigger();
    // Only the first line goes out before any answer.
    QCOMPARE(joined(app.take()), QStringLiteral("3CN"));
    // Not offered while the load runs.
    QVERIFY(!action(app, "actionConfigurationSaveAs")->isEnabled());
    // An ICHNM report answers 3CN and lets 1PC go out.
    app.receive(report(Reg::ICHNM, 3));
    QCOMPARE(joined(app.take()), QStringLiteral("1PC"));
    app.receive(report(Reg::PCHAN, 1));
    // The answer to the last line ends the load, and the commands are offered again.
    QVERIFY(action(app, "actionConfigurationSaveAs")->isEnabled());
    // The second open answer in Picks names a missing file: one message names it and nothing is
    // sent.
    action(app, "actionConfigurationLoad")->trigger();
    QCOMPARE(app.prompter->told.size(), 1);
    QVERIFY(app.prompter->told.front().contains(QStringLiteral("missing.USR.VRK")));
    QCOMPARE(joined(app.take()), QString());
}

void TestFileCommands::configurationLoadRefusesADamagedFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("damaged.USR.VRK"));
    // The third line, 1YR, is one the load refuses. The whole file is checked before any line goes
    // out.
    QVERIFY(writeFile(path, "3CN\r\n1PC\r\n1YR\r\n"));
    TestApp app(41);
    Picks picks;
    picks.install(app.room<TFileCommands>());
    app.receive(fullDump(41));
    app.take();
    picks.open = {path};
    action(app, "actionConfigurationLoad")->trigger();
    QCOMPARE(joined(app.take()), QString());  // not even the good lines before it
    QVERIFY(!app.driver().MiniConfigLoading());
    QCOMPARE(app.prompter->told.size(), 1);
    QVERIFY2(app.prompter->told.front().contains(QStringLiteral("line 3 (\"1YR\")")),
             qPrintable(app.prompter->told.front()));
    // A refused file leaves the load offered.
    QVERIFY(action(app, "actionConfigurationLoad")->isEnabled());
}

// A configuration saved from a full dump must load back line for line, in the file's order, when
// each line is answered.
void TestFileCommands::savedConfigurationLoadsBackWhole()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("room.USR.VRK"));
    TestApp app(41);
    Picks picks;
    picks.install(app.room<TFileCommands>());
    app.receive(fullDump(41));
    picks.save = {path};
    action(app, "actionConfigurationSaveAs")->trigger();
    app.take();
    picks.open = {path};
    action(app, "actionConfigurationLoad")->trigger();
    // Answer every line as the device does ("-1PE" -> "PE1").
    std::vector<std::string> sent;
    // Each turn exactly one line is out, and the guard ends the loop after 300 turns should the
    // load never finish. The register is found from the line's command code, and its response code
    // plus the value is sent back as the answer.
    for (int guard = 0; guard < 300 && app.driver().MiniConfigLoading(); ++guard) {
        const auto out = app.take();
        QCOMPARE(out.size(), std::size_t(1));
        sent.push_back(out.front());
        const auto command = SplitMiniConfigCommand(out.front());
        const auto reg = registerByCommand(command.code);
        QVERIFY2(reg, out.front().c_str());
        app.receive(std::string(registerInfo(*reg).record.RespCode) +
                    (command.value == "-1" ? std::string("1") : std::string(command.value)) + "\r\n");
    }
    QVERIFY(!app.driver().MiniConfigLoading());
    const QStringList lines = fileText(path).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 213);
    // Compared with the file's lines joined by blanks: every line went out once, in the file's
    // order.
    QCOMPARE(joined(sent), lines.join(QLatin1Char(' ')));
    QVERIFY(app.prompter->told.isEmpty());
}

// QTEST_MAIN supplies main(); the .moc include is needed for the Q_OBJECT class declared in this
// file.
QTEST_MAIN(TestFileCommands)
#include "tst_file_commands.moc"
