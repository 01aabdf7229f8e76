// Input selection and switching in the main window, driven offscreen with the
// driver fed the device's reports: what each source, freeze, black, switch and
// logo action sends (PCHAN first for per-input controls); the red/green/blue
// highlight over main-timer ticks; the enabling of the source panel (unused
// inputs, effects running); the switch-release timer; the menus; the model's
// shape of the source panel.
#include "app/inputs/input_fixture.h"
#include "widgets/room/button_look.h"
#include "app/inputs/user_famx_form.h"
#include "picture/output/output_page.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::app::test;

namespace {

/// The colour and weight a source button really shows.
SourceLook::Colour shownColour(QPushButton *b)
{
    // Reads the text colour the button paints and matches it against the red, green and blue
    // colours TInputSelection derives from the button's window text colour; the first match wins,
    // and a colour matching none of them counts as plain WindowText.
    const QColor c = buttonTextColour(b);
    const QColor text = b->palette().color(QPalette::WindowText);
    for (auto k : {SourceLook::Red, SourceLook::Green, SourceLook::Blue})
        if (c == TInputSelection::colour(k, text))
            return k;
    return SourceLook::WindowText;
}

}  // namespace

// Registers the enum with the meta-type system so it can be a QTest column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(SourceLook::Colour)

class TestInputSelection : public QObject {
    Q_OBJECT
private slots:
    void sourceButtonSends_data();
    void sourceButtonSends();
    void highlightFollowsReportsAndTicks_data();
    void highlightFollowsReportsAndTicks();
    void buttonsShowTheirLook();
    void sourceEnabling_data();
    void sourceEnabling();
    void switchReleaseTimer();
    void freezeBlackAndLogoSend_data();
    void freezeBlackAndLogoSend();
    void syncLossAndAutolockMenus();
    void modelShapesTheInputControls_data();
    void modelShapesTheInputControls();
};

void TestInputSelection::sourceButtonSends_data()
{
    QTest::addColumn<quint32>("dev");
    QTest::addColumn<QString>("state");     // reports before the press
    QTest::addColumn<QString>("switches");  // "M", "P", "MP" or ""
    QTest::addColumn<int>("source");
    // expected is the writes joined with spaces: upper-case CN goes to main and lower-case cn to
    // preview, so "5CN 5cn" is one press sending to both, main first.
    QTest::addColumn<QString>("expected");

    // Source numbers follow Fixture::source: 0 is Black, 1 to 8 are inputs and 9 to 12 frames, so
    // source 10 is Frame 2 and sends "10cn".
    QTest::newRow("Input 3, no effect") << 41u << "" << "" << 3 << "3cn";
    QTest::newRow("Frame 2") << 41u << "" << "" << 10 << "10cn";
    QTest::newRow("cut on air is no window effect") << 41u << "EF0\r\nTK1\r\n" << "" << 3 << "3cn";
    // With a window effect (EF3 or EF2) on air after TK1, the switches choose the target: main
    // gives CN, preview gives cn, and with neither down nothing is sent unless TA1 autotake is on,
    // when the press goes to preview.
    QTest::newRow("PiP on air, main switch down") << 41u << "EF3\r\nTK1\r\n" << "M" << 3 << "3CN";
    QTest::newRow("PiP on air, preview switch down") << 41u << "EF3\r\nTK1\r\n" << "P" << 3 << "3cn";
    QTest::newRow("title on air, both switches down") << 41u << "EF2\r\nTK1\r\n" << "MP" << 5 << "5CN 5cn";
    QTest::newRow("PiP on air, no switch") << 41u << "EF3\r\nTK1\r\n" << "" << 3 << "";
    QTest::newRow("PiP on air, autotake, no switch") << 41u << "EF3\r\nTK1\r\nTA1\r\n" << "" << 4 << "4cn";
    QTest::newRow("PiP on air, autotake, main switch") << 41u << "EF3\r\nTK1\r\nTA1\r\n" << "M" << 4 << "4CN";
    // Device 44 sends to preview even with a title on air and no switch down.
    QTest::newRow("single output, title on air") << 44u << "EF2\r\nTK1\r\n" << "" << 2 << "2cn";
}

void TestInputSelection::sourceButtonSends()
{
    QFETCH(quint32, dev);
    QFETCH(QString, state);
    QFETCH(QString, switches);
    QFETCH(int, source);
    QFETCH(QString, expected);
    Fixture f(dev);
    f.receive(state.toStdString());
    // Each click presses a switch; both can be down together, which gives the two-write row.
    if (switches.contains(QLatin1Char('M')))
        f.click(f.child<QPushButton>(QStringLiteral("buttonSwitchMain")));
    if (switches.contains(QLatin1Char('P')))
        f.click(f.child<QPushButton>(QStringLiteral("buttonSwitchPreview")));
    f.takeWrites();  // the switch buttons send nothing (checked below)
    f.click(f.source(source));
    QCOMPARE(joined(f.takeWrites()), expected);
}

void TestInputSelection::highlightFollowsReportsAndTicks_data()
{
    QTest::addColumn<QString>("reports");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<SourceLook::Colour>("colour");
    QTest::addColumn<bool>("glyph");

    // CC, cc and cn carry the main, preview and requested preview source; settled3 puts input 3 in
    // all three.
    const QString settled3 = QStringLiteral("CC3\r\ncc3\r\ncn3\r\n");
    // A source on both main and preview is green after one tick and red after two.
    QTest::newRow("same source on both, tick 1: green") << settled3 << 1 << 3 << true << true << SourceLook::Green << true;
    QTest::newRow("same source on both, tick 2: red") << settled3 << 2 << 3 << true << true << SourceLook::Red << true;
    const QString split = QStringLiteral("CC1\r\ncc4\r\ncn4\r\n");
    QTest::newRow("main source red") << split << 1 << 1 << true << true << SourceLook::Red << true;
    QTest::newRow("preview source bold green") << split << 1 << 4 << false << true << SourceLook::Green << true;
    // The preview's glyph is on after one tick and off after two, while its colour stays green.
    QTest::newRow("preview glyph blinks") << split << 2 << 4 << false << true << SourceLook::Green << false;
    QTest::newRow("other source plain") << split << 1 << 2 << false << false << SourceLook::WindowText << false;
    const QString pending = QStringLiteral("CC1\r\ncc4\r\ncn6\r\n");
    // A request that differs from the preview is blue after one tick and plain after two; the old
    // preview keeps green but loses bold and its glyph.
    QTest::newRow("pending request blue") << pending << 1 << 6 << false << false << SourceLook::Blue << false;
    QTest::newRow("pending request blinks") << pending << 2 << 6 << false << false << SourceLook::WindowText << false;
    QTest::newRow("old preview stays green, not bold") << pending << 1 << 4 << false << false << SourceLook::Green << true;
    QTest::newRow("main unchanged while pending") << pending << 3 << 1 << true << true << SourceLook::Red << true;
    // Frames 11 and 12 never show the glyph, even on main.
    QTest::newRow("frame on main") << QStringLiteral("CC11\r\ncc2\r\ncn2\r\n") << 1 << 11 << true << true
                                   << SourceLook::Red << false;
    QTest::newRow("frame pending") << QStringLiteral("CC1\r\ncc2\r\ncn12\r\n") << 1 << 12 << false << false
                                   << SourceLook::Blue << false;
    // Once cc6 follows cn6 the request is the preview: 6 turns bold green with its glyph and 4
    // falls back to plain.
    QTest::newRow("request reaches preview") << QStringLiteral("CC1\r\ncc4\r\ncn6\r\ncc6\r\n") << 1 << 6 << false
                                             << true << SourceLook::Green << true;
    QTest::newRow("after it, old preview plain") << QStringLiteral("CC1\r\ncc4\r\ncn6\r\ncc6\r\n") << 1 << 4 << false
                                                 << false << SourceLook::WindowText << false;
    // After CC4 and cc1 the colours follow the swap: 4 becomes the pressed red main and 1 the bold
    // green preview.
    QTest::newRow("take swaps: new main red") << QStringLiteral("CC1\r\ncc4\r\ncn4\r\nCC4\r\ncc1\r\ncn1\r\n") << 1 << 4
                                              << true << true << SourceLook::Red << true;
    QTest::newRow("take swaps: old main green") << QStringLiteral("CC1\r\ncc4\r\ncn4\r\nCC4\r\ncc1\r\ncn1\r\n") << 1
                                                << 1 << false << true << SourceLook::Green << true;
}

void TestInputSelection::highlightFollowsReportsAndTicks()
{
    QFETCH(QString, reports);
    QFETCH(int, ticks);
    QFETCH(int, source);
    QFETCH(bool, pressed);
    QFETCH(bool, bold);
    QFETCH(SourceLook::Colour, colour);
    QFETCH(bool, glyph);
    Fixture f;
    f.receive(reports.toStdString());
    // The tick count picks the blink phase being checked, since the look alternates from tick to
    // tick.
    for (int i = 0; i < ticks; ++i)
        f.tick();
    const SourceLook look = f.inputs().shownLook(source);
    QCOMPARE(look.pressed, pressed);
    QCOMPARE(look.bold, bold);
    QCOMPARE(look.colour, colour);
    QCOMPARE(look.glyphSelected, glyph);
    // The button itself shows it.
    QPushButton *b = f.source(source);
    QCOMPARE(b->isChecked(), pressed);
    QCOMPARE(b->font().bold(), bold);
    QCOMPARE(shownColour(b), colour);
    // Highlighting is display only; no write may reach the device.
    QVERIFY(f.takeWrites().empty());
}

void TestInputSelection::buttonsShowTheirLook()
{
    // The single-output model shows the background source only during an effect,
    // and out-of-range sources highlight nothing (no button 0, no button 13).
    Fixture f(44);
    // On device 44 the preview source 4 stays plain until TO1 reports an effect running, then
    // turns green.
    f.receive("CC1\r\ncc4\r\ncn4\r\n");
    f.tick();
    QCOMPARE(f.inputs().shownLook(4).colour, SourceLook::WindowText);
    f.receive("TO1\r\n");
    f.tick();
    QCOMPARE(f.inputs().shownLook(4).colour, SourceLook::Green);
    // Screen readers hear what the colours show.
    QCOMPARE(f.source(1)->accessibleDescription(), QStringLiteral("on main"));
    QCOMPARE(f.source(4)->accessibleDescription(), QStringLiteral("on preview"));
    f.receive("cn6\r\n");
    QCOMPARE(f.source(6)->accessibleDescription(), QStringLiteral("requested for preview"));
    QCOMPARE(f.source(4)->accessibleDescription(), QStringLiteral("on preview"));
    QCOMPARE(f.source(1)->toolTip(), QString());  // the main switch's hint, not the source's
    // The main switch's tooltip names the main source, Input 1 from CC1.
    QCOMPARE(f.child<QPushButton>(QStringLiteral("buttonSwitchMain"))->toolTip(), QStringLiteral("Input 1"));

    // All three fields of the state lie outside 1..12, so no source from 0 to 13 may get anything
    // but the default look.
    HighlightState s;
    s.ichm = 0;
    s.ichp = 13;
    s.ichnp = 13;
    for (int k : {0, 13})
        QCOMPARE(sourceLook(k, s), SourceLook{});
    for (int k = 1; k <= 12; ++k)
        QCOMPARE(sourceLook(k, s), SourceLook{});
}

// --- enabling --------------------------------------------------------------------------

void TestInputSelection::sourceEnabling_data()
{
    QTest::addColumn<QString>("reports");
    QTest::addColumn<QString>("enabled");  // one character per source 1..12, then "Black"

    // Each row is read after one tick. PC0 PE0 turns off all twelve sources but leaves Black on, a
    // later PC3 PE1 turns input 3 back on alone, while PC0 PE1 changes nothing.
    QTest::newRow("start") << "" << "1111111111111";
    QTest::newRow("PCHAN 0, PENA 0: every source off") << "PC0\r\nPE0\r\n" << "0000000000001";
    QTest::newRow("then input 3 used") << "PC0\r\nPE0\r\nPC3\r\nPE1\r\n" << "0010000000001";
    QTest::newRow("input 5 unused") << "PC5\r\nPE0\r\n" << "1111011111111";
    QTest::newRow("frame channel touches no button") << "PC0\r\nPE1\r\n" << "1111111111111";
    // While TO1 reports an effect running, a cut or fade locks every button including Black; PiP
    // and title do not, and an EF report during the effect decides the lock again.
    QTest::newRow("cut running locks the panel") << "EF0\r\nTO1\r\n" << "0000000000000";
    QTest::newRow("fade finished unlocks") << "EF1\r\nTO1\r\nTO0\r\n" << "1111111111111";
    QTest::newRow("PiP running keeps it") << "EF3\r\nTO1\r\n" << "1111111111111";
    QTest::newRow("title running keeps it") << "EF2\r\nTO1\r\n" << "1111111111111";
    QTest::newRow("a cut running becomes a PiP: unlocked") << "EF0\r\nTO1\r\nEF3\r\n" << "1111111111111";
    QTest::newRow("a title running becomes a fade: locked") << "EF2\r\nTO1\r\nEF1\r\n" << "0000000000000";
}

void TestInputSelection::sourceEnabling()
{
    QFETCH(QString, reports);
    QFETCH(QString, enabled);
    Fixture f;
    f.receive(reports.toStdString());
    f.tick();
    QString shown;
    for (int k = 1; k <= 12; ++k)
        shown += f.source(k)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    shown += f.source(0)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(shown, enabled);
    // For rows starting with PC0 PE0 the Inputs page's used boxes must agree: none of inputs 1 to
    // 8 may be checked except 3.
    if (reports.startsWith(QLatin1String("PC0\r\nPE0")))
        for (int k = 1; k <= 8; ++k)
            QVERIFY(!f.page().used(k)->isChecked() || k == 3);
    QVERIFY(f.takeWrites().empty());
}

// --- switch buttons --------------------------------------------------------------------

void TestInputSelection::switchReleaseTimer()
{
    Fixture f;
    auto *main = f.child<QPushButton>(QStringLiteral("buttonSwitchMain"));
    // The switch buttons follow the effect type as well as TAKE.
    f.receive("EF0\r\nTK1\r\n");
    QVERIFY(!main->isEnabled());
    f.receive("EF2\r\n");
    QVERIFY(main->isEnabled());
    f.receive("EF1\r\n");
    QVERIFY(!main->isEnabled());
    auto *preview = f.child<QPushButton>(QStringLiteral("buttonSwitchPreview"));
    QTimer *timer = f.inputs().switchTimer();
    // The release timer is a single five-second shot.
    QCOMPARE(timer->interval(), 5000);
    QVERIFY(timer->isSingleShot());

    // Disabled until a window effect is on air.
    QVERIFY(!main->isEnabled() && !preview->isEnabled());
    // TK1 with a cut still leaves the switches disabled; only a window effect enables them.
    f.receive("EF0\r\nTK1\r\n");
    QVERIFY(!main->isEnabled());
    f.receive("EF3\r\nTK1\r\n");
    QVERIFY(main->isEnabled() && preview->isEnabled());

    // Pressing a switch starts the release timer and sends nothing by itself.
    f.click(main);
    QVERIFY(main->isChecked());
    QVERIFY(timer->isActive());
    QVERIFY(f.takeWrites().empty());

    // A source chosen through the switch restarts the timer.
    timer->stop();
    f.click(f.source(6));
    QCOMPARE(joined(f.takeWrites()), QStringLiteral("6CN"));
    QVERIFY(timer->isActive());

    // The timer fires: both come up, plain.
    f.click(preview);
    QVERIFY(preview->isChecked());
    f.tick();
    f.tick();  // one-second phase: a pressed switch blinks
    // releaseSwitches is called directly in place of waiting five seconds; it unchecks both
    // switches, stops the timer and clears the bold.
    f.inputs().releaseSwitches();
    QVERIFY(!main->isChecked() && !preview->isChecked());
    QVERIFY(!timer->isActive());
    QVERIFY(!main->font().bold());
    f.click(f.source(2));
    QCOMPARE(joined(f.takeWrites()), QString());  // neither switch down, no autotake

    // TAKE back to 0: disabled and released.
    f.click(main);
    // TK0 takes the effect off air, which disables the main switch and releases it even while
    // pressed.
    f.receive("TK0\r\n");
    QVERIFY(!main->isEnabled() && !main->isChecked());
}

// --- freeze, black, logo ---------------------------------------------------------------

void TestInputSelection::freezeBlackAndLogoSend_data()
{
    QTest::addColumn<quint32>("dev");
    QTest::addColumn<QString>("reports");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");

    // Freeze and black toggle against the last reported state: FZ1 makes the button send 0FZ, and
    // with no report it sends 1FZ.
    QTest::newRow("freeze main") << 41u << "" << "buttonFreezeMain" << "1FZ";
    QTest::newRow("unfreeze main") << 41u << "FZ1\r\n" << "buttonFreezeMain" << "0FZ";
    // Device 44 freezes main and preview together.
    QTest::newRow("single output freezes both") << 44u << "" << "buttonFreezeMain" << "1FZ 1fz";
    QTest::newRow("freeze preview") << 41u << "fz0\r\n" << "buttonFreezePreview" << "1fz";
    QTest::newRow("black") << 41u << "" << "buttonBlack" << "1OB";
    QTest::newRow("black off") << 41u << "OB1\r\n" << "buttonBlack" << "0OB";
    // Each logo press first sends nPC for its input, then LD with the opposite of that input's
    // logo state. After PC2 LD1 PC5, input 2 still counts as on and sends 0LD; PC0 LD1 marks every
    // input on, so input 7 also sends 0LD.
    QTest::newRow("logo of input 2 on") << 41u << "PC2\r\nLD0\r\n" << "buttonLogo2" << "2PC 1LD";
    QTest::newRow("logo of input 2 off") << 41u << "PC2\r\nLD1\r\nPC5\r\n" << "buttonLogo2" << "2PC 0LD";
    QTest::newRow("logo after all inputs on") << 41u << "PC0\r\nLD1\r\n" << "buttonLogo7" << "7PC 0LD";
}

void TestInputSelection::freezeBlackAndLogoSend()
{
    QFETCH(quint32, dev);
    QFETCH(QString, reports);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    Fixture f(dev);
    f.receive(reports.toStdString());
    // Writes caused by the setup reports are dropped so only the click's writes are compared.
    f.takeWrites();
    f.click(f.child<QPushButton>(button));
    QCOMPARE(joined(f.takeWrites()), expected);
}

// --- Inputs Settings page --------------------------------------------------------------

void TestInputSelection::syncLossAndAutolockMenus()
{
    Fixture f;
    auto item = [&f](const QString &name) { return f.window().findChild<QAction *>(name); };
    // YL reports the sync-loss source; only the matching item is checked, and item 10 is labelled
    // Frame 2.
    f.receive("YL5\r\n");
    QVERIFY(item(QStringLiteral("actionSyncLoss5"))->isChecked());
    QVERIFY(!item(QStringLiteral("actionSyncLoss0"))->isChecked());
    QCOMPARE(item(QStringLiteral("actionSyncLoss10"))->text(), QStringLiteral("Frame 2"));
    // Triggering an item only sends the request; the check moves once the device reports YL10.
    item(QStringLiteral("actionSyncLoss10"))->trigger();
    QCOMPARE(joined(f.takeWrites()), QStringLiteral("10YL"));
    QVERIFY(item(QStringLiteral("actionSyncLoss5"))->isChecked());  // until the device answers
    f.receive("YL10\r\n");
    QVERIFY(item(QStringLiteral("actionSyncLoss10"))->isChecked());

    // YI1 checks Off, and choosing On sends 0YI, then YI0 checks On.
    f.receive("YI1\r\n");
    QVERIFY(item(QStringLiteral("actionAutolockOff"))->isChecked());
    item(QStringLiteral("actionAutolockOn"))->trigger();
    QCOMPARE(joined(f.takeWrites()), QStringLiteral("0YI"));
    f.receive("YI0\r\n");
    QVERIFY(item(QStringLiteral("actionAutolockOn"))->isChecked());

    // Models hide the items of sources they lack.
    f.receive("DEV50\r\n");
    // Device 50 has four inputs and no frames, so items 5 and 9 are hidden while 4 stays.
    QVERIFY(!item(QStringLiteral("actionSyncLoss5"))->isVisible());
    QVERIFY(!item(QStringLiteral("actionSyncLoss9"))->isVisible());
    QVERIFY(item(QStringLiteral("actionSyncLoss4"))->isVisible());
}

void TestInputSelection::modelShapesTheInputControls_data()
{
    QTest::addColumn<QList<quint32>>("devs");  // applied in turn; the last one counts
    QTest::addColumn<int>("inputs");
    QTest::addColumn<bool>("logos");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("seamless1");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("dvi");

    // Per device code: input count, logo buttons, frame count, reference item 9, preview controls
    // and DVI; the 50, 0, 41 row checks that a later model restores what an earlier one hid.
    QTest::newRow("VRK610") << QList<quint32>{41} << 8 << true << 4 << true << true << true;
    QTest::newRow("TBA301") << QList<quint32>{50} << 4 << false << 0 << false << false << false;
    QTest::newRow("VKA602") << QList<quint32>{44} << 8 << true << 4 << true << false << true;
    QTest::newRow("TBE310") << QList<quint32>{89} << 4 << true << 4 << true << true << true;
    QTest::newRow("VRA610") << QList<quint32>{43} << 8 << false << 0 << true << true << true;
    QTest::newRow("TBA301 then VRK610") << QList<quint32>{50, 0, 41} << 8 << true << 4 << true << true << true;
}

void TestInputSelection::modelShapesTheInputControls()
{
    QFETCH(QList<quint32>, devs);
    QFETCH(int, inputs);
    QFETCH(bool, logos);
    QFETCH(int, frames);
    QFETCH(bool, seamless1);
    QFETCH(bool, preview);
    QFETCH(bool, dvi);
    // Starts with device code 0 so every shape comes only from the DEV reports below.
    Fixture f(0);
    for (quint32 dev : devs)
        f.receive("DEV" + std::to_string(dev) + "\r\n");
    // isVisibleTo the main window is used because the window is not shown, where plain isVisible
    // would be false.
    auto shown = [&f](QWidget *w) { return w->isVisibleTo(&f.window()); };
    picture::TSmallCombo *references = f.app.room<picture::TOutputPage>().referenceList();
    auto &famx = f.app.room<TForm_UserFamx>();
    for (int k = 1; k <= 8; ++k) {
        QCOMPARE(shown(f.source(k)), k <= inputs);
        QCOMPARE(shown(f.child(QStringLiteral("buttonLogo%1").arg(k))), k <= inputs && logos);
        QCOMPARE(f.page().used(k)->isVisibleTo(&f.page()), k <= inputs);
        // Reference list items 1 to 8 track the inputs; item 9 follows seamless1 and item 10
        // appears only on eight-input models.
        QCOMPARE(references->isItemVisible(k), k <= inputs);
        QCOMPARE(f.window().findChild<QAction *>(QStringLiteral("actionSyncLoss%1").arg(k))->isVisible(), k <= inputs);
    }
    for (int fr = 1; fr <= 4; ++fr) {
        QCOMPARE(shown(f.source(8 + fr)), fr <= frames);
        QCOMPARE(f.window().findChild<QAction *>(QStringLiteral("actionSyncLoss%1").arg(8 + fr))->isVisible(),
                 fr <= frames);
    }
    QVERIFY(shown(f.source(0)));
    QCOMPARE(references->isItemVisible(9), seamless1);
    QCOMPARE(references->isItemVisible(10), inputs == 8);
    // The form's list(true) and the preview freeze button appear only on models with a preview.
    QCOMPARE(famx.list(true)->isVisibleTo(&famx), preview);
    QCOMPARE(shown(f.child(QStringLiteral("buttonFreezePreview"))), preview);
    // Input 1's signal type list offers DVI only on models where dvi is true.
    QCOMPARE(f.page().signalType(1)->isItemVisible(kSignalTypeDvi), dvi);
}

// QTEST_MAIN supplies main() with the application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestInputSelection)
#include "tst_input_selection.moc"
