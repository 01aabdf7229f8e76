// The image, output and audio pages against the simulated device, in real time
// over TCP on 127.0.0.1: an H. position entry of 127 sends "255HP"; a phase
// entry of 40 sends the current phase again and the edit shows it; the output
// aspect "Zoom" sends "3OA" and its report opens the Zoom sub-page; a format
// choice sends its OF value and its report disables the rates it does not allow;
// a drag of input 3's level sends "3PC" once, then the levels; "Auto-centering"
// shows the busy window until the device reports the end, and a lost link hides
// it. One device and one application for all; about 15 s, most of it the link's
// probing and the wait for the lost device.
// The simulator's headers come first: its device model has a member named emit.
#include "sim_host.h"
#include "sim_models.h"

#include "app/system/busy_window.h"
#include "device/link/qt_link.h"
#include "picture/audio/audio_page.h"
#include "picture/image/image_page.h"
#include "picture/output/output_page.h"
#include "support/dump_watch.h"
#include "support/test_app.h"
#include "support/traffic_journal.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::picture;

namespace {

void choose(TSmallCombo *combo, int item)
{
    combo->setDroppedDown(true);
    QMenu *menu = combo->shownMenu();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(item)).center());
}

/// Counts the times a widget is shown: a window shown and hidden again between
/// two looks of a waiting loop (a busy machine) is still seen.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(TForm_Panel_MSG *watched) : m_watched(watched) { watched->installEventFilter(this); }
    int shown = 0;
    QString lastText;  ///< the text it showed last

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            ++shown;
            lastText = m_watched->text();
        }
        return false;
    }

private:
    TForm_Panel_MSG *m_watched;
};

}  // namespace

class TestPagesEndToEnd : public QObject {
    Q_OBJECT

    std::unique_ptr<sim::SimHost> device;
    std::unique_ptr<test::TestApp> app;
    NotificationHub::Subscription sentFeed;
    QStringList sent;
    test::TrafficJournal journal;

    TVRK_610_d &driver() { return app->driver(); }
    QLineEdit *edit(const QString &stem) { return app->child<QLineEdit>(QStringLiteral("Edit_") + stem); }
    void enter(const QString &stem, const QString &typed)
    {
        edit(stem)->setText(typed);
        QTest::keyClick(edit(stem), Qt::Key_Return);
    }

private slots:
    void initTestCase()
    {
        sim::SimHost::Options options;
        options.tcp = true;
        options.tcpPort = 0;
        device = std::make_unique<sim::SimHost>(*sim::findModel("VRK610"), options);
        journal.watch(*device);
        QString error;
        if (!device->start(&error))
            QSKIP(qPrintable(QStringLiteral("cannot start the simulated device: ") + error));
        test::TestAppOptions appOptions;
        appOptions.driver = makeQtDriver();
        app = std::make_unique<test::TestApp>(std::move(appOptions));
        // What the pages write; the link's own polls ("?") may fall in between.
        sentFeed = app->hub().subscribe(Event::OnSentString, [this](TVRK_610_d &d, int) {
            const QString s = QString::fromStdString(d.sentString());
            if (s != QLatin1String("?"))
                sent << s;
        });
        app->window->show();
        TVRK_610_d &d = driver();
        test::DumpWatch dump(app->hub());
        d.setIpRemoteAddress("127.0.0.1");
        d.setIpRemotePort(device->tcpPort());
        d.setConType(tConnectionType::CON_TCP);
        QTRY_VERIFY_WITH_TIMEOUT(!app->shell().notConnected, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(dump.ended(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(app->child(QStringLiteral("panelPleaseWait"))->isHidden(), 15000);
    }
    void init() { sent.clear(); }
    void cleanup() { journal.printIfFailed(); }
    void cleanupTestCase()
    {
        sentFeed.reset();
        app.reset();
        device.reset();
    }

    void horizontalPositionEntry()
    {
        enter(QStringLiteral("HPOSM"), QStringLiteral("127"));
        QCOMPARE(sent, QStringList{"255HP"});
        QTRY_COMPARE_WITH_TIMEOUT(driver().HPOSM(), 255u, 15000);
        QCOMPARE(edit(QStringLiteral("HPOSM"))->text(), QStringLiteral("127"));
    }

    void phaseEntryBeyondTheRegister()
    {
        const std::uint32_t phase = driver().PHASEM();
        enter(QStringLiteral("PHASEM"), QStringLiteral("40"));
        QCOMPARE(sent, QStringList{QString::number(phase) + "MP"});
        // The device's answer puts its own value back in the edit.
        QTRY_COMPARE_WITH_TIMEOUT(edit(QStringLiteral("PHASEM"))->text(), QString::number(phase), 15000);
        QCOMPARE(driver().PHASEM(), phase);
    }

    void outputAspectZoomOpensTheZoomSubPage()
    {
        auto &page = app->room<TImagePage>();
        QVERIFY(!page.subPages(false)->isTabVisible(TImagePage::kZoomSubPage));
        choose(page.outputAspect(false), 3);
        QCOMPARE(sent, QStringList{"3OA"});
        QTRY_VERIFY_WITH_TIMEOUT(page.subPages(false)->isTabVisible(TImagePage::kZoomSubPage), 15000);
        QCOMPARE(page.outputAspect(false)->Text(), QStringLiteral("Zoom"));
    }

    void formatChoiceDisablesIncompatibleRates()
    {
        auto &page = app->room<TOutputPage>();
        for (int r = 0; r < 4; ++r)
            QVERIFY(page.rateList()->isItemEnabled(r));
        choose(page.formatList(), 10);  // "1920x1080 16/9"
        QCOMPARE(sent, QStringList{"9OF"});
        QTRY_COMPARE_WITH_TIMEOUT(page.formatList()->ItemIndex(), 10, 15000);
        QVERIFY(page.rateList()->isItemEnabled(0) && page.rateList()->isItemEnabled(1));
        QVERIFY(!page.rateList()->isItemEnabled(2) && !page.rateList()->isItemEnabled(3));
        QCOMPARE(page.formatItem(false), 10);
    }

    void levelDragNamesItsChannelOnce()
    {
        auto *bar = app->child<QScrollBar>(QStringLiteral("ScrollBar_ALEV3"));
        const int from = bar->value();
        const int to = from > 32 ? from - 20 : from + 20;
        bar->setSliderDown(true);
        for (int v = from; v != to;) {
            v += to > from ? 1 : -1;
            bar->setSliderPosition(v);
            // The next move once the device has taken this one: each move is
            // then one write, however slowly the machine answers.
            QTRY_COMPARE_WITH_TIMEOUT(device->device().channelValue(idx(Reg::ALEV), 3), std::uint32_t(v), 15000);
        }
        bar->setSliderDown(false);
        QCOMPARE(sent.first(), QStringLiteral("3PC"));
        QCOMPARE(sent.filter(QStringLiteral("PC")).size(), 1);
        const QStringList levels = sent.mid(1);
        QCOMPARE(levels.size(), 21);  // twenty moves and the release
        for (const QString &s : levels)
            QVERIFY2(s.endsWith(QLatin1String("AL")), qPrintable(s));
        QCOMPARE(levels.last(), QString::number(to) + "AL");
        QTRY_COMPARE_WITH_TIMEOUT(app->shell().channels.value(Reg::ALEV, 3), std::uint32_t(to), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(bar->value(), to, 15000);
        QCOMPARE(device->device().channelValue(idx(Reg::ALEV), 3), std::uint32_t(to));
    }

    // Last: the device goes away.
    void autoCenteringShowsTheBusyWindowUntilTheDeviceIsDone()
    {
        auto *busy = app->window->room<TForm_Panel_MSG>();
        QVERIFY(busy && busy->isHidden());
        auto *button = app->child<QPushButton>(QStringLiteral("Button_AUTOCADM"));
        ShowCounter shows(busy);
        button->click();
        QCOMPARE(sent, QStringList{"1yC"});
        QTRY_COMPARE_WITH_TIMEOUT(shows.shown, 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(busy->isHidden(), 15000);
        QVERIFY2(shows.lastText.endsWith(QLatin1String("...")), qPrintable(shows.lastText));
        QCOMPARE(driver().AUTOCADM(), 0u);

        // Again, and the device is gone before it is done: it goes the moment
        // it reports the centring under way, whatever the machine's speed.
        auto started = app->hub().subscribe(Reg::AUTOCADM, [&](TVRK_610_d &d, int) {
            if (d.AUTOCADM() == 1 && device)
                device.reset();
        });
        button->click();
        QTRY_VERIFY_WITH_TIMEOUT(!device, 15000);
        QCOMPARE(shows.shown, 2);
        QTRY_VERIFY_WITH_TIMEOUT(busy->isHidden(), 15000);
        QCOMPARE(driver().AUTOCADM(), 1u);
    }
};

QTEST_MAIN(TestPagesEndToEnd)
#include "tst_pages_end_to_end.moc"
