// The double-logo framing windows over the whole application: the hover's
// channel step and texts, logo and capture drags as exact wire text paced by the
// device's answers, the release, a link lost in the middle of a drag, the
// feeding by LMODE, and the drawing looked at on a grabbed image.
#include "logos/framing/cadrage_double_logo.h"
#include "logos/framing/form_double_logo.h"
#include "support/framing_drag.h"
#include "support/test_app.h"

#include <QtTest>

using namespace varnel;
using namespace varnel::logos;
using varnel::test::FramingDrag;
using varnel::test::writeValues;
using varnel::test::joined;
using varnel::test::report;
using varnel::test::TestApp;

namespace {

/// A VRK610 on a 4/3 output (drawing 340 x 255); input 2 on main with logo 3
/// as its logo 1, 85 x 85 at (0, 0); the device addresses input 1.
struct LogoFixture {
    TestApp app{41};

    LogoFixture()
    {
        window()->show();
        for (auto [reg, value] : std::initializer_list<std::pair<Reg, std::uint32_t>>{
                 {Reg::OHSIZM, 1024}, {Reg::OVSIZM, 768}, {Reg::LMODE, 0}, {Reg::PCHAN, 2}, {Reg::LPLOGO1, 3},
                 {Reg::LPLOGO2, 0}, {Reg::LHPOS1M, 0}, {Reg::LVPOS1M, 0}, {Reg::LHSIZ1M, 85},
                 {Reg::LVSIZ1M, 85}, {Reg::PCHAN, 1}, {Reg::ICHM, 2}})
            receive(reg, value);
        app.take();
    }
    QWidget *window() { return app.startupWindow("TForm_doubleLogo_Main"); }
    TForm_doubleLogo_Main &room() { return app.room<TForm_doubleLogo_Main>(); }
    TCadrageDoubleLogo *control() { return room().control(); }
    void receive(Reg reg, std::uint32_t value) { app.receive(report(reg, value)); }
    QString sent() { return joined(app.take()); }
    /// Record mode with the capture area reported at (100, 100), 100 x 100.
    void captureMode()
    {
        receive(Reg::LMODE, 1);
        for (Reg r : {Reg::LHPCAP, Reg::LVPCAP, Reg::LHSCAP, Reg::LVSCAP})
            receive(r, 100);
        app.take();
    }
    /// The device answers `first` (writes already taken) and then every write
    /// with its report until nothing more is written; returns the later writes.
    QStringList answerAll(const QString &first)
    {
        QStringList all;
        std::vector<std::string> writes;
        for (const QString &w : first.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            writes.push_back(w.toStdString());
        for (int round = 0; round < 50 && !writes.empty(); ++round) {
            for (const std::string &w : writes) {
                std::size_t digits = 0;
                while (digits < w.size() && std::isdigit(static_cast<unsigned char>(w[digits])))
                    ++digits;
                app.receive(w.substr(digits) + w.substr(0, digits) + "\r\n");
            }
            writes = app.take();
            for (const std::string &w : writes)
                all << QString::fromStdString(w);
        }
        return all;
    }
};

}  // namespace

class TestDoubleLogoFraming : public QObject {
    Q_OBJECT
private slots:
    void hoverSendsChannelStepOnceAndNamesTheLogo();
    void frameOnMainHasNoChannelStep();
    void logoDragWritesOnlyForAnInputInTheUseMode_data();
    void logoDragWritesOnlyForAnInputInTheUseMode();
    void logoDragFirstPairAtOnceThenOnePerReport();
    void captureMoveSendsPairsAndReleaseTheNewest();
    void largerDrawingScalesThePointer();
    void captureResizeNextValueOnTheReport();
    void linkLostInTheMiddleOfADrag();
    void feedingFollowsTheMode();
    void drawingOfEachMode();
};

void TestDoubleLogoFraming::hoverSendsChannelStepOnceAndNamesTheLogo()
{
    LogoFixture f;
    FramingDrag mouse(f.control());
    mouse.hover({20, 20});
    QCOMPARE(f.sent(), QStringLiteral("2PC"));
    // The text of input 2's logo 1 selector: memories not reported yet.
    QCOMPARE(f.app.shell().alert.shown(), QStringLiteral("Logo n°3"));
    QCOMPARE(f.control()->toolTip(), QStringLiteral("Logo n°3"));
    mouse.hover({200, 200});
    QCOMPARE(f.sent(), QString());  // the request is pending
    QCOMPARE(f.app.shell().alert.shown(), QStringLiteral("..."));
    QVERIFY(f.control()->toolTip().isEmpty());
    f.receive(Reg::PCHAN, 2);
    mouse.hover({20, 20});
    QCOMPARE(f.sent(), QString());  // the device addresses input 2 now
    // Logo 3's memory is reported empty: the hover says what the selector says.
    f.receive(Reg::LEMPTYL, 4);
    mouse.hover({20, 20});
    QCOMPARE(f.app.shell().alert.shown(), QStringLiteral("Empty"));
    QCOMPARE(f.control()->toolTip(), QStringLiteral("Empty"));
    f.receive(Reg::LEMPTYL, 0);
    f.app.shell().settings.names.logos[2] = QStringLiteral("Sponsor");
    f.app.window->namesChanged();
    mouse.hover({20, 20});
    QCOMPARE(f.control()->toolTip(), QStringLiteral("Sponsor"));
    // A hover never hides the storing alert.
    f.app.shell().alert.setStoring(true);
    mouse.hover({200, 200});
    QCOMPARE(f.app.shell().alert.shown(), QString::fromLatin1(app::AlertText::kStoring));
}

void TestDoubleLogoFraming::frameOnMainHasNoChannelStep()
{
    LogoFixture f;
    f.receive(Reg::ICHM, 10);  // "Frame 2"
    f.app.take();
    FramingDrag(f.control()).hover({20, 20});
    QCOMPARE(f.sent(), QString());
}

void TestDoubleLogoFraming::logoDragWritesOnlyForAnInputInTheUseMode_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("source");
    QTest::addColumn<bool>("writes");
    QTest::newRow("main, input 2 in use") << false << 0 << 2 << true;
    QTest::newRow("preview, input 2 in use") << true << 0 << 2 << true;
    // PCHAN cannot address a frame: the position would land on another input.
    QTest::newRow("main, frame 2 in use") << false << 0 << 10 << false;
    QTest::newRow("preview, frame 2 in use") << true << 0 << 10 << false;
    // The device records or erases: the logos are not what it works on.
    QTest::newRow("preview, record frame") << true << 3 << 2 << false;
    QTest::newRow("preview, erase logo") << true << 4 << 2 << false;
    QTest::newRow("preview, erase frame") << true << 5 << 2 << false;
}

void TestDoubleLogoFraming::logoDragWritesOnlyForAnInputInTheUseMode()
{
    QFETCH(bool, preview);
    QFETCH(int, mode);
    QFETCH(int, source);
    QFETCH(bool, writes);
    LogoFixture f;
    // Input 2 on preview too, its logo 1 as on main; the device addresses input 2.
    f.receive(Reg::PCHAN, 2);
    for (Reg r : {Reg::LHSIZ1P, Reg::LVSIZ1P})
        f.receive(r, 85);
    f.receive(Reg::ICHP, 2);
    f.receive(preview ? Reg::ICHP : Reg::ICHM, std::uint32_t(source));
    f.receive(Reg::LMODE, std::uint32_t(mode));
    f.app.take();
    TCadrageDoubleLogo *control =
        preview ? f.app.room<TForm_doubleLogo_Preview>().control() : f.control();
    FramingDrag mouse(control);
    mouse.press({20, 20});
    mouse.moveInSteps({120, 20}, 5);
    mouse.release();
    const QString sent = f.sent();
    QVERIFY2(sent.isEmpty() != writes, qPrintable(sent));
    if (writes)
        return;
    // Nothing of the drag waits to be written to the input that comes next.
    f.receive(Reg::LMODE, 0);
    f.receive(preview ? Reg::ICHP : Reg::ICHM, 2);
    for (Reg r : {Reg::LHPOS1M, Reg::LVPOS1M, Reg::LHPOS1P, Reg::LVPOS1P})
        f.receive(r, 0);
    QCOMPARE(f.sent(), QString());
}

void TestDoubleLogoFraming::logoDragFirstPairAtOnceThenOnePerReport()
{
    LogoFixture f;
    FramingDrag mouse(f.control());
    mouse.hover({20, 20});
    f.receive(Reg::PCHAN, 2);
    f.app.take();
    mouse.press({20, 20});
    // Five moves of 20 px right: corners 20 .. 100 px of 227, positions 22 45 67 90 112.
    mouse.moveInSteps({120, 20}, 5);
    const QString first = f.sent();
    QCOMPARE(first, QStringLiteral("22LH 0LV"));
    mouse.release();
    QCOMPARE(f.sent(), QString());  // a logo drag sends nothing on release
    const QStringList answered = f.answerAll(first);
    // Entries 3 and 4, one per report, the newest last; entry 0 is not written again.
    QCOMPARE(writeValues(answered, QStringLiteral("LH")), (QList<int>{90, 112}));
    QCOMPARE(f.control()->value(FramingValue::LHPOS1), 112);
    QCOMPARE(f.app.driver().ReadChannelVar(Reg::LHPOS1M, 2), 112u);
}

void TestDoubleLogoFraming::captureMoveSendsPairsAndReleaseTheNewest()
{
    LogoFixture f;
    f.captureMode();
    FramingDrag mouse(f.control());
    mouse.press({150, 120});  // grab offset (17, 20)
    mouse.moveInSteps({200, 120}, 5);
    const QString first = f.sent();
    QCOMPARE(first, QStringLiteral("107LU 100Lu"));
    // Released before any answer: the newest position goes out at once, and
    // the answers write nothing more.
    mouse.release();
    QCOMPARE(f.sent(), QStringLiteral("137LU 100Lu"));
    QCOMPARE(f.answerAll(first + QStringLiteral(" 137LU 100Lu")), QStringList());
    QCOMPARE(f.app.driver().LHPCAP(), 137u);
    // Answered before the release: the reports write the rest, the release nothing.
    mouse.press({190, 120});  // the area is at x = 183 now: grab offset (7, 20)
    mouse.moveInSteps({240, 120}, 5);
    const QString second = f.sent();
    QCOMPARE(second, QStringLiteral("145LU 100Lu"));
    QCOMPARE(writeValues(f.answerAll(second), QStringLiteral("LU")), (QList<int>{167, 175}));
    mouse.release();
    QCOMPARE(f.sent(), QString());
}

void TestDoubleLogoFraming::largerDrawingScalesThePointer()
{
    // Given twice its area's room, the drawing is twice as large and the same
    // drag, in twice the pixels, writes what it writes at the area's own size.
    LogoFixture f;
    f.captureMode();
    TCadrageDoubleLogo *control = f.control();
    // The room is given here, not by the page's layout.
    control->parentWidget()->layout()->removeWidget(control);
    const QSize area = control->minimumSize();
    control->resize(2 * area);
    QCOMPARE(control->scale(), 2.0);
    // The outline runs along the far edges of the larger drawing, inside it.
    const QImage shot = FramingDrag::grab(control);
    const int right = 2 * area.width() - 1;
    QVERIFY(FramingDrag::count(shot, QRect(right, 0, 1, shot.height()), Qt::black) > area.height());
    QCOMPARE(FramingDrag::count(shot, QRect(area.width() - 1, 4, 2, 8), Qt::black), 0);

    FramingDrag mouse(control);
    mouse.press({300, 240});
    mouse.moveInSteps({400, 240}, 5);
    QCOMPARE(f.sent(), QStringLiteral("107LU 100Lu"));
    mouse.release();
    QCOMPARE(f.sent(), QStringLiteral("137LU 100Lu"));
}

void TestDoubleLogoFraming::captureResizeNextValueOnTheReport()
{
    LogoFixture f;
    f.captureMode();
    FramingDrag mouse(f.control());
    mouse.press({253, 120});  // the width zone
    mouse.moveTo({253, 120});
    QCOMPARE(f.sent(), QStringLiteral("90LK"));
    mouse.moveTo({258, 120});
    mouse.moveTo({263, 120});
    QCOMPARE(f.sent(), QString());  // waits for the report
    f.receive(Reg::LHSCAP, 90);
    QCOMPARE(f.sent(), QStringLiteral("98LK"));  // the newest size, 90 not again
    f.receive(Reg::LHSCAP, 98);
    QCOMPARE(f.sent(), QString());
    mouse.release();
    QCOMPARE(f.sent(), QString());  // nothing left to write
}

void TestDoubleLogoFraming::linkLostInTheMiddleOfADrag()
{
    LogoFixture f;
    f.captureMode();
    FramingDrag mouse(f.control());
    mouse.press({150, 120});
    mouse.moveInSteps({200, 120}, 5);
    QCOMPARE(f.sent(), QStringLiteral("107LU 100Lu"));
    // The device stops answering: the supervision declares it lost.
    f.app.driver().setLinkState(LS_WAIT);
    f.app.driver().TimerTick();
    f.app.driver().TimerTick();
    QVERIFY(!f.app.driver().Connected());
    mouse.release();
    f.app.driver().setConMode(tConnectionMode::MODE_VAR);  // back again
    f.app.take();
    mouse.press({150, 120});
    mouse.moveTo({170, 120});
    QCOMPARE(f.sent(), QStringLiteral("115LU 100Lu"));
}

void TestDoubleLogoFraming::feedingFollowsTheMode()
{
    LogoFixture f;
    // Mode 0: capture reports do not reach the control.
    f.receive(Reg::LHPCAP, 50);
    QCOMPARE(f.control()->value(FramingValue::LHPCAP), 0);
    QCOMPARE(f.control()->value(FramingValue::LHSIZ1), 85);
    QVERIFY(f.control()->model().logoPresent(1));
    QVERIFY(!f.control()->model().logoPresent(2));
    // Mode 1: they do, and the framing refresh feeds the value already reported.
    f.receive(Reg::LMODE, 1);
    QCOMPARE(f.control()->value(FramingValue::LHPCAP), 50);
    // The preview control gets the mode and the main output's size, no capture.
    auto &preview = f.app.room<TForm_doubleLogo_Preview>();
    QCOMPARE(preview.control()->model().lmode(), 1);
    QCOMPARE(preview.control()->model().area(), (AreaSize{340, 255}));
    QCOMPARE(preview.control()->value(FramingValue::LHPCAP), 0);
    // The control takes the drawing area's size.
    f.receive(Reg::OHSIZM, 1920);
    f.receive(Reg::OVSIZM, 1080);
    QCOMPARE(f.control()->model().area(), (AreaSize{453, 255}));
    QCOMPARE(f.control()->width(), 454);
    // The control sits in the place the logo page keeps for it.
    QCOMPARE(f.control()->parentWidget()->objectName(), QStringLiteral("areaDoubleLogoMain"));
    QCOMPARE(preview.control()->parentWidget()->objectName(), QStringLiteral("areaDoubleLogoPreview"));
    QCOMPARE(f.sent(), QString());
}

void TestDoubleLogoFraming::drawingOfEachMode()
{
    LogoFixture f;
    const QColor black(0, 0, 0);
    const QColor green(0, 128, 0);
    const QColor blue(0, 0, 255);
    // Mode 0, black scheme: logo 1's outline in black.
    const QRect logo1(0, 0, 114, 86);
    QImage shot = FramingDrag::grab(f.control());
    QVERIFY(FramingDrag::count(shot, QRect(1, 84, 110, 3), black) > 100);
    QCOMPARE(FramingDrag::count(shot, logo1, green), 0);
    // A colour scheme: logo 1 green.
    f.control()->setColor(Qt::yellow);
    f.control()->update();
    shot = FramingDrag::grab(f.control());
    QVERIFY(FramingDrag::count(shot, logo1, green) > 100);
    // Picture larger than the output: the text instead of the rectangle.
    f.receive(Reg::LPIXELSIZ1M, 2000);
    f.control()->update();
    shot = FramingDrag::grab(f.control());
    QCOMPARE(FramingDrag::count(shot, logo1, green), 0);
    QVERIFY(FramingDrag::count(shot, QRect(100, 100, 120, 20), black) > 20);
    // Mode 1: the hatched capture frame lets the white show through; the handles are blue.
    f.captureMode();
    shot = FramingDrag::grab(f.control());
    const QRect band(140, 101, 100, 3);  // the frame's top band, past the corner handle
    const int hatch = FramingDrag::count(shot, band, black);
    QVERIFY(hatch > 10 && hatch < band.width() * band.height());
    QVERIFY(FramingDrag::count(shot, QRect(263, 97, 8, 8), blue) > 10);
    QVERIFY(FramingDrag::count(shot, QRect(130, 97, 7, 7), black) > 10);  // the black circle
    QCOMPARE(FramingDrag::count(shot, logo1, green), 0);
}

QTEST_MAIN(TestDoubleLogoFraming)
#include "tst_double_logo_framing.moc"
