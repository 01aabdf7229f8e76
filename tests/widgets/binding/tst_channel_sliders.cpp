// Sliders of a channel-indexed register (audio level and balance): PCHAN goes
// out once at the start of a drag and before every step and entry, a channel
// chosen elsewhere is named again, a refused entry sends that channel's own
// value; a report refreshes the slider of
// channel PCHAN only (all for 0), even while dragged; one pacing buffer serves
// every channel and a backlog never follows another channel's selection.
#include "picture/picture_fixture.h"
#include "widgets/binding/channel_sliders.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::picture::test;

namespace {

// Eight level sliders and eight paced balance sliders sharing one selection,
// shown from a channel cache fed like the shell's.
struct Column {
    explicit Column(ConnectedDriver &dev)
        : feed(app::feedChannelCache(dev.hub, cache))
    {
        RegisterSliderRow level{.name = "ALEV", .reg = Reg::ALEV, .caption = QStringLiteral("Level"), .entryMin = 0,
                                .entryMax = 255, .start = 32, .largeStep = 6};
        RegisterSliderRow balance = level;
        balance.name = "ABAL";
        balance.reg = Reg::ABAL;
        balance.paced = true;
        levels = new TChannelSliders(dev.hub, dev.prompter, cache, selection, level, 8, &page);
        balances = new TChannelSliders(dev.hub, dev.prompter, cache, selection, balance, 8, &page);
        levels->attach();
        balances->attach();
        for (int k = 1; k <= 8; ++k) {
            for (auto [set, bars, edits] : {std::tuple{levels, &levelBars, &levelEdits},
                                            std::tuple{balances, &balanceBars, &balanceEdits}}) {
                auto *bar = new QScrollBar(Qt::Horizontal, &page);
                auto *edit = new QLineEdit(&page);
                bar->setGeometry(0, 30 * k, 300, 20);
                set->addView(k, bar, edit);
                bars->push_back(bar);
                edits->push_back(edit);
            }
        }
        // The page forwards the reports.
        subs.push_back(dev.hub.subscribe(Reg::ALEV, [this](TVRK_610_d &, int) { levels->reported(); }));
        subs.push_back(dev.hub.subscribe(Reg::ABAL, [this](TVRK_610_d &, int) { balances->reported(); }));
        subs.push_back(
            dev.hub.subscribe(Reg::PCHAN, [this](TVRK_610_d &d, int) { selection.reported(d.PCHAN()); }));
        page.resize(320, 300);
        page.show();
    }
    QScrollBar *level(int k) { return levelBars[std::size_t(k - 1)]; }
    QScrollBar *balance(int k) { return balanceBars[std::size_t(k - 1)]; }
    QLineEdit *levelEdit(int k) { return levelEdits[std::size_t(k - 1)]; }

    app::TChannelCache cache;
    std::vector<NotificationHub::Subscription> feed;
    std::vector<NotificationHub::Subscription> subs;
    TChannelSelection selection;
    QWidget page;
    TChannelSliders *levels = nullptr;
    TChannelSliders *balances = nullptr;
    std::vector<QScrollBar *> levelBars, balanceBars;
    std::vector<QLineEdit *> levelEdits, balanceEdits;
};

/// Drags the thumb of `bar` by `steps` mouse moves of 10 pixels and releases it.
void drag(QScrollBar *bar, int steps)
{
    const QPoint start = handleRect(bar).center();
    sendMouse(bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= steps; ++i)
        sendMouse(bar, QEvent::MouseMove, start + QPoint(10 * i, 0), Qt::NoButton, Qt::LeftButton);
    sendMouse(bar, QEvent::MouseButtonRelease, start + QPoint(10 * steps, 0), Qt::LeftButton, Qt::NoButton);
}

QStringList codes(const QStringList &sent, const QString &code)
{
    QStringList out;
    for (const QString &s : sent)
        if (s.endsWith(code))
            out << s;
    return out;
}

}  // namespace

class TestChannelSliders : public QObject {
    Q_OBJECT

private slots:
    void selectionWritesPchanOnlyWhenItMust()
    {
        ConnectedDriver dev;
        TChannelSelection s;
        s.select(dev.driver, 3);  // armed from the start
        s.select(dev.driver, 3);
        s.select(dev.driver, 5);  // another channel
        s.reported(5);            // our own echo
        s.select(dev.driver, 5);
        s.reported(2);  // someone else chose channel 2
        s.select(dev.driver, 5);
        s.rearm();
        s.select(dev.driver, 5);
        QCOMPARE(dev.sent(), (QStringList{"3PC", "5PC", "5PC", "5PC"}));
        QCOMPARE(s.lastWritten(), 5);
    }

    void dragNamesItsChannelOnceThenTheValuesFollow()
    {
        ConnectedDriver dev;
        Column c(dev);
        dev.report("PC3");
        dev.report("AL32");
        dev.clearSent();
        drag(c.level(3), 6);
        const QStringList first = dev.sent();
        QCOMPARE(first.first(), QStringLiteral("3PC"));
        QCOMPARE(codes(first, "PC").size(), 1);
        QVERIFY(codes(first, "AL").size() >= 6);  // each move and the release
        QCOMPARE(first.last(), QString::number(c.level(3)->sliderPosition()) + "AL");
        // A second drag of the same input names it again.
        dev.clearSent();
        drag(c.level(3), 2);
        QCOMPARE(dev.sent().first(), QStringLiteral("3PC"));
        QCOMPARE(codes(dev.sent(), "PC").size(), 1);
    }

    void everyStepNamesItsChannel()
    {
        ConnectedDriver dev;
        Column c(dev);
        dev.report("PC0");
        dev.report("AL32");
        dev.report("AB32");
        QTest::keyClick(c.level(3), Qt::Key_Right);
        QTest::keyClick(c.level(3), Qt::Key_Right);
        QTest::keyClick(c.balance(3), Qt::Key_Left);  // same channel, other register
        wheel(c.level(5), 120);                       // another channel
        QTest::keyClick(c.level(3), Qt::Key_PageUp);  // and back
        QCOMPARE(dev.sent(),
                 (QStringList{"3PC", "33AL", "3PC", "34AL", "3PC", "31AB", "5PC", "35AL", "3PC", "40AL"}));
        // Another control wrote channel 6 and its report is not in yet: the
        // step must not land on input 6.
        dev.clearSent();
        dev.driver.setPCHAN(6);
        QTest::keyClick(c.level(3), Qt::Key_Left);
        wheel(c.level(3), -120);
        QCOMPARE(dev.sent(), (QStringList{"6PC", "3PC", "39AL", "3PC", "36AL"}));
    }

    void entriesNameTheirChannelAndRefusalsSendItsOwnValue_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sends");
        QTest::newRow("within") << "40" << QStringList{"3PC", "40AL"};
        QTest::newRow("register's top") << "64" << QStringList{"3PC", "64AL"};
        QTest::newRow("beyond the register: channel 3's value") << "65" << QStringList{"3PC", "20AL"};
        QTest::newRow("beyond the entry range") << "300" << QStringList{"3PC", "20AL"};
        QTest::newRow("negative") << "-1" << QStringList{"3PC", "20AL"};
    }
    void entriesNameTheirChannelAndRefusalsSendItsOwnValue()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, sends);
        ConnectedDriver dev;
        Column c(dev);
        dev.receive("PC3\r\nAL20\r\nPC5\r\nAL50\r\n");  // the device now points at channel 5
        QCOMPARE(dev.driver.ALEV(), 50u);
        dev.clearSent();
        c.levelEdit(3)->setText(typed);
        QTest::keyClick(c.levelEdit(3), Qt::Key_Return);
        QCOMPARE(dev.sent(), sends);
    }

    void refusedEntryOfAChannelNeverReportedSendsNothing()
    {
        ConnectedDriver dev;
        Column c(dev);
        dev.receive("PC3\r\nAL20\r\n");  // channel 3 only
        dev.clearSent();
        c.levelEdit(4)->setText(QStringLiteral("300"));
        QTest::keyClick(c.levelEdit(4), Qt::Key_Return);
        QVERIFY(dev.sent().isEmpty());  // no "4PC 0AL"
        c.levelEdit(3)->setText(QStringLiteral("300"));
        QTest::keyClick(c.levelEdit(3), Qt::Key_Return);
        QCOMPARE(dev.sent(), (QStringList{"3PC", "20AL"}));
        // A report for all inputs makes every channel's value known.
        dev.receive("PC0\r\nAL30\r\n");
        dev.clearSent();
        c.levelEdit(4)->setText(QStringLiteral("300"));
        QTest::keyClick(c.levelEdit(4), Qt::Key_Return);
        QCOMPARE(dev.sent(), (QStringList{"4PC", "30AL"}));
    }

    void reportsRefreshTheChannelPchanNames_data()
    {
        QTest::addColumn<QString>("pchan");
        QTest::addColumn<QList<int>>("refreshed");
        QTest::newRow("channel 4") << "4" << QList<int>{4};
        QTest::newRow("all inputs") << "0" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    }
    void reportsRefreshTheChannelPchanNames()
    {
        QFETCH(QString, pchan);
        QFETCH(QList<int>, refreshed);
        ConnectedDriver dev;
        Column c(dev);
        for (int k = 1; k <= 8; ++k)
            QCOMPARE(c.level(k)->value(), 32);  // the start before any report
        dev.report(("PC" + pchan).toStdString());
        dev.report("AL17");
        for (int k = 1; k <= 8; ++k) {
            QCOMPARE(c.level(k)->value(), refreshed.contains(k) ? 17 : 32);
            QCOMPARE(c.levelEdit(k)->text(), refreshed.contains(k) ? QStringLiteral("17") : QStringLiteral("32"));
        }
        QVERIFY(dev.sent().isEmpty());
    }

    void aReportMovesTheSliderEvenDuringADrag()
    {
        ConnectedDriver dev;
        Column c(dev);
        dev.receive("PC2\r\nAL0\r\n");
        QScrollBar *b = c.level(2);
        const QPoint start = handleRect(b).center();
        sendMouse(b, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        sendMouse(b, QEvent::MouseMove, start + QPoint(40, 0), Qt::NoButton, Qt::LeftButton);
        QVERIFY(b->sliderPosition() > 0);
        dev.report("AL1");
        QCOMPARE(b->sliderPosition(), 1);
        sendMouse(b, QEvent::MouseButtonRelease, start + QPoint(40, 0), Qt::LeftButton, Qt::NoButton);
    }

    void oneBufferForEveryBalanceAndNoBacklogAfterAnotherChannel()
    {
        ConnectedDriver dev;
        Column c(dev);
        dev.receive("PC3\r\nAB32\r\n");
        dev.clearSent();
        // Channel 3: the first value at once, the next ones wait for answers.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(c.balance(3), Qt::Key_Right);
        QCOMPARE(dev.sent(), (QStringList{"3PC", "33AB"}));
        QCOMPARE(c.balances->bufferChannel(), 3);
        QVERIFY(!c.balances->buffer()->VideFlag());
        // Channel 5 takes the buffer over before any answer: 3's backlog is dropped.
        QTest::keyClick(c.balance(5), Qt::Key_Left);
        QCOMPARE(dev.sent(), (QStringList{"3PC", "33AB", "5PC", "31AB"}));
        QCOMPARE(c.balances->bufferChannel(), 5);
        // The device answers everything: nothing of channel 3 follows "5PC".
        dev.clearSent();
        dev.receive("PC3\r\nAB33\r\nPC5\r\nAB31\r\nAB31\r\n");
        const QStringList after = dev.sent();
        QVERIFY(!after.isEmpty());
        for (const QString &s : after)
            QVERIFY2(s == "31AB" || s == "5PC", qPrintable(after.join(' ')));
        QVERIFY(c.balances->buffer()->Vide());
    }

    void pacedBalanceSkipsTheBacklog()
    {
        ConnectedDriver dev;
        Column c(dev);
        dev.receive("PC1\r\nAB10\r\n");
        dev.clearSent();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(c.balance(1), Qt::Key_Right);  // a = 11, b = 12, c = 13
        for (int answers = 0; answers < 4; ++answers) {
            const QString last = dev.sent().last();
            dev.report("AB" + last.chopped(2).toStdString());
        }
        // The steps after the first named the channel again, so the value the
        // buffer yields goes out after "1PC".
        QCOMPARE(dev.sent(), (QStringList{"1PC", "11AB", "1PC", "13AB", "13AB"}));
        QCOMPARE(c.balance(1)->value(), 13);
    }

    void linkChangeDropsTheBacklogAndNamesTheChannelAgain()
    {
        ConnectedDriver dev;
        Column c(dev);
        dev.receive("PC2\r\nAB10\r\n");
        QTest::keyClick(c.balance(2), Qt::Key_Right);
        QTest::keyClick(c.balance(2), Qt::Key_Right);
        dev.loseDevice();
        dev.driver.setConMode(tConnectionMode::MODE_VAR);
        dev.clearSent();
        QTest::keyClick(c.balance(2), Qt::Key_Right);
        QCOMPARE(dev.sent(), (QStringList{"2PC", "13AB"}));
    }
};

QTEST_MAIN(TestChannelSliders)
#include "tst_channel_sliders.moc"
