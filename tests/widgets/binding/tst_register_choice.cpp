// Check boxes, toggle buttons and compact combos bound to registers: the
// operator's action sends (channel selection first where asked), the control shows
// only what the device reports, and a report never runs a send handler hung on
// the control's operator signals (no ping-pong with the device).
#include "picture/picture_fixture.h"
#include "widgets/binding/register_choice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::picture::test;

class TestRegisterChoice : public QObject {
    Q_OBJECT

private slots:
    void checkBoxFollowsReports_data()
    {
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QString>("report");
        QTest::addColumn<bool>("checked");
        QTest::newRow("1 checks") << false << "YI1" << true;
        QTest::newRow("0 clears") << false << "YI0" << false;
        QTest::newRow("inverted: 0 checks") << true << "YI0" << true;
        QTest::newRow("inverted: 1 clears") << true << "YI1" << false;
    }
    void checkBoxFollowsReports()
    {
        QFETCH(bool, inverted);
        QFETCH(QString, report);
        QFETCH(bool, checked);
        ConnectedDriver dev;
        QCheckBox box(QStringLiteral("On"));
        // Starting from the opposite state makes each row prove that the report moved the box; a
        // box already in the expected state would pass without any refresh.
        box.setChecked(!checked);
        TRegisterToggle toggle(dev.hub, Reg::EIPSIGP, &box);
        toggle.inverted = inverted;
        toggle.attach();
        // A send handler as a careless window would hang it: on every toggle.
        QObject::connect(&box, &QAbstractButton::toggled, &box,
                         [&](bool on) { dev.driver.WriteVar(Reg::EIPSIGP, on ? 1u : 0u); });
        // If the refresh let toggled through, the handler connected above would call WriteVar and
        // dev.sent() would no longer be empty.
        dev.report(report.toStdString());
        QCOMPARE(box.isChecked(), checked);
        QVERIFY(dev.sent().isEmpty());
    }

    // beforeWrite selects channel 3 before the value goes out, so one click sends "3PC" then
    // "1PE": value first, then the register's letters, the reverse of a report line such as "PE1".
    void clickSendsAndWaitsForTheReport()
    {
        ConnectedDriver dev;
        QCheckBox box(QStringLiteral("Used"));
        box.setObjectName("CheckBox_Used_3");
        TRegisterToggle toggle(dev.hub, Reg::PENA, &box);
        toggle.beforeWrite = [](TVRK_610_d &d) { d.setPCHAN(3); };
        toggle.attach();
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The click lands 8 pixels from the left edge at half the height, on the indicator, so the
        // box handles it as a user toggle.
        QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, box.height() / 2));
        QCOMPARE(dev.sent(), (QStringList{"3PC", "1PE"}));
        QVERIFY(!box.isChecked());  // not yet reported
        // The spy is made after the click, so it counts only toggled signals raised by the two
        // reports below.
        QSignalSpy toggled(&box, &QAbstractButton::toggled);
        dev.report("PC3");
        dev.report("PE1");
        QVERIFY(box.isChecked());
        QVERIFY(toggled.isEmpty());
        QCOMPARE(dev.sent().size(), 2);
        // Space toggles the bound box again; the device now reports it checked, so the request is
        // "0PE", again after the channel selection.
        QTest::keyClick(&box, Qt::Key_Space);
        QCOMPARE(dev.sent().mid(2), (QStringList{"3PC", "0PE"}));
    }

    // valueSource replaces the report's own number: the button shows whatever cached holds when
    // the report arrives, which is why cached is set before each report.
    void toggleButtonShowsTheChannelCache()
    {
        ConnectedDriver dev;
        QPushButton logo(QStringLiteral("ON"));
        std::uint32_t cached = 0;
        TRegisterToggle toggle(dev.hub, Reg::LDISPLAY, &logo);
        toggle.valueSource = [&] { return cached; };
        toggle.attach();
        cached = 1;
        dev.report("LD1");
        QVERIFY(logo.isChecked());
        cached = 0;
        dev.report("LD0");
        QVERIFY(!logo.isChecked());
        QVERIFY(dev.sent().isEmpty());
    }

    void comboSendsTheChoiceAndFollowsReports()
    {
        ConnectedDriver dev;
        TSmallCombo combo;
        combo.setAccessibleName(QStringLiteral("Signal Type input 1"));
        // Items are zero-based, so report "PR2" selects the third item, "SDTV YUV".
        combo.setItems({"SDTV Composite", "SDTV Y/C", "SDTV YUV"});
        TRegisterChoice choice(dev.hub, Reg::PRGBI, &combo);
        choice.beforeWrite = [](TVRK_610_d &d) { d.setPCHAN(1); };
        choice.attach();
        // The spy shows that a report changes the selection without raising activated, the signal
        // a send would hang on.
        QSignalSpy activated(&combo, &TSmallCombo::activated);
        dev.report("PR2");
        QCOMPARE(combo.ItemIndex(), 2);
        QCOMPARE(combo.Text(), QStringLiteral("SDTV YUV"));
        QVERIFY(activated.isEmpty());
        QVERIFY(dev.sent().isEmpty());

        combo.show();
        combo.setFocus();
        // Key_Up from item 2 asks for item 1, sent after channel 1 as "1PC", "1PR"; the combo
        // keeps showing 2 until "PR1" arrives.
        QTest::keyClick(&combo, Qt::Key_Up);
        QCOMPARE(dev.sent(), (QStringList{"1PC", "1PR"}));
        QCOMPARE(combo.ItemIndex(), 2);  // until the device reports
        dev.report("PR1");
        QCOMPARE(combo.ItemIndex(), 1);
        QCOMPARE(dev.sent().size(), 2);

        // A value past the last item leaves no item selected: index -1 and empty text.
        dev.report("PR9");  // no such position
        QCOMPARE(combo.ItemIndex(), -1);
        QCOMPARE(combo.Text(), QString());
    }

    void comboWithMappedValues()
    {
        ConnectedDriver dev;
        TSmallCombo combo;
        combo.setItems({"On", "Off"});
        TRegisterChoice choice(dev.hub, Reg::EIPSIGP, &combo);
        // With values mapped, a report's value is looked up in the list, so 1 is found at position
        // 1 ("Off"); Key_Up from there sends the value at position 0, which is 0.
        choice.values = {0, 1};
        choice.attach();
        dev.report("YI1");
        QCOMPARE(combo.Text(), QStringLiteral("Off"));
        combo.show();
        combo.setFocus();
        QTest::keyClick(&combo, Qt::Key_Up);
        QCOMPARE(dev.sent(), QStringList{"0YI"});
    }

    void dropDownListSendsOnlyItsListedItems()
    {
        ConnectedDriver dev;
        QComboBox list;
        list.addItems({"Under scan", "Over   scan", "extra"});
        TRegisterChoice choice(dev.hub, Reg::OVERM, &list);
        // Three items but only two values, so position 2 has no value to send.
        choice.values = {0, 1};
        choice.attach();
        dev.report("OV1");
        QCOMPARE(list.currentIndex(), 1);
        QVERIFY(dev.sent().isEmpty());
        // activated is emitted directly, as the combo would on a user choice, without setting
        // currentIndex first.
        emit list.activated(0);
        QCOMPARE(dev.sent(), QStringList{"0OV"});
        QCOMPARE(list.currentIndex(), 1);  // the device's value until it answers
        emit list.activated(2);            // an item without a value sends nothing
        QCOMPARE(dev.sent(), QStringList{"0OV"});
        dev.report("OV0");
        QCOMPARE(list.currentIndex(), 0);
    }

    void radioGroupSendsItsValueAndKeepsTheDevicesChoice()
    {
        ConnectedDriver dev;
        QWidget w;
        QList<QAbstractButton *> radios;
        for (int k = 1; k <= 4; ++k)
            radios << new QRadioButton(QStringLiteral("Audio %1").arg(k), &w);
        TRegisterRadioGroup group(dev.hub, Reg::ACHANM, radios);
        // Values 1..4 belong to positions 0..3, so report "AC2" checks position 1 and clicking the
        // fourth radio sends "4AC".
        group.values = {1, 2, 3, 4};
        group.attach();
        // Before any report no radio is checked.
        QCOMPARE(group.checkedPosition(), -1);
        dev.report("AC2");
        QCOMPARE(group.checkedPosition(), 1);
        radios[3]->click();
        QCOMPARE(dev.sent(), QStringList{"4AC"});
        QCOMPARE(group.checkedPosition(), 1);  // until the device answers
        dev.report("AC4");
        QCOMPARE(group.checkedPosition(), 3);
        // A value no button names changes nothing.
        dev.report("AC10");
        QCOMPARE(group.checkedPosition(), 3);
        // Clicking the checked button leaves it checked.
        radios[3]->click();
        QVERIFY(radios[3]->isChecked());
    }
};

QTEST_MAIN(TestRegisterChoice)
#include "tst_register_choice.moc"
