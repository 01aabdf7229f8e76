// The "Inputs Settings" page: each control writes PCHAN first, then its register,
// and shows the device's value until the answer comes; the shell's channel cache
// takes every report (channel 0 for all inputs) before the page shows it; the
// colours of used and unused inputs; "Computer DVI" on input 1 and DVI models only.
#include "app/inputs/input_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::app::test;

class TestInputsSettingsPage : public QObject {
    Q_OBJECT
private slots:
    void inputsSettingsWriteChannelFirstAndRefreshWithoutEcho_data();
    void inputsSettingsWriteChannelFirstAndRefreshWithoutEcho();
    void channelCacheAndAllInputs();
    void computerDviOnlyOnInputOne();
};

void TestInputsSettingsPage::inputsSettingsWriteChannelFirstAndRefreshWithoutEcho_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("before");    // reports before the action
    QTest::addColumn<QString>("expected");  // what the action sends
    QTest::addColumn<QString>("answer");    // the device's answer
    QTest::addColumn<int>("shown");         // check state or list position after the answer

    QTest::newRow("Used 4") << "CheckBox_Used4" << "PC4\r\nPE0\r\n" << "4PC 1PE" << "PC4\r\nPE1\r\n" << 1;
    QTest::newRow("VCR 2") << "CheckBox_VCR2" << "PC2\r\nPP1\r\n" << "2PC 0PP" << "PC2\r\nPP0\r\n" << 0;
    QTest::newRow("Synchronized 8") << "CheckBox_Synchronized8" << "" << "8PC 1PV" << "PC8\r\nPV1\r\n" << 1;
    QTest::newRow("Signal Type 3") << "Combo_SignalType3" << "PC3\r\nPR4\r\n" << "3PC 5PR" << "PC3\r\nPR5\r\n" << 5;
    QTest::newRow("Standard 6") << "Combo_Standard6" << "PC6\r\nPI1\r\n" << "6PC 2PI" << "PC6\r\nPI2\r\n" << 2;
    QTest::newRow("H. sync load 1: 75 Ohms") << "Combo_SyncLoad1" << "PC1\r\nPL0\r\n" << "1PC 1PL"
                                             << "PC1\r\nPL1\r\n" << 1;
    QTest::newRow("refused: device keeps Hi-Z") << "Combo_SyncLoad1" << "PC1\r\nPL0\r\n" << "1PC 1PL"
                                                << "PC1\r\nPL0\r\n" << 0;
}

void TestInputsSettingsPage::inputsSettingsWriteChannelFirstAndRefreshWithoutEcho()
{
    QFETCH(QString, control);
    QFETCH(QString, before);
    QFETCH(QString, expected);
    QFETCH(QString, answer);
    QFETCH(int, shown);
    Fixture f;
    f.receive(before.toStdString());
    f.takeWrites();
    QWidget *c = f.child(control);
    const auto state = [c]() -> int {
        if (auto *box = qobject_cast<QCheckBox *>(c))
            return box->isChecked() ? 1 : 0;
        return qobject_cast<picture::TSmallCombo *>(c)->ItemIndex();
    };
    const int beforeState = state();
    if (auto *box = qobject_cast<QCheckBox *>(c))
        f.click(box);
    else
        QTest::keyClick(c, Qt::Key_Down);
    QCOMPARE(joined(f.takeWrites()), expected);
    QCOMPARE(state(), beforeState);  // shows the device's value until it answers
    f.receive(answer.toStdString());
    QCOMPARE(state(), shown);
    QVERIFY(f.takeWrites().empty());  // a refresh never writes back
}

void TestInputsSettingsPage::channelCacheAndAllInputs()
{
    Fixture f;
    // Per channel, then all inputs at once.
    f.receive("PC2\r\nPV1\r\nPC5\r\nPR9\r\n");
    QCOMPARE(f.app.shell().channels.value(Reg::PVISC, 2), 1u);
    QCOMPARE(f.app.shell().channels.value(Reg::PVISC, 3), 0u);
    QVERIFY(f.page().synchronized(2)->isChecked());
    QVERIFY(!f.page().synchronized(3)->isChecked());
    QCOMPARE(f.page().signalType(5)->ItemIndex(), 9);
    f.receive("PC0\r\nPV0\r\nPR1\r\n");
    for (int k = 0; k <= 12; ++k) {
        QCOMPARE(f.app.shell().channels.value(Reg::PVISC, k), 0u);
        QCOMPARE(f.app.shell().channels.value(Reg::PRGBI, k), 1u);
    }
    for (int k = 1; k <= 8; ++k) {
        QVERIFY(!f.page().synchronized(k)->isChecked());
        QCOMPARE(f.page().signalType(k)->ItemIndex(), 1);
    }
    // Colours: used input white, unused silver; the standard list greys for
    // signal types without a standard.
    f.receive("PC0\r\nPE1\r\nPC7\r\nPE0\r\nPC6\r\nPR6\r\n");
    QCOMPARE(f.page().signalType(6)->editor()->palette().color(QPalette::Base), TInputsSettingsPage::usedBackground());
    QCOMPARE(f.page().signalType(7)->editor()->palette().color(QPalette::Base),
             TInputsSettingsPage::unusedBackground());
    QCOMPARE(f.page().standard(6)->editor()->palette().color(QPalette::Base),
             TInputsSettingsPage::inactiveCaptionText());
    QCOMPARE(f.page().standard(5)->editor()->palette().color(QPalette::Base), TInputsSettingsPage::usedBackground());
    QCOMPARE(f.page().syncLoadCaption(7)->palette().color(QPalette::WindowText), QColor(Qt::gray));
    QCOMPARE(f.page().syncLoadCaption(6)->palette().color(QPalette::WindowText), QColor(Qt::black));

    // The cache ignores channels outside 0..12 and uncached registers.
    TChannelCache cache;
    QVERIFY(!cache.store(Reg::PENA, 13, 1));
    QVERIFY(!cache.store(Reg::BRGTM, 1, 1));
    QVERIFY(cache.store(Reg::PENA, 12, 1));
    QCOMPARE(cache.value(Reg::PENA, 12), 1u);
    QCOMPARE(cache.value(Reg::PENA, 11), 0u);
    QVERIFY(f.takeWrites().empty());
}

void TestInputsSettingsPage::computerDviOnlyOnInputOne()
{
    Fixture f;
    f.receive("PC0\r\nPR7\r\n");
    QVERIFY(f.page().signalType(1)->isItemEnabled(kSignalTypeDvi));
    for (int k = 2; k <= 8; ++k)
        QVERIFY(!f.page().signalType(k)->isItemEnabled(kSignalTypeDvi));
    // Stepping down from "Computer H&V/C" skips "Computer DVI" on input 2.
    QTest::keyClick(f.page().signalType(2), Qt::Key_Down);
    QCOMPARE(joined(f.takeWrites()), QStringLiteral("2PC 9PR"));
    QTest::keyClick(f.page().signalType(1), Qt::Key_Down);
    QCOMPARE(joined(f.takeWrites()), QStringLiteral("1PC 8PR"));

    // A model without DVI offers it nowhere; four inputs show four rows.
    Fixture tavrin(50);
    QVERIFY(!tavrin.page().signalType(1)->isItemVisible(kSignalTypeDvi));
    QVERIFY(tavrin.page().used(4)->isVisibleTo(&tavrin.page()));
    QVERIFY(!tavrin.page().used(5)->isVisibleTo(&tavrin.page()));
    QVERIFY(!tavrin.source(5)->isVisibleTo(&tavrin.window()));
}

QTEST_MAIN(TestInputsSettingsPage)
#include "tst_inputs_settings_page.moc"
