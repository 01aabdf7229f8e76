// The tally colours of the source buttons (red: on main, green: on preview,
// blue: requested) are read at a glance: the text drawn on a source button,
// raised or pressed, stands out from the face the style paints behind it at a
// contrast of at least 4.5:1, on a light and on a dark palette. The face is
// read from the button's own picture, the colour from the input selection's.
#include "app/inputs/input_selection.h"
#include "app/inputs/source_button.h"
#include "widgets/room/button_look.h"
#include "widgets/room/readable_colour.h"

#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QtTest>

using namespace varnel::app;

Q_DECLARE_METATYPE(SourceLook::Colour)

namespace {

QPalette darkPalette()
{
    QPalette p;
    for (auto role : {QPalette::Window, QPalette::Button, QPalette::Base})
        p.setColor(role, QColor(50, 52, 56));
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(role, QColor(235, 235, 235));
    return p;
}

/// How many pixels of `image` are within a small distance of `colour`.
int pixelsNear(const QImage &image, const QColor &colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <= 24)
                ++n;
        }
    return n;
}

}  // namespace

class TestTallyContrast : public QObject {
    Q_OBJECT
private slots:
    void tallyTextReadsOnItsButton_data()
    {
        QTest::addColumn<bool>("sourceButton");  // an input's button, else a frame's or Black
        QTest::addColumn<SourceLook::Colour>("tally");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("dark");
        for (bool dark : {false, true})
            for (bool sourceButton : {true, false})
                for (auto tally : {SourceLook::Red, SourceLook::Green, SourceLook::Blue})
                    for (bool pressed : {false, true})
                        QTest::addRow("%s %s %s %s", dark ? "dark" : "light", sourceButton ? "input" : "frame",
                                      tally == SourceLook::Red     ? "red"
                                      : tally == SourceLook::Green ? "green"
                                                                   : "blue",
                                      pressed ? "pressed" : "raised")
                            << sourceButton << tally << pressed << dark;
    }
    void tallyTextReadsOnItsButton()
    {
        QFETCH(bool, sourceButton);
        QFETCH(SourceLook::Colour, tally);
        QFETCH(bool, pressed);
        QFETCH(bool, dark);
        const QPalette before = QApplication::palette();
        if (dark)
            QApplication::setPalette(darkPalette());
        std::unique_ptr<QPushButton> button;
        if (sourceButton) {
            auto *b = new TSourceButton(QStringLiteral("Input 8"));
            b->setGlyph(TInputSelection::idleGlyph());
            button.reset(b);
        } else {
            button = std::make_unique<QPushButton>(QStringLiteral("Frame 4"));
        }
        button->setCheckable(true);
        button->resize(button->sizeHint().expandedTo(QSize(80, 30)));
        const QColor wanted = TInputSelection::colour(tally, button->palette().color(QPalette::WindowText));
        setButtonLook(button.get(), {true, false, wanted});
        button->setChecked(pressed);
        const QImage picture = button->grab().toImage();

        // The face behind the caption: the caption's row, at its left end.
        const int textRow = sourceButton ? button->height() - 4 - button->fontMetrics().height() / 2
                                         : button->height() / 2;
        const QColor face = picture.pixelColor(6, textRow);
        const QColor drawn = readableTextColour(button.get(), pressed);
        const double ratio = contrastRatio(drawn, face);
        QVERIFY2(ratio >= kTextContrast, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                         .arg(drawn.name(), face.name())
                                                         .arg(ratio, 0, 'f', 2)));
        // It is that colour the caption is drawn in, and it keeps its hue.
        QVERIFY(pixelsNear(picture, drawn) > 0);
        if (drawn != wanted && drawn.hsvHue() >= 0)
            QVERIFY(std::abs(drawn.hsvHue() - wanted.hsvHue()) <= 12 ||
                    std::abs(drawn.hsvHue() - wanted.hsvHue()) >= 348);
        QApplication::setPalette(before);
    }

    void contrastFollowsTheLuminanceFormula_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(120, 40, 200) << QColor(120, 40, 200) << 1.0;
        QTest::newRow("mid grey on white") << QColor(118, 118, 118) << QColor(Qt::white) << 4.54;
        QTest::newRow("pure red on white") << QColor(Qt::red) << QColor(Qt::white) << 4.0;
    }
    void contrastFollowsTheLuminanceFormula()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY(std::abs(contrastRatio(a, b) - ratio) < 0.01);
        QVERIFY(std::abs(contrastRatio(b, a) - ratio) < 0.01);
    }
};

QTEST_MAIN(TestTallyContrast)
#include "tst_tally_contrast.moc"
