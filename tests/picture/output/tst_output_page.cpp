// The "Output" page's reference: the list shows REFREQM and writes it, the text
// names the reference in force (REFSTAM, inputs by the operator's names), the
// warning blinks with the main timer while the two differ, "Error" is never
// offered, and the model hides the references it lacks.
#include "picture/output/output_page.h"
#include "support/test_app.h"

#include <QLabel>
#include <QtTest>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::test;

class TestOutputPage : public QObject {
    Q_OBJECT
private slots:
    void referenceAndItsWarning();
    void modelHidesReferences_data();
    void modelHidesReferences();
};

void TestOutputPage::referenceAndItsWarning()
{
    TestApp app;
    auto &page = app.room<TOutputPage>();
    app.receive("XR2\r\nXA0\r\n");
    QCOMPARE(page.referenceText()->text(), QStringLiteral("Internal Rate"));
    QCOMPARE(page.referenceWarning()->text(), QStringLiteral("No signal or incompatible signal on Input 2"));
    QCOMPARE(page.referenceList()->ItemIndex(), 2);
    const bool before = page.referenceWarning()->isHidden();
    app.tick();
    QCOMPARE(page.referenceWarning()->isHidden(), !before);
    app.tick();
    QCOMPARE(page.referenceWarning()->isHidden(), before);
    // The operator's name of an input names its reference.
    app.shell().settings.names.inputs[2] = QStringLiteral("Camera");
    app.receive("XA3\r\n");
    QCOMPARE(page.referenceText()->text(), QStringLiteral("Camera"));
    app.receive("XA2\r\n");
    QVERIFY(page.referenceWarning()->isHidden());
    QVERIFY(!page.referenceList()->isItemVisible(app::kReferenceError));
    QVERIFY(app.take().empty());
    // A choice writes REFREQM and shows the device's value until it answers.
    QTest::keyClick(page.referenceList(), Qt::Key_Down);
    QCOMPARE(joined(app.take()), QStringLiteral("3XR"));
    QCOMPARE(page.referenceList()->ItemIndex(), 2);
}

void TestOutputPage::modelHidesReferences_data()
{
    QTest::addColumn<int>("dev");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<bool>("seamless1");
    QTest::newRow("VRK610") << 41 << 8 << true;
    QTest::newRow("TBA301: four inputs, no effects") << 50 << 4 << false;
    QTest::newRow("TBE310: four inputs") << 89 << 4 << true;
}

void TestOutputPage::modelHidesReferences()
{
    QFETCH(int, dev);
    QFETCH(int, inputs);
    TestApp app;
    app.receive(report(Reg::DEV, std::uint32_t(dev)));
    TSmallCombo *list = app.room<TOutputPage>().referenceList();
    for (int k = 1; k <= 8; ++k)
        QCOMPARE(list->isItemVisible(k), k <= inputs);
    QTEST(list->isItemVisible(9), "seamless1");
    QCOMPARE(list->isItemVisible(10), inputs == 8);
}

QTEST_MAIN(TestOutputPage)
#include "tst_output_page.moc"
