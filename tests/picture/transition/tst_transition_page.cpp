// The Transition page and the switch-effect menu over the whole application:
// an EFFSW report checks the menu item and its submenu, selects the radio item
// at the value's position and enables the frame fade timing only for 2..5;
// choices send EFFSW (empty items nothing); the fade colour goes out as blue,
// green, red, and a cancelled dialog sends nothing; the frame fade time is
// typed in seconds, read exactly, refused outside 0.5..5 s; a click in its edit
// selects the text; empty or missing frames and an unoffered Clean Fade are
// covered.
#include "picture/transition/transition_page.h"
#include "support/test_app.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::test;

namespace {

// Walks each top-level action of the switch-effect menu and, where an action has a submenu, each
// action in it, keeping the checked texts in menu order joined by '|'. A checked "Clean Cut" and
// its checked "Clean cut from all" give "Clean Cut|Clean cut from all"; nothing checked gives an
// empty string.
QString checkedMenuItems(const TTransitionPage &page)
{
    QStringList out;
    for (QAction *a : page.switchEffectMenu()->actions()) {
        if (a->isChecked())
            out << a->text();
        if (QMenu *sub = a->menu())
            for (QAction *s : sub->actions())
                if (s->isChecked())
                    out << s->text();
    }
    return out.join(QLatin1Char('|'));
}

// Returns the first checked position among the page's kItems radio positions, skipping positions
// with no item, or -1 when none is checked.
int checkedRadioItem(const TTransitionPage &page)
{
    for (int i = 0; i < TTransitionPage::kItems; ++i)
        if (page.item(i) && page.item(i)->isChecked())
            return i;
    return -1;
}

}  // namespace

class TestTransitionPage : public QObject {
    Q_OBJECT
private slots:
    void switchEffectReport_data();
    void switchEffectReport();
    void choicesSendTheirValue();
    void fadeColour();
    void frameFadeTime_data();
    void frameFadeTime();
    void frameFadeRefusedBeforeAnyReportSendsNothing();
    void frameFadeEditShowsSecondsAndSelectsOnClick();
    void coversOfEmptyFramesAndCleanFade();
};

// Rows pair an EFFSW value with the checked menu texts, the radio position and whether the frame
// fade timing is enabled. Values and positions do not line up: 1 is position 4, 6 is 5, 7 is 6, 8
// is 8, and fade frame k (value k+1) sits at position 11+k, so value 4 is position 14. Of these
// rows only the frame values 2 and 4 enable the timing.
void TestTransitionPage::switchEffectReport_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<int>("item");
    QTest::addColumn<bool>("frameFade");
    QTest::newRow("Color Switch") << 0 << "Color Switch" << 0 << false;
    QTest::newRow("Clean cut from all") << 1 << "Clean Cut|Clean cut from all" << 4 << false;
    QTest::newRow("Fade frame 3") << 4 << "Fade Frame|Fade frame 3" << 14 << true;
    QTest::newRow("Fade frame 1") << 2 << "Fade Frame|Fade frame 1" << 12 << true;
    QTest::newRow("Clean cut from video") << 6 << "Clean Cut|Clean cut from video" << 5 << false;
    QTest::newRow("Clean cut from computer") << 7 << "Clean Cut|Clean cut from computer" << 6 << false;
    QTest::newRow("Clean Fade") << 8 << "Clean Fade" << 8 << false;
}

void TestTransitionPage::switchEffectReport()
{
    QFETCH(int, value);
    QFETCH(bool, frameFade);
    TestApp app(41);
    auto &page = app.room<TTransitionPage>();
    app.receive("SW4\r\n");  // a frame fade before: its checks must go
    // The second report must replace every check the first one left, in the menu and among the
    // radio items.
    app.receive(report(Reg::EFFSW, std::uint32_t(value)));
    QTEST(checkedMenuItems(page), "checked");
    QTEST(checkedRadioItem(page), "item");
    QCOMPARE(page.frameFadeBar()->isEnabled(), frameFade);
    QCOMPARE(page.frameFadeEdit()->isEnabled(), frameFade);
    QCOMPARE(app.child(QStringLiteral("labelFrameFadeSeconds"))->isEnabled(), frameFade);
    QCOMPARE(page.item(8)->text(), QStringLiteral("Clean Fade "));
    QCOMPARE(page.item(13)->text(), QStringLiteral("Fade frame n°2"));
    // Reports only update the page; none of them may cause a write to the device.
    QVERIFY(app.take().empty());
}

void TestTransitionPage::choicesSendTheirValue()
{
    TestApp app(41);
    auto &page = app.room<TTransitionPage>();
    // Position 15 is fade frame 4, so it sends 4+1 = 5.
    QTest::mouseClick(page.item(15), Qt::LeftButton);
    QCOMPARE(joined(app.take()), QStringLiteral("5SW"));
    QCOMPARE(checkedRadioItem(page), 0);  // the device has not answered yet
    QTest::mouseClick(page.item(6), Qt::LeftButton);
    QCOMPARE(joined(app.take()), QStringLiteral("7SW"));
    page.itemChosen(3);  // an empty placeholder
    // Position 11 also maps to no value, so neither call writes anything.
    page.itemChosen(11);
    QVERIFY(app.take().empty());
    // Menu positions are numbered by value, not by radio position: menu item 6 sends 6, while
    // radio item 6 sent 7. The menu check stays put until the device reports.
    page.menuItem(6)->trigger();
    QCOMPARE(joined(app.take()), QStringLiteral("6SW"));
    QCOMPARE(checkedMenuItems(page), QStringLiteral("Color Switch"));
    // The positions the logo and frame layer needs.
    for (int k = 1; k <= 4; ++k)
        QCOMPARE(switchEffectAt(TTransitionPage::fadeFrameItem(k)), std::optional<std::uint32_t>(std::uint32_t(k + 1)));
}

void TestTransitionPage::fadeColour()
{
    TestApp app(41);
    auto &page = app.room<TTransitionPage>();
    // SR, SG and SB set red, green and blue; 10, 20, 30 in hex are 0a, 14, 1e, which is the colour
    // the box's style sheet must carry.
    app.receive("SR10\r\nSG20\r\nSB30\r\n");
    QCOMPARE(page.fadeColour(), QColor(10, 20, 30));
    QVERIFY(page.fadeColourBox()->styleSheet().contains(QStringLiteral("#0a141e")));
    QCOMPARE(page.fadeColourBox()->toolTip(), QStringLiteral("Click to choose fade color"));
    QColor offered;
    // askColour stands in for the colour dialog: it is handed the current colour and returns the
    // choice, or nullopt when cancelled.
    page.askColour = [&](const QColor &current) -> std::optional<QColor> {
        offered = current;
        return QColor(200, 150, 100);
    };
    QTest::mouseClick(page.fadeColourBox(), Qt::LeftButton);
    QCOMPARE(offered, QColor(10, 20, 30));
    // QColor(200, 150, 100) goes out blue first, then green, then red.
    QCOMPARE(joined(app.take()), QStringLiteral("100SB 150SG 200SR"));
    QCOMPARE(page.fadeColour(), QColor(10, 20, 30));  // shown when the device reports it
    page.askColour = [](const QColor &) -> std::optional<QColor> { return std::nullopt; };
    QTest::mouseClick(page.fadeColourBox(), Qt::LeftButton);
    QVERIFY(app.take().empty());
}

void TestTransitionPage::frameFadeTime_data()
{
    // Each row gives the typed text, the expected write and the message the prompter should
    // record. The time is sent in tenths of a second: "1.5" is 15, "2.50" is 25, a comma or a
    // trailing "s" is accepted. An out-of-range entry resends the device's current 30 without a
    // message. "1.05" becomes 10.5 tenths, which is not a whole number, so nothing is sent and the
    // prompter reports it.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("told");
    QTest::newRow("1.5") << "1.5" << "15Lf" << "";
    QTest::newRow("2") << "2" << "20Lf" << "";
    QTest::newRow("2.50 is 25, not 250") << "2.50" << "25Lf" << "";
    QTest::newRow("0,5") << "0,5" << "5Lf" << "";
    QTest::newRow("5s") << "5s" << "50Lf" << "";
    QTest::newRow("0.4 is below the range") << "0.4" << "30Lf" << "";
    QTest::newRow("6 is above the range") << "6" << "30Lf" << "";
    QTest::newRow("1.05") << "1.05" << "" << "'10.5' is not a valid integer value";
    QTest::newRow("text") << "fast" << "" << "'fast' is not a valid floating point value";
}

void TestTransitionPage::frameFadeTime()
{
    QFETCH(QString, text);
    TestApp app(41);
    auto &page = app.room<TTransitionPage>();
    // SW2 picks a frame fade so the timing is enabled, and Lf30 gives the device's value of 3 s
    // that refused entries fall back to.
    app.receive("SW2\r\nLf30\r\n");
    page.frameFadeEdit()->setText(text);
    QTest::keyClick(page.frameFadeEdit(), Qt::Key_Return);
    QTEST(joined(app.take()), "sent");
    QFETCH(QString, told);
    // An empty expected message means the prompter must have recorded nothing at all.
    QCOMPARE(app.prompter->told, told.isEmpty() ? QStringList() : QStringList{told});
}

void TestTransitionPage::frameFadeRefusedBeforeAnyReportSendsNothing()
{
    // Right after connecting the copy of LFRAMEDUR is 0, no value of the device's.
    TestApp app(41);
    auto &page = app.room<TTransitionPage>();
    app.receive("SW2\r\n");
    page.frameFadeEdit()->setText(QStringLiteral("6"));
    QTest::keyClick(page.frameFadeEdit(), Qt::Key_Return);
    // With no Lf report yet, a refused entry writes nothing instead of resending the copy's 0.
    QVERIFY(app.take().empty());
    page.frameFadeEdit()->setText(QStringLiteral("2"));
    QTest::keyClick(page.frameFadeEdit(), Qt::Key_Return);
    QCOMPARE(joined(app.take()), QStringLiteral("20Lf"));  // an accepted entry still goes out
}

void TestTransitionPage::frameFadeEditShowsSecondsAndSelectsOnClick()
{
    TestApp app(41);
    auto &page = app.room<TTransitionPage>();
    app.receive("SW3\r\nLf10\r\n");
    // The edit shows the tenths as seconds without trailing zeros, 10 as "1" and 25 as "2.5",
    // while the bar keeps the tenths.
    QCOMPARE(page.frameFadeEdit()->text(), QStringLiteral("1"));
    QCOMPARE(page.frameFadeBar()->value(), 10);
    app.receive("Lf25\r\n");
    QCOMPARE(page.frameFadeEdit()->text(), QStringLiteral("2.5"));
    QCOMPARE(page.frameFadeBar()->value(), 25);
    // The bar's 5..50 is the same 0.5..5 s range the typed entries are checked against.
    QCOMPARE(page.frameFadeBar()->minimum(), 5);
    QCOMPARE(page.frameFadeBar()->maximum(), 50);
    page.frameFadeBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // One step up from 25 sends 26 straight away.
    QCOMPARE(joined(app.take()), QStringLiteral("26Lf"));

    QTest::mouseClick(page.frameFadeEdit(), Qt::LeftButton, {}, QPoint(3, 3));
    // QTRY_COMPARE waits because the selection may only come after the event loop has run.
    QTRY_COMPARE(page.frameFadeEdit()->selectedText(), QStringLiteral("2.5"));
}

void TestTransitionPage::coversOfEmptyFramesAndCleanFade()
{
    TestApp app(41);
    auto &page = app.room<TTransitionPage>();
    // LEMPTYF: a set bit marks an empty frame.
    app.receive("lF5\r\n");
    QVector<bool> covered;
    for (int k = 1; k <= 4; ++k)
        covered << page.fadeFrameCovered(k);
    QCOMPARE(covered, (QVector<bool>{true, false, true, false}));
    QCOMPARE(page.cover(12)->text(), QStringLiteral("Fade frame n°1 (Empty)"));
    QCOMPARE(page.cover(14)->text(), QStringLiteral("Fade frame n°3 (Empty)"));
    // The menu item for fade frame k is at position k+1, so frame 1 is disabled and frame 2 is
    // not.
    QVERIFY(!page.menuItem(2)->isEnabled() && page.menuItem(3)->isEnabled());
    QVERIFY(!page.fadeFrameLabel()->isHidden());
    app.receive("lF15\r\n");
    // The fade frame label hides only when all four frames are empty (15 = binary 1111), not while
    // any frame is left.
    QVERIFY(page.fadeFrameLabel()->isHidden());
    app.receive("lF0\r\n");
    QVERIFY(!page.fadeFrameCovered(1) && !page.fadeFrameCovered(4));

    // What the logo and frame layer will drive.
    page.setFadeFrameCaption(2, QStringLiteral("Fade frame n°2 (Studio)"));
    QCOMPARE(page.item(13)->text(), QStringLiteral("Fade frame n°2 (Studio)"));
    page.setFadeFrameCovered(4, true);
    // Covering frame 4 by hand also disables its menu item at position 5.
    QVERIFY(page.fadeFrameCovered(4) && !page.menuItem(5)->isEnabled());

    // Clean Fade: the model's flag and option bit 1 together.
    QVERIFY(page.covered(8) && !page.cleanFadeOffered());
    // Option bit 1 alone (yo2) offers Clean Fade; bit 0 alone (yo1) does not; both (yo3) do. The
    // model in use must allow it as well.
    app.receive("yo2\r\n");
    QVERIFY(!page.covered(8) && page.menuItem(8)->isEnabled());
    app.receive("yo1\r\n");
    QVERIFY(page.covered(8) && !page.menuItem(8)->isEnabled());
    app.receive("yo3\r\n");
    QVERIFY(!page.covered(8));
    app.receive("DEV0\r\nDEV43\r\n");  // VRA610: no clean fade, no frames
    QVERIFY(page.covered(8));
    for (int k = 1; k <= 4; ++k)
        QVERIFY(page.fadeFrameCovered(k));
    QVERIFY(app.child(QStringLiteral("rowFrameFade"))->isHidden());
    app.receive("DEV0\r\nDEV89\r\n");  // TBE310: four frames, clean fade
    QVERIFY(!page.covered(8) && !page.fadeFrameCovered(4));
    QVERIFY(!app.child(QStringLiteral("rowFrameFade"))->isHidden());
    // None of the reports or setters above may write to the device.
    QVERIFY(app.take().empty());
}

QTEST_MAIN(TestTransitionPage)
#include "tst_transition_page.moc"
