// The layout checker that the window tests rely on: each kind of fault it is
// meant to find is built once in a small window and must be reported, and the
// same window laid out well must give no fault (a checker that reports nothing,
// or everything, would let the window tests pass or fail for nothing).
#include "support/layout_fit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using varnel::test::layoutFaults;

namespace {

using Build = std::function<void(QWidget &window)>;

// Creates a label owned by parent at a fixed geometry, outside any layout, and names every such
// label "Label" so its fault line reads QLabel#Label. The pointer is returned so a row can rename
// or hide it.
QLabel *label(QWidget &parent, const QString &text, QRect at)
{
    auto *l = new QLabel(text, &parent);
    l->setObjectName(QStringLiteral("Label"));
    l->setGeometry(at);
    return l;
}

}  // namespace

// Registers the builder type so a std::function can be stored in a QTest data column and fetched
// back in the test.
Q_DECLARE_METATYPE(Build)

class TstLayoutFitChecker : public QObject {
    Q_OBJECT
private slots:
    void reportsFault_data()
    {
        // Each row pairs a builder that plants one fault in the window with text that at least one
        // reported line must contain.
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("expected");  // part of the one line expected

        QTest::newRow("label too narrow") << Build([](QWidget &w) {
            // A 30-pixel width is far narrower than the caption, so the width is what the line
            // complains about.
            label(w, QStringLiteral("A rather long caption"), {4, 4, 30, 30});
        }) << QStringLiteral("QLabel#Label: \"A rather long caption\" needs");
        QTest::newRow("label too low") << Build([](QWidget &w) {
            // A 5-pixel height cannot hold one line of text, even though the 100-pixel width is
            // ample.
            label(w, QStringLiteral("Hi"), {4, 4, 100, 5});
        }) << QStringLiteral("\"Hi\" needs");
        QTest::newRow("label elided, no tool tip") << Build([](QWidget &w) {
            // The text already ends in an ellipsis and has no tool tip, so the full wording cannot
            // be read. The well-laid-out window keeps the same text but adds a tool tip.
            label(w, QStringLiteral("Wid\u2026"), {4, 4, 150, 30});
        }) << QStringLiteral("is cut short");
        QTest::newRow("button squashed") << Build([](QWidget &w) {
            auto *b = new QPushButton(QStringLiteral("Transfer to Device"), &w);
            b->setGeometry(4, 4, 200, 12);
        }) << QStringLiteral("QPushButton: \"Transfer to Device\" needs");
        QTest::newRow("button text on its edges") << Build([](QWidget &w) {
            auto *b = new QPushButton(QStringLiteral("Transfer to Device"), &w);
            // The width is the text's advance plus one pixel, so the glyphs fit but the button's
            // own margins do not.
            b->setGeometry(4, 4, b->fontMetrics().horizontalAdvance(b->text()) + 1, 30);
        }) << QStringLiteral("\"Transfer to Device\" needs");
        QTest::newRow("check box caption cut") << Build([](QWidget &w) {
            auto *c = new QCheckBox(QStringLiteral("Smooth edges"), &w);
            c->setGeometry(4, 4, 40, 30);
        }) << QStringLiteral("QCheckBox: \"Smooth edges\" needs");
        QTest::newRow("group title cut") << Build([](QWidget &w) {
            auto *g = new QGroupBox(QStringLiteral("A long group title"), &w);
            // The group's title is wider than the 30 pixels the box is given.
            g->setGeometry(4, 4, 30, 60);
        }) << QStringLiteral("QGroupBox: group \"A long group title\" needs");
        QTest::newRow("group too low for its layout") << Build([](QWidget &w) {
            auto *g = new QGroupBox(QStringLiteral("Logo 2"), &w);
            auto *column = new QVBoxLayout(g);
            for (int i = 0; i < 4; ++i)
                column->addWidget(new QPushButton(QStringLiteral("Erase logo n°%1").arg(i)));
            // Four stacked buttons need more height than 60 pixels leave inside the box.
            g->setGeometry(4, 4, 200, 60);
        }) << QStringLiteral("QGroupBox: group \"Logo 2\" needs");
        QTest::newRow("floating panel sticking out") << Build([](QWidget &w) {
            new QVBoxLayout(&w);
            w.layout()->addWidget(new QLabel(QStringLiteral("laid out")));
            // The panel spans x from 300 to 500 in the 400-wide window, so it runs past the right
            // edge. Its being off-layout alone is not enough, as the panel row in the second table
            // shows.
            label(w, QStringLiteral("Please wait"), {300, 250, 200, 40});
        }) << QStringLiteral("outside its parent");
        QTest::newRow("child outside its parent") << Build([](QWidget &w) {
            // 380 plus 40 ends at 420, past the window's 400-pixel width.
            label(w, QStringLiteral("x"), {380, 4, 40, 30});
        }) << QStringLiteral("outside its parent");
        QTest::newRow("siblings overlap") << Build([](QWidget &w) {
            label(w, QStringLiteral("a"), {4, 4, 40, 30});
            // The rectangles share x 30 to 43 and y 20 to 33. Renaming the second label lets the
            // expected text tell which sibling is named.
            label(w, QStringLiteral("b"), {30, 20, 40, 30})->setObjectName(QStringLiteral("Other"));
        }) << QStringLiteral("overlaps its sibling QLabel#Other");
        QTest::newRow("layout squeezed") << Build([](QWidget &w) {
            auto *inner = new QWidget(&w);
            inner->setObjectName(QStringLiteral("Inner"));
            auto *layout = new QVBoxLayout(inner);
            for (int i = 0; i < 6; ++i)
                layout->addWidget(new QPushButton(QStringLiteral("Button %1").arg(i)));
            // Six buttons cannot fit in 40 pixels, so the fault is laid on the inner widget's
            // layout rather than on any button.
            inner->setGeometry(4, 4, 200, 40);
        }) << QStringLiteral("QWidget#Inner: its layout needs");
        QTest::newRow("tab caption cut") << Build([](QWidget &w) {
            auto *tabs = new QTabWidget(&w);
            tabs->setUsesScrollButtons(false);
            // With scroll buttons off and right eliding on, a 150-pixel bar must shorten captions
            // instead of scrolling. The expected text names no tab, so any cut tab matches.
            tabs->setElideMode(Qt::ElideRight);
            for (const char *t : {"Border and shadow", "Mask position", "Picture in picture"})
                tabs->addTab(new QWidget, QString::fromLatin1(t));
            tabs->setGeometry(4, 4, 150, 100);
        }) << QStringLiteral("tab \"");
        QTest::newRow("list entry cut") << Build([](QWidget &w) {
            auto *list = new QListWidget(&w);
            list->addItem(QStringLiteral("A description cut in the middle of a word"));
            list->setGeometry(4, 4, 80, 100);
        }) << QStringLiteral("entry \"A description cut in the middle of a word\"");
        // The expected line pairs this minimum size with the 1280×650 bound the checker reports
        // against.
        QTest::newRow("window too large") << Build([](QWidget &w) { w.setMinimumSize(1300, 400); })
                                          << QStringLiteral("minimum size 1300×400 exceeds 1280×650");
    }
    void reportsFault()
    {
        QFETCH(Build, build);
        QFETCH(QString, expected);
        QWidget window;
        window.setObjectName(QStringLiteral("Window"));
        // The rows' geometries are chosen against this 400×300 size.
        window.resize(400, 300);
        build(window);
        // Showing the window activates its layouts, so laid-out children have real geometry before
        // the check.
        window.show();
        const QStringList faults = layoutFaults(&window);
        // The failure message lists every reported line, so a missed or misworded fault shows what
        // was found instead.
        QVERIFY2(!faults.filter(expected).isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Carries the same captions as the fault rows but lets layouts size them, so each caption
    // there gets room for its text.
    void acceptsAWellLaidOutWindow()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *box = new QGroupBox(QStringLiteral("A long group title"));
        auto *row = new QHBoxLayout(box);
        row->addWidget(new QLabel(QStringLiteral("A rather long caption")));
        row->addWidget(new QCheckBox(QStringLiteral("Smooth edges")));
        column->addWidget(box);
        column->addWidget(new QPushButton(QStringLiteral("Transfer to Device")));
        auto *list = new QListWidget;
        list->addItem(QStringLiteral("An entry"));
        column->addWidget(list);
        auto *elided = new QLabel(QStringLiteral("Wid\u2026"));
        elided->setToolTip(QStringLiteral("Width of the border"));
        column->addWidget(elided);
        // An overlay over the whole window is deliberate.
        auto *overlay = new QLabel(QStringLiteral("Please wait"), &window);
        window.show();
        // The size is taken after show, when the layout has set the window's final size, so the
        // overlay covers it exactly.
        overlay->setGeometry(window.rect());
        overlay->show();
        const QStringList faults = layoutFaults(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void leavesWhatIsMeantAlone_data()
    {
        QTest::addColumn<Build>("build");
        QTest::newRow("hidden label") << Build([](QWidget &w) {
            // A hidden widget with a caption far too long must still give no fault.
            label(w, QStringLiteral("A caption far too long for its room"), {4, 4, 20, 20})->hide();
        });
        QTest::newRow("Qt's own part over a sibling") << Build([](QWidget &w) {
            // The qt_ name marks it as one of Qt's own parts, which may overlap its sibling
            // without a report.
            label(w, QStringLiteral("x"), {4, 4, 40, 30})->setObjectName(QStringLiteral("qt_part"));
            label(w, QStringLiteral("y"), {10, 10, 40, 30});
        });
        QTest::newRow("panel floating over laid-out controls") << Build([](QWidget &w) {
            auto *column = new QVBoxLayout(&w);
            column->addWidget(new QLabel(QStringLiteral("laid out")));
            // The panel overlaps the laid-out label but stays inside the window, so it is not
            // reported.
            label(w, QStringLiteral("Please wait"), {2, 2, 120, 40});
        });
    }
    void leavesWhatIsMeantAlone()
    {
        QFETCH(Build, build);
        QWidget window;
        // Every row here stays within 200×100, so any line reported would come from what the row
        // means to exempt.
        window.resize(200, 100);
        build(window);
        window.show();
        const QStringList faults = layoutFaults(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TstLayoutFitChecker)
#include "tst_layout_fit_checker.moc"
