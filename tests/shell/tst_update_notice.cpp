// The update notice: it hides itself after 40 one-second phases the first time
// and 30 afterwards; "Ok" lets the next phase hide it.
#include "shell/update_notice.h"
#include "support/test_app.h"

#include <QFrame>
#include <QPushButton>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

class TestUpdateNotice : public QObject {
    Q_OBJECT
private slots:
    void countdownThenOk();
};

void TestUpdateNotice::countdownThenOk()
{
    TestApp app;
    auto &notice = app.room<TUpdateNotice>();
    QFrame *panel = notice.panel();
    QVERIFY(panel->isHidden());
    // Shows the notice and counts one-second phases until it hides, capped at 100 so a panel that
    // never hides fails the comparison instead of looping.
    auto phasesUntilHidden = [&] {
        notice.showNotice(QStringLiteral("A newer version is available."));
        int phases = 0;
        while (!panel->isHidden() && phases < 100) {
            app.oneSecond();
            ++phases;
        }
        return phases;
    };
    QCOMPARE(phasesUntilHidden(), 40);
    QCOMPARE(phasesUntilHidden(), 30);
    notice.showNotice(QStringLiteral("again"));
    app.oneSecond();
    // After "Ok" the panel stays up until the next phase hides it, and the countdown stays at 30.
    QTest::mouseClick(app.child<QPushButton>(QStringLiteral("buttonUpdateNoticeOk")), Qt::LeftButton);
    QVERIFY(!panel->isHidden());
    app.oneSecond();
    QVERIFY(panel->isHidden());
    QCOMPARE(notice.countdown(), 30);
}

QTEST_MAIN(TestUpdateNotice)
#include "tst_update_notice.moc"
