// The "Input Format" window: its lists show USERFAMM and USERFAMP, the allowed
// formats follow FAMLISTM / FAMLISTP bit by bit, a choice writes the register,
// the menu item shows the window, and single-output models have no preview list.
#include "app/inputs/input_fixture.h"
#include "app/inputs/user_famx_form.h"

#include <QAction>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::app::test;

class TestUserFamx : public QObject {
    Q_OBJECT
private slots:
    void inputFormatWindow();
};

void TestUserFamx::inputFormatWindow()
{
    Fixture f;
    auto &famx = f.app.room<TForm_UserFamx>();
    QCOMPARE(famx.windowTitle(), QStringLiteral("Input Format"));
    picture::TSmallCombo *main = famx.list(false);
    QCOMPARE(main->itemText(0), QStringLiteral("AutoSelect       Selection automatique"));
    QCOMPARE(main->itemText(15), QStringLiteral("1440x900"));
    f.receive("FM5\r\n");
    for (int n = 0; n < 16; ++n)
        QCOMPARE(main->isItemEnabled(n), n == 0 || n == 2);
    f.receive("UM2\r\nUP11\r\n");
    QCOMPARE(main->ItemIndex(), 2);
    QCOMPARE(famx.list(true)->ItemIndex(), 11);
    QVERIFY(f.takeWrites().empty());
    QTest::keyClick(main, Qt::Key_Up);
    QCOMPARE(joined(f.takeWrites()), QStringLiteral("0UM"));
    // The menu item opens it; a single-output model has no preview list.
    f.window().findChild<QAction *>(QStringLiteral("actionInputFormat"))->trigger();
    QVERIFY(famx.isVisible());
    f.receive("DEV44\r\n");
    QVERIFY(!famx.list(true)->isVisibleTo(&famx));
    f.receive("DEV41\r\n");
    QVERIFY(famx.list(true)->isVisibleTo(&famx));
}

QTEST_MAIN(TestUserFamx)
#include "tst_user_famx.moc"
