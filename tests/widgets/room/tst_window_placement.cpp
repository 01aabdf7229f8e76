// Where a window that opens by itself goes: beside its owner on the side that
// has room, always inside the screen, and over the given spare part of the
// owner only when no side has room.
#include "widgets/room/window_placement.h"

#include <QtTest>

using namespace varnel::app;

class TestWindowPlacement : public QObject {
    Q_OBJECT
private slots:
    void besideTheOwner_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QRect>("fallback");
        QTest::addColumn<QPoint>("expected");
        const QRect none;
        // A 1280x690 free area and a 300x200 window.
        QTest::newRow("room on the right") << QRect(0, 0, 800, 600) << none << QPoint(804, 0);
        QTest::newRow("only room on the left") << QRect(400, 50, 800, 600) << none << QPoint(96, 50);
        QTest::newRow("only room below") << QRect(0, 0, 1200, 400) << none << QPoint(0, 404);
        QTest::newRow("owner low: kept inside the screen") << QRect(0, 600, 900, 90) << none << QPoint(904, 490);
        QTest::newRow("no room: bottom-right corner") << QRect(0, 0, 1270, 680) << none << QPoint(980, 490);
        QTest::newRow("no room: the spare part") << QRect(0, 0, 1270, 680) << QRect(10, 260, 500, 300)
                                                 << QPoint(10, 260);
        QTest::newRow("spare part near the edge: clamped") << QRect(0, 0, 1270, 680) << QRect(1200, 600, 50, 50)
                                                           << QPoint(980, 490);
    }
    void besideTheOwner()
    {
        QFETCH(QRect, owner);
        QFETCH(QRect, fallback);
        QFETCH(QPoint, expected);
        const QRect screen(0, 0, 1280, 690);
        const QSize frame(300, 200);
        const QPoint at = besideOwner(owner, frame, screen, fallback);
        QCOMPARE(at, expected);
        QVERIFY(screen.contains(QRect(at, frame)));
        if (!fallback.isValid() && owner.width() + frame.width() < screen.width())
            QVERIFY(!QRect(at, frame).intersects(owner));
    }
};

QTEST_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
