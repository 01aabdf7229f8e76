// TAKE and the T-bar: TAKE sends 1 - TAKE and blinks with the T-bar track
// while an effect runs; the T-bar sends increasing positions, never one the
// device holds, read downwards after an effect ended in the bar's upper half;
// an effect ending with the device's bar at 255 brings it back to 0; the
// transition button opens the switch-effect menu and is enabled by the active
// key's type and the reference; "Autotake" sends and shows TAKEAUTO; the model
// shapes TAKE, the transition button and the T-bar.
#include "widgets/room/button_look.h"
#include "picture/effects/effects_fixture.h"
#include "picture/transition/take_bar.h"

#include <QPushButton>
#include <QSlider>
#include <QtTest>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::picture::test;
using namespace varnel::test;

class TestTakeBar : public QObject {
    Q_OBJECT
private slots:
    void takeSendsTheOtherState();
    void takeBlinksWhileEffectRuns();
    void tbarSendsIncreasingPositions();
    void tbarPositionRule_data();
    void tbarPositionRule();
    void transitionButton_data();
    void transitionButton();
    void transitionButtonOpensTheSwitchEffectMenu();
    void autotakeMenu();
    void modelShapesTakeAndTBar_data();
    void modelShapesTakeAndTBar();
};

void TestTakeBar::takeSendsTheOtherState()
{
    TestApp app(41);
    auto &bar = app.room<TTakeBar>();
    QCOMPARE(bar.take()->toolTip(), QStringLiteral("Transition"));
    QTest::mouseClick(bar.take(), Qt::LeftButton);
    QCOMPARE(joined(app.take()), QStringLiteral("1TK"));
    app.receive(report(Reg::TAKE, 1));
    QTest::mouseClick(bar.take(), Qt::LeftButton);
    QCOMPARE(joined(app.take()), QStringLiteral("0TK"));
}

void TestTakeBar::takeBlinksWhileEffectRuns()
{
    TestApp app;
    auto &bar = app.room<TTakeBar>();
    QPushButton *take = bar.take();
    app.receive(report(Reg::EFFON, 1));
    QList<app::ButtonLook> looks;
    QList<QColor> tracks;
    for (int i = 0; i < 4; ++i) {
        app.oneSecond();
        looks << app::buttonLook(take);
        tracks << bar.tbar()->palette().color(QPalette::Window);
    }
    const app::ButtonLook on{true, false, QColor(Qt::blue)};
    const app::ButtonLook off{false, true, {}};
    QCOMPARE(looks, (QList<app::ButtonLook>{on, off, on, off}));
    QCOMPARE(tracks.at(0), QColor(Qt::blue));
    QVERIFY(tracks.at(1) != QColor(Qt::blue));
    app.receive(report(Reg::EFFON, 0));
    app.oneSecond();
    app.oneSecond();
    QCOMPARE(app::buttonLook(take), app::ButtonLook::plain());
    QVERIFY(app.take().empty());
}

// The bar pushed up to the top, the device following: increasing positions,
// none sent twice. The effect ends with the bar at the top: 0 goes out, and
// the bar pulled down sends 255 - p, increasing again.
void TestTakeBar::tbarSendsIncreasingPositions()
{
    TestApp app(41);
    QSlider *tbar = app.room<TTakeBar>().tbar();
    QStringList sent;
    for (int p = 0; p <= 255; p += 5) {
        tbar->setSliderPosition(p);
        for (const std::string &w : app.take()) {
            sent << QString::fromStdString(w);
            app.receive("TP" + w.substr(0, w.size() - 2) + "\r\n");  // the device takes it
        }
        if (p == 100)
            app.receive("TP105\r\n");  // the device is there already: 105 is not sent
    }
    QCOMPARE(sent.first(), QStringLiteral("5TP"));
    QCOMPARE(sent.last(), QStringLiteral("255TP"));
    QCOMPARE(sent.size(), 50);
    QVERIFY(!sent.contains(QStringLiteral("105TP")));
    for (int i = 1; i < sent.size(); ++i)
        QVERIFY(sent.at(i).chopped(2).toInt() > sent.at(i - 1).chopped(2).toInt());
    app.receive("TO1\r\nTO0\r\n");
    QCOMPARE(joined(app.take()), QStringLiteral("0TP"));
    app.receive("TP0\r\n");
    QVERIFY(app.room<TTakeBar>().downwards());
    QStringList down;
    for (int p = 250; p >= 0; p -= 50) {
        tbar->setSliderPosition(p);
        for (const std::string &w : app.take())
            down << QString::fromStdString(w);
    }
    QCOMPARE(down, (QStringList{"5TP", "55TP", "105TP", "155TP", "205TP", "255TP"}));
    // An effect that ends with the bar below the middle reads it upwards again.
    app.receive("TO0\r\n");
    QVERIFY(!app.room<TTakeBar>().downwards());
}

void TestTakeBar::tbarPositionRule_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("downwards");
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("sent");  // -1: nothing
    QTest::newRow("upwards") << 40 << false << 0 << 40;
    QTest::newRow("upwards, held already") << 40 << false << 40 << -1;
    QTest::newRow("downwards") << 40 << true << 0 << 215;
    QTest::newRow("downwards, held already") << 40 << true << 215 << -1;
    QTest::newRow("downwards at the bottom") << 0 << true << 0 << 255;
    QTest::newRow("outside the bar") << 256 << false << 0 << -1;
}

void TestTakeBar::tbarPositionRule()
{
    QFETCH(int, position);
    QFETCH(bool, downwards);
    QFETCH(int, device);
    QFETCH(int, sent);
    const auto p = tbarSend(position, downwards, std::uint32_t(device));
    QCOMPARE(p ? int(*p) : -1, sent);
}

void TestTakeBar::transitionButton_data()
{
    QTest::addColumn<QString>("reports");
    QTest::addColumn<int>("key");  // the key pressed first, 0 for none
    QTest::addColumn<bool>("enabled");
    QTest::newRow("no active key: left as it is") << "XA11\r\n" << 0 << true;
    QTest::newRow("device key 2 holds a cut") << "EB2\r\nEF0\r\n" << 0 << true;
    QTest::newRow("device key 2 holds a fade") << "EB2\r\nEF1\r\n" << 0 << false;
    QTest::newRow("reference error") << "EB2\r\nEF0\r\nXA11\r\n" << 0 << false;
    QTest::newRow("seamless 1, input 1 on main") << "EB2\r\nEF0\r\nCC1\r\nXA9\r\n" << 0 << false;
    QTest::newRow("seamless 1, inputs 2 and 3") << "EB2\r\nEF0\r\nCC2\r\ncc3\r\nXA9\r\n" << 0 << true;
    QTest::newRow("seamless 8, input 8 on preview") << "EB2\r\nEF0\r\ncc8\r\nXA10\r\n" << 0 << false;
    QTest::newRow("user key 9 loaded, a cut") << "EB7\r\nXA11\r\nXA0\r\n" << 9 << true;
    QTest::newRow("while an effect runs: left as it is") << "EB2\r\nEF1\r\nTO1\r\nEF0\r\nXA0\r\n" << 0 << false;
}

void TestTakeBar::transitionButton()
{
    QFETCH(QString, reports);
    QFETCH(int, key);
    EffectsFixture f;
    if (key)
        f.press(key);
    f.receive(reports.toStdString());
    QTEST(f.app.room<TTakeBar>().transition()->isEnabled(), "enabled");
}

void TestTakeBar::transitionButtonOpensTheSwitchEffectMenu()
{
    TestApp app(41);
    auto &bar = app.room<TTakeBar>();
    QCOMPARE(bar.transition()->toolTip(), QStringLiteral("Transition"));
    QMenu *menu = bar.switchEffectMenu();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("menuSwitchEffect"));
    QTest::mouseClick(bar.transition(), Qt::LeftButton);
    QVERIFY(menu->isVisible());
    menu->actions().first()->trigger();  // "Color Switch"
    menu->hide();
    QCOMPARE(joined(app.take()), QStringLiteral("0SW"));
}

void TestTakeBar::autotakeMenu()
{
    TestApp app(41);
    auto &bar = app.room<TTakeBar>();
    QAction *autotake = app.window->findChild<QAction *>(QStringLiteral("actionAutotake"));
    QVERIFY(autotake->isEnabled());
    QCOMPARE(autotake->menu()->actions().size(), 2);
    QVERIFY(bar.autotakeItem(false)->isChecked());
    bar.autotakeItem(true)->trigger();
    QCOMPARE(joined(app.take()), QStringLiteral("1TA"));
    QVERIFY(bar.autotakeItem(false)->isChecked());  // until the device answers
    app.receive("TA1\r\n");
    QVERIFY(bar.autotakeItem(true)->isChecked());
    bar.autotakeItem(false)->trigger();
    QCOMPARE(joined(app.take()), QStringLiteral("0TA"));
}

void TestTakeBar::modelShapesTakeAndTBar_data()
{
    QTest::addColumn<int>("dev");
    QTest::addColumn<bool>("take");
    QTest::addColumn<bool>("tbar");
    QTest::newRow("VRK610") << 41 << true << true;
    QTest::newRow("VKA602 single output") << 44 << false << true;
    QTest::newRow("TBA301 no effects") << 50 << false << false;
    QTest::newRow("TRA310 two outputs, cut and PiP") << 47 << true << true;
}

void TestTakeBar::modelShapesTakeAndTBar()
{
    QFETCH(int, dev);
    TestApp app;
    app.receive(report(Reg::DEV, std::uint32_t(dev)));
    auto &bar = app.room<TTakeBar>();
    QTEST(!bar.take()->isHidden(), "take");
    QTEST(!app.child(QStringLiteral("buttonTransition"))->isHidden(), "take");
    QTEST(bar.tbar()->isEnabled(), "tbar");
}

QTEST_MAIN(TestTakeBar)
#include "tst_take_bar.moc"
