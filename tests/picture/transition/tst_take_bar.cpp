// TAKE and the T-bar: while an effect runs they blink once a second (bold blue
// with a blue track, then italic), plain again when it ends; single-output
// models have no TAKE or transition button; models without any effect have a
// disabled T-bar.
#include "app/room/button_look.h"
#include "picture/transition/take_bar.h"
#include "support/test_app.h"

#include <QPushButton>
#include <QSlider>
#include <QtTest>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::test;

class TestTakeBar : public QObject {
    Q_OBJECT
private slots:
    void takeBlinksWhileEffectRuns();
    void modelShapesTakeAndTBar_data();
    void modelShapesTakeAndTBar();
};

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
