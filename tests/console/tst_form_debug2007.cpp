// The service console over the whole application (a recording link, a fake
// clock): keys in the four send modes, the received grid and its hidden rows,
// the command buttons and their questions, the description rows, nothing sent
// while a picture transfer holds the link, the file player, the converter, the
// settings file and the saved and exported traffic.
#include "console/command_buttons.h"
#include "console/converter_panel.h"
#include "console/description_list.h"
#include "console/form_debug2007.h"
#include "console/interval_dial.h"
#include "console/player_panel.h"
#include "console/received_grid.h"
#include "console/register_descriptions.h"
#include "console/send_box.h"
#include "support/test_app.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

using namespace varnel;
using namespace varnel::console;
using namespace varnel::test;
using namespace std::chrono;

namespace {

/// The application with a VRK610 reported, its console keeping its files in a
/// folder of its own, and a clock the test moves.
struct Fixture {
    // Declared before the application, so the console's folder outlives the application and the
    // console that write into it.
    QTemporaryDir dir;
    // Must stay declared before the application: the application's clock reads this value, and
    // members are built in declaration order.
    steady_clock::time_point now{};
    TestApp app;
    // A reference into the application, so it has to be declared after it.
    TForm_Debug2007 &console;

    // The options are built before the application exists; the clock they carry only captures this
    // fixture and reads the time later.
    Fixture() : app(options()), console(app.room<TForm_Debug2007>())
    {
        console.setDataFolder(dir.path());
        // Rows received before the test starts would shift every row index the tests check.
        console.clearAll();  // the DEV report of the start
        // Discards what the start wrote, so each later writes() sees only what the test itself
        // caused.
        app.take();
    }
    TestAppOptions options()
    {
        TestAppOptions o;
        // The device code the fixture reports; hiddenRows expects "DEV41" and the full query is
        // built with 41.
        o.dev = 41;
        // Every time stamp comes from here, so the grid, the export and the player only see time
        // pass through advance(); for example, advance(250) before a line makes its Time cell read
        // "250".
        o.clock = [this] { return now; };
        return o;
    }
    void advance(int ms) { now += milliseconds(ms); }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    /// Types into the send box: CR is Enter, tab, backspace and escape are their keys.
    void type(const QString &keys)
    {
        TSendBox *box = console.sendBox();
        for (QChar c : keys) {
            switch (c.unicode()) {
            case '\r': QTest::keyClick(box, Qt::Key_Return); break;
            case '\t': QTest::keyClick(box, Qt::Key_Tab); break;
            case '\b': QTest::keyClick(box, Qt::Key_Backspace); break;
            case 0x1b: QTest::keyClick(box, Qt::Key_Escape); break;
            // Any other character arrives as text on an unnamed key, so the box gets exactly that
            // character, including ones such as 'é' that no key on the keyboard stands for.
            default: QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier); break;
            }
        }
    }
    /// The writes, bytes shown as Latin-1 characters.
    QStringList writes()
    {
        // Latin-1 maps each byte to one character with the same code. For example, "é€" typed in
        // mode 3 goes out as Windows-1252 bytes 0xE9 0x80, which compare equal to "\xe9\x80".
        QStringList l;
        for (const std::string &w : app.take())
            l << QString::fromLatin1(w.data(), qsizetype(w.size()));
        return l;
    }
    // Reads from the Received column up to Hex, so the Time column is left out; cn3 gives {"cn3",
    // "cn", "3", "011", "3"}.
    QStringList row(int r)
    {
        QStringList cells;
        for (int c = TReceivedModel::Received; c <= TReceivedModel::Hex; ++c)
            cells << console.model()->cell(r, c);
        return cells;
    }
    // Counts the traffic itself rather than the model: the model hears of rows only at the view's
    // next refresh, and it then shows an extra empty row.
    int rows() const { return int(console.traffic().rowCount()); }
    // Unchecks the description row for `command`. occurrence counts down only on matching rows, so
    // occurrence 0 takes the first match and 1 the second. Once the post-decrement passes zero, no
    // later match can be unchecked.
    void clearBox(const char *command, int occurrence = 0)
    {
        const auto &r = descriptionRows();
        for (std::size_t i = 0; i < r.size(); ++i)
            if (rowCommand(r[i]) == command && occurrence-- == 0)
                console.descriptions()->itemOfRow(int(i))->setCheckState(Qt::Unchecked);
    }
    QString file(const char *name)
    {
        QFile f(path(name));
        // An unreadable file gives "(missing)", so a failed comparison shows why instead of an
        // empty string.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("(missing)");
    }
    // Returns the full path so that it can go straight to openPlayer.
    QString writeFile(const char *name, const QByteArray &bytes)
    {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
};

}  // namespace

// Each test builds its own Fixture, so no rows, writes, settings or clock time carry over from one
// test to the next.
class TestFormDebug2007 : public QObject {
    Q_OBJECT
private slots:
    void keysInTheFourModes_data();
    void keysInTheFourModes();
    void controlKeysAreCharactersInDirectModes();
    void receivedLinesInFiveColumns();
    void hiddenRows_data();
    void hiddenRows();
    void gridKeepsTheLastTenThousandRows();
    void commandButtonsAskAndType();
    void descriptionRowClickTypesItsCommand();
    void descriptionColumnsHaveHeadings();
    void nothingLeavesWhileTheLinkIsRaw();
    void playerAtThePaceOfTheDial();
    void playerWaitsForTheLinkAndStopsWhenHidden();
    void directSendAndRefusedFiles();
    void hoverAndDoubleClick();
    void converterKeypadFollowsTheRow();
    void settingsFileReadAndWritten();
    void unwritableFolderIsTold();
    void saveExportAndJournal();
    void forceConnectFollowsTheDriver();
};

void TestFormDebug2007::keysInTheFourModes_data()
{
    QTest::addColumn<bool>("direct");
    QTest::addColumn<bool>("cr");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("writes");
    // direct and cr select the mode: neither is mode 3 (OnEnter), cr alone is mode 2, both are
    // mode 0 and direct alone is mode 1.
    QTest::newRow("mode 3") << false << false << QStringLiteral("1PC\r") << QStringList{"1PC"};
    QTest::newRow("mode 2") << false << true << QStringLiteral("1PC\r") << QStringList{"1PC\r"};
    QTest::newRow("mode 0") << true << true << QStringLiteral("1PC\r") << QStringList{"1", "P", "C", "\r"};
    QTest::newRow("mode 1") << true << false << QStringLiteral("1PC\r") << QStringList{"1", "P", "C"};
    QTest::newRow("mode 3, two lines") << false << false << QStringLiteral("3cn\r5HP\r") << QStringList{"3cn", "5HP"};
    // Enter on an empty line sends nothing, even in the mode that adds CR.
    QTest::newRow("mode 3, empty line") << false << false << QStringLiteral("\r") << QStringList{};
    QTest::newRow("mode 2, empty line") << false << true << QStringLiteral("\r") << QStringList{};
    // Keys become Windows-1252 bytes; a character the code page lacks is left out.
    QTest::newRow("mode 3, Windows-1252") << false << false << QStringLiteral("é€\r")
                                          << QStringList{QString::fromLatin1("\xe9\x80")};
    // Direct mode writes each character on its own. 'Ω' has no Windows-1252 byte, so only "a" and
    // "b" go out.
    QTest::newRow("mode 1, no such byte") << true << false << QStringLiteral("aΩb") << QStringList{"a", "b"};
    // In the line modes the box edits as usual before Enter: "3cx", then backspace, then "n"
    // leaves "3cn", and that is the line sent.
    QTest::newRow("mode 3, backspace edits") << false << false << QStringLiteral("3cx\bn\r") << QStringList{"3cn"};
}

void TestFormDebug2007::keysInTheFourModes()
{
    QFETCH(bool, direct);
    QFETCH(bool, cr);
    QFETCH(QString, keys);
    Fixture f;
    QCOMPARE(f.console.sendMode(), SendMode::OnEnter);  // the window starts in mode 3
    f.console.setSendOptions(direct, cr);
    f.type(keys);
    // Compares against the "writes" column of the current data row.
    QTEST(f.writes(), "writes");
}

void TestFormDebug2007::controlKeysAreCharactersInDirectModes()
{
    Fixture f;
    f.console.show();
    // The window must be active and the box focused, or a Tab that moved the focus could not be
    // told apart from one that never reached the box.
    QVERIFY(QTest::qWaitForWindowActive(&f.console));
    TSendBox *box = f.console.sendBox();
    box->setFocus();
    // Mode 1: direct, without CR.
    f.console.setSendOptions(true, false);
    f.type(QStringLiteral("a\t\b\x1b"));
    QCOMPARE(f.writes(), (QStringList{"a", "\t", "\b", "\x1b"}));
    QCOMPARE(QApplication::focusWidget(), box);  // Tab was a character, not a focus move
    QVERIFY(f.console.isVisible());              // and Esc closed nothing
    // In the line modes Tab moves the focus on.
    f.console.setSendOptions(false, false);
    f.type(QStringLiteral("\t"));
    QVERIFY(QApplication::focusWidget() != box);
    // In line mode the Tab only moved the focus, so nothing was written.
    QVERIFY(f.writes().isEmpty());
}

void TestFormDebug2007::receivedLinesInFiveColumns()
{
    Fixture f;
    // The fixture clock starts at zero, so the rows below are stamped 250.
    f.advance(250);
    // Four lines arrive in one piece. "#1" splits into "#" and "1", and HP255 gives the binary
    // "011111111" and the hex "FF".
    f.app.receive("cn3\r\n#1\r\nHP255\r\ncn\t4\r\n");
    QCOMPARE(f.rows(), 4);
    QCOMPARE(f.row(0), (QStringList{"cn3", "cn", "3", "011", "3"}));
    QCOMPARE(f.row(1), (QStringList{"#1", "#", "1", "1", "1"}));
    QCOMPARE(f.row(2), (QStringList{"HP255", "HP", "255", "011111111", "FF"}));
    QCOMPARE(f.console.model()->cell(0, TReceivedModel::Time), QStringLiteral("250"));
    // The view hears of the rows at its next refresh, all at once.
    QCOMPARE(f.console.model()->rowCount(), 1);
    QTRY_COMPARE(f.console.model()->rowCount(), 5);  // and the empty last row
    // The trailing row is blank.
    QCOMPARE(f.console.model()->cell(4, TReceivedModel::Received), QString());
    // The escaped view shows the tab the value syntax let through.
    QCOMPARE(f.console.model()->cell(3, TReceivedModel::Received), QStringLiteral("cn\t4"));
    f.console.setEscaped(true);
    QCOMPARE(f.console.model()->cell(3, TReceivedModel::Received), QStringLiteral("cn\\t4"));
    // The setting hides the grid's Time column; the model keeps the data.
    f.console.setTimeColumnShown(false);
    QVERIFY(f.console.grid()->isColumnHidden(TReceivedModel::Time));
    f.console.clearAll();
    QCOMPARE(f.rows(), 0);
    // Clearing the grid sends nothing to the device.
    QVERIFY(f.writes().isEmpty());
}

void TestFormDebug2007::hiddenRows_data()
{
    QTest::addColumn<QString>("cleared");
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("shown");
    QTest::newRow("CN hides CN3") << "CN" << "CN3" << false;
    QTest::newRow("CN leaves cn3") << "CN" << "cn3" << true;
    // The "?" row also hides the DEV report, here for the fixture's device 41.
    QTest::newRow("? hides DEV") << "?" << "DEV41" << false;
    // The EDID rows carry a tab after their code and hide their lines all the same.
    QTest::newRow("EM") << "EM" << "EM3" << false;
    QTest::newRow("ER") << "ER" << "ER2" << false;
    QTest::newRow("ES") << "ES" << "ES1" << false;
    QTest::newRow("# hides the dump marks") << "#" << "#0" << false;
}

void TestFormDebug2007::hiddenRows()
{
    QFETCH(QString, cleared);
    QFETCH(QString, report);
    Fixture f;
    // The lowercase "cn3" stays visible when "CN" is cleared, so the code match is case-sensitive.
    f.clearBox(qPrintable(cleared));
    f.app.receive(report.toStdString() + "\r\n");
    // Exactly one row means the report was shown; with the code cleared no row is added.
    QTEST(f.rows() == 1, "shown");
    // "All Checked" shows everything again; "All UnChecked" hides every documented code.
    f.console.descriptions()->setAll(true);
    f.app.receive(report.toStdString() + "\r\n");
    // With every box checked the same report is now the grid's last row.
    QCOMPARE(f.console.model()->cell(f.rows() - 1, 0), report);
    f.console.descriptions()->setAll(false);
    const int before = f.rows();
    f.app.receive(report.toStdString() + "\r\ncn5\r\n");
    // After "All UnChecked" neither the report nor cn5 adds a row, so both codes count as
    // documented.
    QCOMPARE(f.rows(), before);
}

void TestFormDebug2007::gridKeepsTheLastTenThousandRows()
{
    Fixture f;
    std::string text;
    // 10050 lines, ADBG0 to ADBG10049.
    for (int i = 0; i < 10050; ++i)
        text += "ADBG" + std::to_string(i) + "\r\n";
    f.app.receive(text);
    // Only the newest 10000 are kept, so the 50 oldest go and the grid starts at ADBG50.
    QCOMPARE(f.rows(), 10000);
    QCOMPARE(f.console.model()->cell(0, 0), QStringLiteral("ADBG50"));
    QCOMPARE(f.console.model()->cell(9999, 0), QStringLiteral("ADBG10049"));
    // A full query adds its lines to a full grid without growing it.
    f.app.receive(fullDump(41));
    QCOMPARE(f.rows(), 10000);
}

void TestFormDebug2007::commandButtonsAskAndType()
{
    Fixture f;
    TCommandButtons *buttons = f.console.commandButtons();
    // An unset button has no text but does have an accessible name, so a screen reader can still
    // name it.
    QPushButton *b = buttons->button(4);
    QVERIFY(b->text().isEmpty());
    QVERIFY(!b->accessibleName().isEmpty());
    // Answers are used in the order asked: first the descriptor, then the string to send.
    f.app.prompter->textAnswers = {QStringLiteral("Preview 3"), QStringLiteral("3cn")};
    emit b->customContextMenuRequested(QPoint(2, 2));
    // Each question has the form "name|prompt|current value". The current value is empty the first
    // time and "3cn" in the later question.
    QCOMPARE(f.app.prompter->askedText, (QStringList{QStringLiteral("Descriptor|Enter Descriptor|"),
                                                     QStringLiteral("StringToSend|Enter String To Send|")}));
    QCOMPARE(b->text(), QStringLiteral("Preview 3"));
    QCOMPARE(b->toolTip(), QStringLiteral("Preview 3\n3cn"));
    // Once the button has a label, the accessible name is cleared.
    QVERIFY(b->accessibleName().isEmpty());
    QVERIFY(f.writes().isEmpty());
    // Setting a button marks the settings for writing when the window is hidden.
    QVERIFY(f.console.settingsChanged());

    // A left click types the string: one write per character, without CR.
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(f.writes(), (QStringList{"3", "c", "n"}));
    // The typed characters stay in the box as its last line.
    QCOMPARE(f.console.sendBox()->document()->lastBlock().text(), QStringLiteral("3cn"));
    // The progress bar counts the typed characters: 3 of 3.
    QCOMPARE(f.console.progress()->value(), 3);
    QCOMPARE(f.console.progress()->maximum(), 3);
    QCOMPARE(f.console.sendMode(), SendMode::OnEnter);  // mode 1 only for the typing

    // Cancelling a question keeps that value; "&" shows as itself.
    f.app.prompter->askedText.clear();
    // An empty answer to the descriptor question counts as a cancel and keeps "Preview 3", while
    // the string becomes "4cn".
    f.app.prompter->textAnswers = {QString(), QStringLiteral("4cn")};
    emit b->customContextMenuRequested(QPoint(2, 2));
    QCOMPARE(f.app.prompter->askedText.last(), QStringLiteral("StringToSend|Enter String To Send|3cn"));
    QCOMPARE(b->toolTip(), QStringLiteral("Preview 3\n4cn"));
    f.app.prompter->textAnswers = {QStringLiteral("A&B"), QString()};
    emit b->customContextMenuRequested(QPoint(2, 2));
    // Qt treats a single "&" in button text as a mnemonic marker, so the label doubles it; the
    // stored descriptor keeps "A&B".
    QCOMPARE(b->text(), QStringLiteral("A&&B"));
    QCOMPARE(buttons->buttons()[4], (CommandButton{"A&B", "4cn"}));
}

void TestFormDebug2007::descriptionRowClickTypesItsCommand()
{
    Fixture f;
    f.console.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.console));
    TDescriptionList *list = f.console.descriptions();
    int pcRow = -1;
    // Finds the index of the row whose command is "PC"; if several matched, the last would win.
    for (std::size_t i = 0; i < descriptionRows().size(); ++i)
        if (rowCommand(descriptionRows()[i]) == "PC")
            pcRow = int(i);
    QListWidgetItem *item = list->itemOfRow(pcRow);
    // Scrolled to the top so that the item has an on-screen rectangle to click.
    list->scrollToItem(item, QAbstractItemView::PositionAtTop);
    const QRect r = list->visualItemRect(item);
    // On the text: the command code is typed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.width() / 2, r.center().y()));
    QCOMPARE(f.writes(), (QStringList{"P", "C"}));
    QCOMPARE(f.console.sendBox()->document()->lastBlock().text(), QStringLiteral("PC"));
    // On the box: the box changes, nothing is typed.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
    QCOMPARE(item->checkState(), Qt::Unchecked);
    QVERIFY(f.writes().isEmpty());
    // Unchecking a row hides its code from the grid.
    QVERIFY(f.console.hiddenCodes().contains("PC"));
}

void TestFormDebug2007::descriptionColumnsHaveHeadings()
{
    Fixture f;
    f.console.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.console));
    TDescriptionList *list = f.console.descriptions();
    // The headings stand above the rows, in the rows' font, from where the
    // rows' text starts (past the check box): the padded columns line up.
    const QLabel *heading = list->heading();
    // Padded with spaces so the heading lines up with the padded columns of the rows below it.
    QCOMPARE(heading->text(), QStringLiteral("Command      Variables Description"));
    QCOMPARE(heading->font(), list->font());
    const QRect rows = list->viewport()->geometry();
    QVERIFY(heading->geometry().bottom() < rows.top());
    QVERIFY(heading->height() >= heading->sizeHint().height());
    // The heading's left edge must fall between one and two check-box widths from the rows' left
    // edge, where the row text begins.
    const int checkBox = list->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QVERIFY(heading->x() >= rows.left() + checkBox);
    QVERIFY(heading->x() <= rows.left() + 2 * checkBox);
    // The rows keep to the list's width and the whole row is in the tool tip.
    QCOMPARE(list->horizontalScrollBar()->isVisible(), false);
    QListWidgetItem *item = list->item(1);
    // The row fits inside the viewport, so a long description is cut and only the tool tip shows
    // all of it.
    QCOMPARE(list->visualItemRect(item).right() <= rows.width(), true);
    QCOMPARE(item->toolTip(), item->text());
}

void TestFormDebug2007::nothingLeavesWhileTheLinkIsRaw()
{
    Fixture f;
    f.app.prompter->textAnswers = {QStringLiteral("x"), QStringLiteral("9cn")};
    // The button is given "9cn" while the link is still free, so the click below is refused only
    // because of raw mode.
    emit f.console.commandButtons()->button(0)->customContextMenuRequested(QPoint());
    f.app.driver().setConMode(tConnectionMode::MODE_RAW);
    // An Enter in line mode, a button click and a key in direct mode each try to write.
    f.type(QStringLiteral("5HP\r"));
    QTest::mouseClick(f.console.commandButtons()->button(0), Qt::LeftButton);
    f.console.setSendOptions(true, true);
    f.type(QStringLiteral("7"));
    QVERIFY(f.writes().isEmpty());
    // Each refusal leaves the held note in the console's status bar.
    QCOMPARE(f.console.statusBar()->currentMessage(), QString::fromUtf8(TForm_Debug2007::kHeldNote));
    // Raw text that no transfer diverted is no register line.
    f.app.receive("cn3\r\n");
    // Text received in raw mode adds no grid row.
    QCOMPARE(f.rows(), 0);
    f.app.driver().setConMode(tConnectionMode::MODE_VAR);
    f.type(QStringLiteral("7"));
    // Only the new "7" goes out: "5HP" and "9cn" were dropped, not queued. Mode 0 is still set,
    // yet its CR only follows Enter.
    QCOMPARE(f.writes(), QStringList{"7"});
}

void TestFormDebug2007::playerAtThePaceOfTheDial()
{
    Fixture f;
    QVERIFY(f.console.openPlayer(f.writeFile("three.txt", "1PC\n2PC\n3PC\n")));
    TPlayerPanel *player = f.console.player();
    QVERIFY(player && player->isVisibleTo(&f.console));
    // The panel opens at a fixed offset inside the console.
    QCOMPARE(player->pos(), QPoint(50, 50));
    // Before a choice the dial stands at 5.5 seconds.
    QCOMPARE(player->findChild<QLabel *>(QStringLiteral("labelPlayerCaption"))->text(), QStringLiteral("5.5 Second"));
    QVERIFY(player->directButton()->isEnabled() && player->playButton()->isEnabled());
    // Pause and Stop only make sense once playing has started.
    QVERIFY(!player->pauseButton()->isEnabled() && !player->stopButton()->isEnabled());
    // Position 1 of the dial: 500 ms.
    TIntervalDial *dial = player->dial();
    // A fixed size gives the dial marks a known position to click.
    dial->resize(120, 120);
    QTest::mouseClick(dial, Qt::LeftButton, {}, dial->markCentre(1).toPoint());
    QCOMPARE(player->findChild<QLabel *>(QStringLiteral("labelPlayerCaption"))->text(), QStringLiteral("0.5 Second"));

    QTest::mouseClick(player->playButton(), Qt::LeftButton);
    QCOMPARE(f.console.sendMode(), SendMode::Direct);  // mode 1 while playing
    QVERIFY(!player->playButton()->isEnabled() && player->stopButton()->isEnabled());
    QStringList sent;
    // Steps the fake clock 10 ms at a time and calls service() directly. Each write is labelled
    // with the elapsed time, and the loop stops once the player has closed.
    for (int ms = 0; ms < 2000 && f.console.player(); ms += 10) {
        f.advance(10);
        player->service();
        for (const QString &w : f.writes())
            sent << QStringLiteral("%1:%2").arg(ms + 10).arg(w);
    }
    // The first line waits a full interval: it goes out at 500 ms, not at 0.
    QCOMPARE(sent, (QStringList{"500:1PC", "1000:2PC", "1500:3PC"}));
    QVERIFY(!f.console.player());  // closed after the last line
    // Finishing resets the progress bar.
    QCOMPARE(f.console.progress()->value(), 0);
    QCOMPARE(f.console.sendMode(), SendMode::OnEnter);
    // The played lines stay in the box, joined by newlines, with no trailing newline.
    QCOMPARE(f.console.sendBox()->toPlainText(), QStringLiteral("1PC\n2PC\n3PC"));
}

void TestFormDebug2007::playerWaitsForTheLinkAndStopsWhenHidden()
{
    Fixture f;
    f.console.show();
    QVERIFY(f.console.openPlayer(f.writeFile("two.txt", "1PC\r\n2PC\r\n")));
    TPlayerPanel *player = f.console.player();
    player->dial()->positionChosen(2);  // 1 s
    // Starts playing without a click, since the panel's buttons are not under test here.
    player->play();
    f.advance(1000);
    player->service();
    QCOMPARE(f.writes(), QStringList{"1PC"});
    // One line of two is 50 percent.
    QCOMPARE(f.console.progress()->value(), 50);
    // A picture transfer takes the link: the next line waits for it.
    f.app.driver().setConMode(tConnectionMode::MODE_RAW);
    f.advance(3000);
    player->service();
    QVERIFY(f.writes().isEmpty());
    // While the link is held, the next attempt is rescheduled no more than kHeldRetryMs ahead,
    // however long the line has been due.
    QVERIFY(player->timerRemaining() <= TPlayerPanel::kHeldRetryMs);
    f.app.driver().setConMode(tConnectionMode::MODE_VAR);
    player->service();
    // Once the link is free, one service() call sends the held line; it was the last, so the
    // player closes.
    QCOMPARE(f.writes(), QStringList{"2PC"});
    QVERIFY(!f.console.player());

    // Pause holds the pace; hiding the console stops the player.
    QVERIFY(f.console.openPlayer(f.path("two.txt")));
    player = f.console.player();
    player->play();
    QTest::mouseClick(player->pauseButton(), Qt::LeftButton);
    QVERIFY(player->pauseButton()->isChecked());
    f.advance(20000);
    player->service();
    // A paused player sends nothing, even after 20 seconds.
    QVERIFY(f.writes().isEmpty());
    f.console.hide();
    QVERIFY(player->playButton()->isEnabled() && !player->stopButton()->isEnabled());
    // Hiding the console stops the timer (-1 is reported), re-enables Play and restores mode 3.
    QCOMPARE(player->timerRemaining(), -1);
    QCOMPARE(f.console.sendMode(), SendMode::OnEnter);
    f.advance(20000);
    player->service();
    // Once stopped, later service() calls send nothing either.
    QVERIFY(f.writes().isEmpty());
}

void TestFormDebug2007::directSendAndRefusedFiles()
{
    Fixture f;
    // Direct send: every line followed by CR LF is typed; CR is left out, LF goes.
    QVERIFY(f.console.openPlayer(f.writeFile("mixed.txt", "1PC\r2PC\n")));
    QTest::mouseClick(f.console.player()->directButton(), Qt::LeftButton);
    QCOMPARE(f.writes(), (QStringList{"1", "P", "C", "\n", "2", "P", "C", "\n"}));
    // A direct send closes the player when it is done.
    QVERIFY(!f.console.player());

    // A line too long for a command refuses the file before anything is sent.
    QVERIFY(!f.console.openPlayer(f.writeFile("long.txt", "1PC\n" + QByteArray(2000, 'x') + "\n")));
    QVERIFY(!f.console.player());
    QCOMPARE(f.app.prompter->told.size(), 1);
    QVERIFY(f.app.prompter->told.last().contains(QLatin1String("Line 2")));
    QVERIFY(!f.console.openPlayer(f.path("missing.txt")));
    // A missing file is also refused with a message.
    QCOMPARE(f.app.prompter->told.size(), 2);
    QVERIFY(f.writes().isEmpty());
}

void TestFormDebug2007::hoverAndDoubleClick()
{
    Fixture f;
    f.console.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.console));
    f.app.receive("cn3\r\n");
    // Hovering a row selects its code's description, and the window title shows that description.
    f.console.hoverRow(0);
    QListWidgetItem *current = f.console.descriptions()->currentItem();
    QVERIFY(current);
    // The description row is a padded command column followed by a padded variables column.
    QVERIFY(current->text().startsWith(QLatin1String("cn           cn        ")));
    QCOMPARE(f.console.windowTitle(), current->text());

    QTableView *grid = f.console.grid();
    // Forces the refresh, so the model has rows and the cell has a rectangle.
    f.console.refreshViews();
    const QPoint cell = grid->visualRect(f.console.model()->index(0, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);  // a double click follows a press
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    TConverterPanel *conv = f.console.converter();
    QVERIFY(conv->isVisible());
    // Double-clicking a value cell opens the converter with that row's value in decimal, binary
    // and hex.
    QCOMPARE(conv->edit(TNumberConverter::Dec)->text(), QStringLiteral("3"));
    QCOMPARE(conv->edit(TNumberConverter::Bin)->text(), QStringLiteral("011"));
    QCOMPARE(conv->edit(TNumberConverter::Hex)->text(), QStringLiteral("3"));
    // The grid's tool tip describes the same row.
    QCOMPARE(grid->toolTip(), QStringLiteral(" Var: cn, Dec: 3, Bin: 011, Hex: 3"));
    QVERIFY(f.writes().isEmpty());
}

void TestFormDebug2007::converterKeypadFollowsTheRow()
{
    Fixture f;
    f.console.show();
    TConverterPanel *conv = f.console.converter();
    conv->show();
    using K = TNumberConverter::Key;
    // The converter starts on the decimal row, so hex digits are disabled and 0 to 9 are enabled.
    QVERIFY(!conv->key(K::A)->isEnabled());  // the decimal row first
    QVERIFY(conv->key(K::D9)->isEnabled());
    QTest::keyClicks(conv->edit(TNumberConverter::Hex), QStringLiteral("ff"));
    // Typing into the hex field makes hex the current row: A to F become available and the other
    // fields follow.
    QCOMPARE(conv->currentRow(), TNumberConverter::Hex);
    QVERIFY(conv->key(K::A)->isEnabled());
    QCOMPARE(conv->edit(TNumberConverter::Dec)->text(), QStringLiteral("255"));
    QCOMPARE(conv->edit(TNumberConverter::Hex)->text(), QStringLiteral("FF"));
    QTest::mouseClick(conv->key(K::A), Qt::LeftButton);
    // The key appends a digit to the current row: FF followed by A is FFA, which is 4090 in
    // decimal.
    QCOMPARE(conv->edit(TNumberConverter::Dec)->text(), QStringLiteral("4090"));
    conv->edit(TNumberConverter::Bin)->setFocus();
    conv->setCurrentRow(TNumberConverter::Bin);
    // On the binary row only the keys 0 and 1 are enabled.
    QVERIFY(!conv->key(K::D2)->isEnabled());
    QVERIFY(conv->key(K::D1)->isEnabled() && conv->key(K::D0)->isEnabled());
    QTest::mouseClick(conv->key(K::Clear), Qt::LeftButton);
    // Clear sets every row to 0.
    QCOMPARE(conv->edit(TNumberConverter::Hex)->text(), QStringLiteral("0"));
    // Dragged by its title.
    const QPoint before = conv->pos();
    auto *title = conv->findChild<QLabel *>(QStringLiteral("labelConverterTitle"));
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(10, 5));
    QTest::mouseMove(title, QPoint(40, 25));
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(40, 25));
    // The panel moves by the drag's delta: from (10, 5) to (40, 25) is (30, 20).
    QCOMPARE(conv->pos(), before + QPoint(30, 20));
    QTest::mouseClick(conv->findChild<QToolButton *>(QStringLiteral("buttonConverterClose")), Qt::LeftButton);
    QVERIFY(conv->isHidden());
}

void TestFormDebug2007::settingsFileReadAndWritten()
{
    Fixture f;
    // A file of an earlier installation: Windows-1252, an escaped ";".
    f.writeFile("Debug2007.ini", "0=Entr\xe9" "e;1PC\r\n1=A\\;B;2PC;3PC\r\nChecked27=False\r\nSizeW=700\r\nSizeH=500\r\n");
    // Setting the folder again reads the file just written.
    f.console.setDataFolder(f.dir.path());
    TCommandButtons *buttons = f.console.commandButtons();
    QCOMPARE(buttons->button(0)->text(), QStringLiteral("Entrée"));
    QCOMPARE(buttons->button(0)->toolTip(), QStringLiteral("Entrée\n1PC"));
    QCOMPARE(buttons->buttons()[1], (CommandButton{"A;B", "2PC;3PC"}));
    QVERIFY(f.console.hiddenCodes().contains("CN"));  // row 27 is "CN"
    QCOMPARE(f.console.size(), QSize(700, 500));
    // Reading the settings does not mark them as changed.
    QVERIFY(!f.console.settingsChanged());

    // Written when the window is hidden, not while it is resized.
    f.console.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.console));
    f.console.resize(720, 520);
    QVERIFY(f.file("Debug2007.ini").startsWith(QLatin1String("0=Entr")));
    // The old file is ASCII but for one 0xE9 byte, which UTF-8 decoding turns into one replacement
    // character. So the text still has as many characters as the file has bytes: the file is
    // unchanged.
    QCOMPARE(f.file("Debug2007.ini").size(), QFileInfo(f.path("Debug2007.ini")).size());  // still the old bytes
    f.console.hide();
    const QString written = f.file("Debug2007.ini");
    // The file read back is now UTF-8 with "é" intact, and an unset button is written as "2=;".
    QVERIFY(written.startsWith(QStringLiteral("0=Entrée;1PC\r\n1=A\\;B;2PC;3PC\r\n2=;\r\n")));
    // Every row's state is written, checked rows as True.
    QVERIFY(written.contains(QLatin1String("\r\nChecked27=False\r\nChecked28=True\r\n")));
    QVERIFY(written.contains(QLatin1String("\r\nSizeW=720\r\nSizeH=520\r\n")));
    QVERIFY(!f.console.settingsChanged());

    // What was written reads back the same.
    const ConsoleSettings before = f.console.settings();
    // Clearing the buttons first proves the values below come from the file and not from memory.
    f.console.commandButtons()->setButtons({});
    f.console.setDataFolder(f.dir.path());
    QCOMPARE(f.console.settings().buttons, before.buttons);
    QCOMPARE(f.console.settings().checked, before.checked);
    // Reading and writing raised no messages.
    QVERIFY(f.app.prompter->told.isEmpty());
}

void TestFormDebug2007::unwritableFolderIsTold()
{
    Fixture f;
    f.writeFile("plain-file", "x");
    // A plain file where the folder should be makes every write into it fail.
    f.console.setDataFolder(f.path("plain-file"));  // a file where the folder should be
    f.clearBox("CN");
    QVERIFY(f.console.settingsChanged());
    // The failed write returns false and is reported once, as an error.
    QVERIFY(!f.console.writeSettings());
    QCOMPARE(f.app.prompter->told.size(), 1);
    QCOMPARE(f.app.prompter->kinds.back(), app::MessagePrompter::Kind::Error);
    f.app.receive("cn3\r\n");
    // Saving the received lines fails the same way and adds a second message.
    QVERIFY(!f.console.saveReceived());
    QCOMPARE(f.app.prompter->told.size(), 2);
}

void TestFormDebug2007::saveExportAndJournal()
{
    Fixture f;
    // The sends and receipts below are stamped 1000, 1020, 1100, 1150 and 1160, as the export
    // expects.
    f.advance(1000);
    f.type(QStringLiteral("3cn\r"));
    f.advance(20);
    f.app.receive("cn3\r\n");
    f.advance(80);
    // Mode 2, so "5HP" goes out with a CR, which the export shows escaped as "\r".
    f.console.setSendOptions(false, true);
    f.type(QStringLiteral("5HP\r"));
    f.advance(50);
    // A write made by the application rather than the console is marked ">>" in the export,
    // instead of ">".
    f.app.driver().setTAKE(1);  // the application's own write
    f.advance(10);
    f.app.receive("HP5\r\n");
    // Discards the writes so they do not carry into the later checks.
    f.writes();

    QVERIFY(f.console.saveReceived());
    // The saved file holds only the received lines, each ended by CR LF.
    QCOMPARE(f.file("Debug2007.txt"), QStringLiteral("cn3\r\nHP5\r\n"));
    QVERIFY(f.console.exportTraffic(f.path("traffic.txt")));
    // Each line holds the time, a direction mark and the text; received lines add their parsed
    // columns, all separated by tabs.
    QCOMPARE(f.file("traffic.txt"), QStringLiteral("1000\t>\t3cn\r\n"
                                                   "1020\t<\tcn3\tcn\t3\t011\t3\r\n"
                                                   "1100\t>\t5HP\\r\r\n"
                                                   "1150\t>>\t1TK\r\n"
                                                   "1160\t<\tHP5\tHP\t5\t101\t5\r\n"));
    // The journal shows the same, and what follows.
    f.console.setEscaped(true);
    // Five entries, separated by four newlines.
    QCOMPARE(f.console.journal()->toPlainText().count(QLatin1Char('\n')), 4);
    f.type(QStringLiteral("1PC\r"));
    // New traffic reaches the journal later, hence the wait.
    QTRY_VERIFY(f.console.journal()->toPlainText().endsWith(QLatin1String("\t>\t1PC\\r")));
    f.console.setEscaped(false);
    // The journal is shown only in the escaped view.
    QVERIFY(f.console.journal()->isHidden());
}

void TestFormDebug2007::forceConnectFollowsTheDriver()
{
    Fixture f;
    auto *force = f.console.findChild<QAction *>(QStringLiteral("actionForceConnect"));
    QVERIFY(!force->isChecked());
    force->trigger();
    // The action sets the driver's ForceConn, and its check mark follows the driver's state.
    QVERIFY(f.app.driver().ForceConn());
    QVERIFY(force->isChecked());
    force->trigger();
    QVERIFY(!f.app.driver().ForceConn());
    // Toggling it sends nothing to the device.
    QVERIFY(f.writes().isEmpty());
}

QTEST_MAIN(TestFormDebug2007)
#include "tst_form_debug2007.moc"
