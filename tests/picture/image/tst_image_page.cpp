// The "Image" page: the not-available panel of each output (a seamless
// reference input, then an audio-only input, which wins); which adjustments a
// source's signal type has, on the page of the output that asked for it; and no
// "Preview" tab on single-output models.
#include "picture/image/image_page.h"
#include "support/test_app.h"

#include <QLabel>
#include <QTabWidget>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::picture;
using namespace varnel::test;

class TestImagePage : public QObject {
    Q_OBJECT
private slots:
    void notAvailablePanels();
    void capabilityTable_data();
    void capabilityTable();
    void previewTabFollowsTheModel_data();
    void previewTabFollowsTheModel();
};

void TestImagePage::notAvailablePanels()
{
    TestApp app(41);
    auto &page = app.room<TImagePage>();
    QLabel *mainPanel = page.notAvailablePanel(false);
    QLabel *previewPanel = page.notAvailablePanel(true);
    app.receive("CC1\r\ncc8\r\nXA9\r\n");
    QCOMPARE(mainPanel->text(), QStringLiteral("Not available for the referenced input (SEAMLESS mode)"));
    QVERIFY(!mainPanel->isHidden());
    QVERIFY(previewPanel->isHidden());
    app.receive("XA10\r\n");
    QVERIFY(mainPanel->isHidden());
    QVERIFY(!previewPanel->isHidden());
    app.receive("PC1\r\nPR10\r\n");
    QCOMPARE(mainPanel->text(), QStringLiteral("     Not available for the audio input (SIGNAL TYPE)"));
    app.receive("PC1\r\nPR0\r\nXA0\r\n");
    QVERIFY(mainPanel->isHidden() && previewPanel->isHidden());
    QVERIFY(app.take().empty());
}

void TestImagePage::capabilityTable_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<quint32>("format");
    QTest::addColumn<QString>("shown");  // one character per adjustment, table order
    QTest::newRow("composite") << 0 << 0u << "11000011100011";
    QTest::newRow("composite NTSC") << 0 << 2u << "11010011100011";
    QTest::newRow("Y/C NTSC 37") << 1 << 37u << "11010011100011";
    QTest::newRow("RGB analogue") << 5 << 0u << "11000011100001";
    QTest::newRow("computer S.O.G.") << 6 << 0u << "01101100011101";
    QTest::newRow("DVI") << 8 << 0u << "01100000011101";
    QTest::newRow("HDTV YUV") << 9 << 0u << "01000111100001";
    QTest::newRow("audio only") << 10 << 2u << "00010000000000";
    QTest::newRow("unknown type") << 11 << 0u << "00000000000000";
}

void TestImagePage::capabilityTable()
{
    QFETCH(int, type);
    QFETCH(quint32, format);
    QFETCH(QString, shown);
    QString got;
    for (int a = 0; a < kAdjustmentCount; ++a)
        got += adjustmentShown(type, format, Adjustment(a)) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(got, shown);
    // Through the page: each output follows the signal type of the channel it asks for.
    if (type <= 10) {
        TestApp app(41);
        auto &page = app.room<TImagePage>();
        app.receive("PC4\r\nPR" + std::to_string(type) + "\r\nCN4\r\nIF" + std::to_string(format) + "\r\n");
        app.receive("PC6\r\nPR" + std::to_string(type) + "\r\ncn6\r\nif" + std::to_string(format) + "\r\n");
        for (int a = 0; a < kAdjustmentCount; ++a) {
            QCOMPARE(page.adjustmentVisible(false, Adjustment(a)), shown.at(a) == QLatin1Char('1'));
            QCOMPARE(page.adjustmentVisible(true, Adjustment(a)), shown.at(a) == QLatin1Char('1'));
        }
    }
}

void TestImagePage::previewTabFollowsTheModel_data()
{
    QTest::addColumn<QList<int>>("devs");
    QTest::addColumn<bool>("preview");
    QTest::newRow("VRK610") << QList<int>{41} << true;
    QTest::newRow("VKA602 single output") << QList<int>{44} << false;
    QTest::newRow("TBA301 single output") << QList<int>{50} << false;
    QTest::newRow("back to two outputs") << QList<int>{50, 0, 89} << true;
}

void TestImagePage::previewTabFollowsTheModel()
{
    QFETCH(QList<int>, devs);
    TestApp app;
    for (int dev : devs)
        app.receive(report(Reg::DEV, std::uint32_t(dev)));
    QTabWidget *outputs = app.room<TImagePage>().outputs();
    QCOMPARE(outputs->tabText(1), QStringLiteral("Preview"));
    QTEST(outputs->isTabVisible(1), "preview");
    QVERIFY(outputs->isTabVisible(0));
}

QTEST_MAIN(TestImagePage)
#include "tst_image_page.moc"
