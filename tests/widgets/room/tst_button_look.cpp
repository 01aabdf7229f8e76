// A button's look: what it shows, and that blinking costs no new cached pictures.
#include "widgets/room/button_look.h"

#include <QPixmapCache>
#include <QPushButton>
#include <QtTest>

using namespace varnel::app;

namespace {

/// How many pixels of the button's picture are close to `colour`.
int pixelsOf(QWidget &w, const QColor &colour)
{
    // grab renders the widget off screen without showing it. A pixel counts when its summed red,
    // green and blue distance from colour is under 60, so anti-aliased text still counts. For
    // example, (230,20,10) against red (255,0,0) is 25+20+10=55.
    const QImage image = w.grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) < 60)
                ++n;
        }
    return n;
}

}  // namespace

class TestButtonLook : public QObject {
    Q_OBJECT
private slots:
    // An invalid QColor, as in the plain row, means the look has no colour of its own.
    void looksAreShownAndReadBack_data()
    {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("plain") << false << false << QColor();
        QTest::newRow("bold red") << true << false << QColor(Qt::red);
        QTest::newRow("italic blue") << false << true << QColor(Qt::blue);
        QTest::newRow("dark green") << false << false << QColor(Qt::darkGreen);
    }
    void looksAreShownAndReadBack()
    {
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QColor, colour);
        QPushButton button(QStringLiteral("WWWWWW"));
        button.resize(120, 40);
        // A bold, italic, magenta look is set first, so the checks below prove that the second
        // look replaces all of it, down to the last magenta pixel.
        setButtonLook(&button, {true, true, QColor(Qt::magenta)});  // from another look
        const ButtonLook look{bold, italic, colour};
        setButtonLook(&button, look);
        QCOMPARE(buttonLook(&button), look);
        QCOMPARE(button.font().bold(), bold);
        QCOMPARE(button.font().italic(), italic);
        // With no colour in the look, the text is expected in the palette's WindowText colour.
        const QColor shown = colour.isValid() ? colour : button.palette().color(QPalette::WindowText);
        QCOMPARE(buttonTextColour(&button), shown);
        if (colour.isValid())
            QVERIFY2(pixelsOf(button, colour) > 0, "the text is drawn in the look's colour");
        QCOMPARE(pixelsOf(button, QColor(Qt::magenta)), 0);
    }

    // The style keeps a button's pictures under its palette's cache key: a look
    // that changed the palette at every tick would fill the pixmap cache.
    void blinkingKeepsThePaletteAndItsCachedPictures()
    {
        QPushButton button(QStringLiteral("3"));
        button.resize(60, 40);
        // The third look is shown when the phase is true (red) and the fourth when it is false
        // (green). The first call and grab set up the palette whose cache key is then kept.
        blinkButton(&button, true, true, {true, false, QColor(Qt::red)}, {false, true, QColor(Qt::green)});
        button.grab();
        const qint64 key = button.palette().cacheKey();
        // 200 alternating ticks, each with a grab, must leave the palette's cache key unchanged,
        // so the style's cached pictures are reused and not added.
        for (int tick = 0; tick < 200; ++tick) {
            const bool phase = tick % 2 == 0;
            blinkButton(&button, true, phase, {true, false, QColor(Qt::red)}, {false, true, QColor(Qt::green)});
            QCOMPARE(buttonTextColour(&button), phase ? QColor(Qt::red) : QColor(Qt::green));
            button.grab();
        }
        QCOMPARE(button.palette().cacheKey(), key);
        // When blinking stops, the button returns to the plain look, still under the same palette
        // cache key.
        blinkButton(&button, false, true, {true, false, QColor(Qt::red)}, {});
        QCOMPARE(buttonLook(&button), ButtonLook::plain());
        QCOMPARE(button.palette().cacheKey(), key);
    }
};

QTEST_MAIN(TestButtonLook)
#include "tst_button_look.moc"
