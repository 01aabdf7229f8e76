// The button panel: "Settings", "Status" and "Customize" each show their window.
#include "support/test_app.h"

#include <QPushButton>
#include <QtTest>

using namespace varnel;
using namespace varnel::test;

class TestButtonPanel : public QObject {
    Q_OBJECT
private slots:
    void eachButtonShowsItsWindow_data();
    void eachButtonShowsItsWindow();
};

void TestButtonPanel::eachButtonShowsItsWindow_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::newRow("Settings") << QStringLiteral("buttonSettings") << QStringLiteral("TForm_Settings");
    QTest::newRow("Status") << QStringLiteral("buttonStatus") << QStringLiteral("TForm_Status");
    QTest::newRow("Customize") << QStringLiteral("buttonCustomize") << QStringLiteral("TForm_Customize");
}

void TestButtonPanel::eachButtonShowsItsWindow()
{
    QFETCH(QString, button);
    QFETCH(QString, window);
    TestApp app;
    QWidget *w = app.window->window(window);
    QVERIFY(w && w->isHidden());
    QTest::mouseClick(app.child<QPushButton>(button), Qt::LeftButton);
    QVERIFY(!w->isHidden());
    for (const char *other : {"TForm_Settings", "TForm_Status", "TForm_Customize"})
        if (QString::fromLatin1(other) != window)
            QVERIFY(app.startupWindow(other)->isHidden());
}

QTEST_MAIN(TestButtonPanel)
#include "tst_button_panel.moc"
