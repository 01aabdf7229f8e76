// The Customize window: editing changes the current names at once, OK commits
// and every caption that shows a name follows (source buttons, sync-loss items,
// the inputs page, the status panel, the output page's reference, audio labels); Close asks, and No or Cancel
// bring the committed names back; "Rename" opens one grid with its row framed;
// every opening, also of the open window, shows the current layout and names,
// and so does "New"; the names reach the settings file at exit. The columns say
// which one is typed into, and the window is not of a fixed size.
#include "app/customize/form_customize.h"
#include "app/inputs/input_selection.h"
#include "app/status/form_status.h"
#include "app/status/status_control.h"
#include "support/test_app.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;
using Answer = MessagePrompter::Answer;

// Each private slot is one QtTest case; a slot ending in _data fills the rows that its namesake
// runs once per row, read back with QFETCH.
class TestFormCustomize : public QObject {
    Q_OBJECT
private slots:
    void renamingInput3UpdatesEveryCaption();
    void closeAsks_data();
    void closeAsks();
    void renameOpensOneGrid_data();
    void renameOpensOneGrid();
    void everyOpeningShowsTheCurrentLayoutAndNames_data();
    void everyOpeningShowsTheCurrentLayoutAndNames();
    void newShowsTheDefaultNamesInTheOpenWindow();
    void modelWithoutFramesNeverShowsTheFrameGrid();
    void typedLineBreaksBecomeBlanks();
    void namesReachTheSettingsFileAtExit();
    void columnsAreHeadedAndTheWindowNotFixed();
};

namespace {

// The single Customize room of the application under test.
TForm_Customize &customize(TestApp &app)
{
    return app.room<TForm_Customize>();
}

// Column 1 is the editable name column, headed "Your name"; column 0 holds the default label.
// Setting a cell's text is enough to edit, and the tests then read the current names straight
// back, before any OK.
void type(TestApp &app, NameGrid g, int row, const QString &text)
{
    customize(app).grid(g)->item(row, 1)->setText(text);
}

// Source numbers are one-based: source 3 carries inputs[2].
QString sourceCaption(TestApp &app, int source)
{
    return app.room<TInputSelection>().sourceButton(source)->text();
}

}  // namespace

void TestFormCustomize::renamingInput3UpdatesEveryCaption()
{
    TestApp app(41);
    // With input 3 set in all three registers, the reference label checked at the end shows input
    // 3's name too.
    app.receive(report(Reg::ICHM, 3));
    app.receive(report(Reg::REFREQM, 3));
    app.receive(report(Reg::REFSTAM, 3));  // input 3 gives the reference
    app.child<QPushButton>(QStringLiteral("buttonCustomize"))->click();
    QVERIFY(customize(app).isVisible());
    QCOMPARE(customize(app).grid(NameGrid::Input)->item(2, 0)->text(), QStringLiteral("Input 3"));
    type(app, NameGrid::Input, 2, QStringLiteral("Camera"));
    QCOMPARE(app.shell().settings.names.inputs[2], QStringLiteral("Camera"));  // current at once
    // Until OK the window still holds the old name as committed, which is what No and Cancel go
    // back to.
    QCOMPARE(customize(app).committed().inputs[2], QStringLiteral("Input 3"));
    app.child<QPushButton>(QStringLiteral("Button_CustomizeOk"))->click();
    QVERIFY(!customize(app).isVisible());
    // OK commits without a question.
    QVERIFY(app.prompter->asked.isEmpty());
    QCOMPARE(customize(app).committed().inputs[2], QStringLiteral("Camera"));
    QCOMPARE(sourceCaption(app, 3), QStringLiteral("Camera"));
    QCOMPARE(app.window->findChild<QAction *>(QStringLiteral("actionSyncLoss3"))->text(), QStringLiteral("Camera"));
    QCOMPARE(app.child<QLabel>(QStringLiteral("labelInput3"))->text(), QStringLiteral("Camera"));
    // Two status panel cells carry input 3's name.
    QCOMPARE(app.room<TForm_Status>().panel().inputCell(1, 1), QStringLiteral("Camera"));
    QCOMPARE(app.room<TForm_Status>().panel().inputCell(16, 0), QStringLiteral("Camera"));
    QCOMPARE(app.child<QLabel>(QStringLiteral("labelReference"))->text(), QStringLiteral("Camera"));
    // Only source 3 changes; source 4 keeps its default.
    QCOMPARE(sourceCaption(app, 4), QStringLiteral("Input 4"));
    // Renaming stays local: nothing was written to the device link.
    QCOMPARE(joined(app.take()), QString());
}

// Rows: the answer the prompter gives to the close question, the name input 1 must then have
// everywhere, and whether the window stays open. Only Yes keeps the edits; No and Cancel both
// restore, and Cancel does so without closing.
void TestFormCustomize::closeAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("open");
    QTest::newRow("yes keeps") << int(Answer::Yes) << "Desk" << false;
    QTest::newRow("no restores") << int(Answer::No) << "Input 1" << false;
    QTest::newRow("cancel restores and stays") << int(Answer::Cancel) << "Input 1" << true;
}

void TestFormCustomize::closeAsks()
{
    QFETCH(int, answer);
    QFETCH(QString, kept);
    QFETCH(bool, open);
    TestApp app(41);
    // openAll shows every grid, so both the input edit and the audio edit can be made.
    customize(app).openAll();
    type(app, NameGrid::Input, 0, QStringLiteral("Desk"));
    type(app, NameGrid::Audio, 1, QStringLiteral("Choir"));
    // One queued answer for the one three-way question the close button asks.
    app.prompter->threeWayAnswers = {Answer(answer)};
    app.child<QPushButton>(QStringLiteral("Button_CustomizeClose"))->click();
    QCOMPARE(app.prompter->asked, QStringList{"Do you want to save the changes ?"});
    QCOMPARE(app.shell().settings.names.inputs[0], kept);
    QCOMPARE(customize(app).committed().inputs[0], kept);
    QCOMPARE(sourceCaption(app, 1), kept);
    // The audio label follows the audio edit only when Yes kept it, so both grids are kept or
    // restored together.
    QCOMPARE(app.child<QLabel>(QStringLiteral("Label_AudioName2"))->text(),
             kept == QLatin1String("Desk") ? QStringLiteral("Choir") : QStringLiteral("Audio 2"));
    QCOMPARE(customize(app).isVisible(), open);
    if (open) {
        // Cancel shows the input grid alone with its first row framed.
        QVERIFY(customize(app).gridShown(NameGrid::Input) && !customize(app).gridShown(NameGrid::Audio));
        QCOMPARE(customize(app).arrangement().framed, (std::optional{std::pair{NameGrid::Input, 0}}));
        QCOMPARE(customize(app).grid(NameGrid::Input)->item(0, 1)->text(), QStringLiteral("Input 1"));
    }
}

// Each Rename action names one item: source 5 is input row 4, source 10 is frame row 1, and audio
// 3 is audio row 2, with rows counted from zero.
void TestFormCustomize::renameOpensOneGrid_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("grid");
    QTest::addColumn<int>("row");
    QTest::newRow("input 5") << "actionRenameSource5" << int(NameGrid::Input) << 4;
    QTest::newRow("frame 2") << "actionRenameSource10" << int(NameGrid::Frame) << 1;
    QTest::newRow("audio 3") << "actionRenameAudio3" << int(NameGrid::Audio) << 2;
}

void TestFormCustomize::renameOpensOneGrid()
{
    QFETCH(QString, action);
    QFETCH(int, grid);
    QFETCH(int, row);
    TestApp app(41);
    // trigger() runs the action as the menu would.
    app.window->findChild<QAction *>(action)->trigger();
    QVERIFY(customize(app).isVisible());
    // Only the grid of that item is shown.
    for (int g = 0; g < kNameGridCount; ++g)
        QCOMPARE(customize(app).gridShown(NameGrid(g)), g == grid);
    QCOMPARE(customize(app).arrangement().framed, (std::optional{std::pair{NameGrid(grid), row}}));
    // The "Customize" button then shows every grid again.
    customize(app).hide();
    app.child<QPushButton>(QStringLiteral("buttonCustomize"))->click();
    QVERIFY(customize(app).gridShown(NameGrid::Output));
    QVERIFY(!customize(app).arrangement().framed);
}

void TestFormCustomize::everyOpeningShowsTheCurrentLayoutAndNames_data()
{
    // Steps: "customize" presses the button, "rename" is "Rename" on input 5,
    // "hide" closes the window without asking. Before the last step input 5's
    // name changes behind the window's back; the last opening must show it.
    QTest::addColumn<QStringList>("steps");
    // True exactly when the last step is "customize", the opening for every grid. A last "rename"
    // shows the input grid alone, framed at row 4.
    QTest::addColumn<bool>("everyGrid");
    QTest::newRow("rename while open, then customize")
        << QStringList{"customize", "rename", "hide", "customize"} << true;
    QTest::newRow("customize while open for an item") << QStringList{"rename", "customize"} << true;
    QTest::newRow("rename while open for every grid") << QStringList{"customize", "rename"} << false;
    QTest::newRow("customize twice") << QStringList{"customize", "customize"} << true;
    QTest::newRow("rename twice") << QStringList{"rename", "rename"} << false;
}

void TestFormCustomize::everyOpeningShowsTheCurrentLayoutAndNames()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, everyGrid);
    TestApp app(41);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        // The name is changed in the settings directly, not through the grids, so only a window
        // that rereads the names at this opening shows it.
        if (i == steps.size() - 1)
            app.shell().settings.names.inputs[4] = QStringLiteral("Podium");
        if (steps[i] == QLatin1String("customize"))
            app.child<QPushButton>(QStringLiteral("buttonCustomize"))->click();
        else if (steps[i] == QLatin1String("rename"))
            app.window->findChild<QAction *>(QStringLiteral("actionRenameSource5"))->trigger();
        else
            customize(app).hide();
    }
    QVERIFY(customize(app).isVisible());
    for (int g = 0; g < kNameGridCount; ++g)
        QCOMPARE(customize(app).gridShown(NameGrid(g)), everyGrid || NameGrid(g) == NameGrid::Input);
    const std::optional<std::pair<NameGrid, int>> framed =
        everyGrid ? std::nullopt : std::optional{std::pair{NameGrid::Input, 4}};
    QCOMPARE(customize(app).arrangement().framed, framed);
    QCOMPARE(customize(app).grid(NameGrid::Input)->item(4, 1)->text(), QStringLiteral("Podium"));
    // Neither hiding nor reopening asks about unsaved changes, and none of it writes to the
    // device.
    QVERIFY(app.prompter->asked.isEmpty());
    QCOMPARE(joined(app.take()), QString());
}

// New while the window is open must refill its grids with the default names and keep them tied to
// the names afterwards.
void TestFormCustomize::newShowsTheDefaultNamesInTheOpenWindow()
{
    TestApp app(41);
    customize(app).openAll();
    type(app, NameGrid::Input, 0, QStringLiteral("Desk"));
    type(app, NameGrid::Logo, 8, QStringLiteral("Spinner"));
    app.window->findChild<QAction *>(QStringLiteral("actionNew"))->trigger();
    QVERIFY(customize(app).isVisible());
    QCOMPARE(customize(app).grid(NameGrid::Input)->item(0, 1)->text(), QStringLiteral("Input 1"));
    QCOMPARE(customize(app).grid(NameGrid::Logo)->item(8, 1)->text(), QStringLiteral("Animated Logo"));
    // The grids follow the names again: an edit after "New" lands on its row.
    type(app, NameGrid::Input, 1, QStringLiteral("Lectern"));
    QCOMPARE(app.shell().settings.names.inputs[1], QStringLiteral("Lectern"));
    // The earlier "Desk" is gone: New put the default back, and the later edit touched only row 1.
    QCOMPARE(app.shell().settings.names.inputs[0], QStringLiteral("Input 1"));
}

void TestFormCustomize::modelWithoutFramesNeverShowsTheFrameGrid()
{
    TestApp app(43);  // eight inputs, no logos, no frames
    customize(app).openAll();
    QVERIFY(!customize(app).gridShown(NameGrid::Frame));
    QVERIFY(!customize(app).gridShown(NameGrid::Logo));
    QVERIFY(customize(app).gridShown(NameGrid::Input));
    // Item 9 is the second frame; on this model it does not bring up the frame grid.
    customize(app).openItem(9);
    QVERIFY(!customize(app).gridShown(NameGrid::Frame));
}

void TestFormCustomize::typedLineBreaksBecomeBlanks()
{
    TestApp app(41);
    customize(app).openAll();
    // The edit is made safe on the way in: the name and the cell both end up with a blank for the
    // line feed.
    type(app, NameGrid::Output, 0, QStringLiteral("Big\nscreen"));
    QCOMPARE(app.shell().settings.names.outputs[0], QStringLiteral("Big screen"));
    QCOMPARE(customize(app).grid(NameGrid::Output)->item(0, 1)->text(), QStringLiteral("Big screen"));
    type(app, NameGrid::Logo, 8, QString());  // an empty name is a name
    QCOMPARE(app.shell().settings.names.logos[8], QString());
}

// The settings file goes to a temporary folder. OK commits the name and closing the main window
// writes the file, so its raw bytes must then contain the name.
void TestFormCustomize::namesReachTheSettingsFileAtExit()
{
    QTemporaryDir dir;
    TestAppOptions o = TestApp::withDevice(41);
    o.settingsPath = dir.filePath(QStringLiteral("VarnelSerie.ini"));
    TestApp app(std::move(o));
    customize(app).openAll();
    type(app, NameGrid::Input, 2, QStringLiteral("Lectern"));
    app.child<QPushButton>(QStringLiteral("Button_CustomizeOk"))->click();
    app.window->close();
    QFile f(dir.filePath(QStringLiteral("VarnelSerie.ini")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("Lectern"));
}

// QTEST_MAIN supplies main(), and the .moc include is needed because the Q_OBJECT class is
// declared in this file. The slot defined below is still declared in the class and runs with the
// rest.
QTEST_MAIN(TestFormCustomize)
#include "tst_form_customize.moc"

void TestFormCustomize::columnsAreHeadedAndTheWindowNotFixed()
{
    TestApp app(41);
    TForm_Customize &window = customize(app);
    window.openAll();
    // Lets queued events run so the grid has its layout before the widths are read.
    QCoreApplication::processEvents();
    QTableWidget *grid = window.grid(NameGrid::Logo);
    QVERIFY(!grid->horizontalHeader()->isHidden());
    QCOMPARE(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Default"));
    QCOMPARE(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Your name"));
    // The longest default name fits both columns.
    const int longest = grid->fontMetrics().horizontalAdvance(QStringLiteral("Animated Logo"));
    // Strictly wider, so neither column cuts the longest label.
    QVERIFY(grid->columnWidth(0) > longest);
    QVERIFY(grid->columnWidth(1) > longest);
    // Not of a fixed size: the window can be made wider than it opens.
    QVERIFY(window.maximumWidth() > window.minimumWidth());
}
