// Register sliders bound to a real driver: every user action on the scrollbar is
// sent, the controls follow only the device's reports, a dragged thumb is left
// alone until it is released, Enter sends converted or refused entries, paced
// sliders send a, c, c for three quick moves, and slot sliders store before they send.
#include "picture/picture_fixture.h"
#include "widgets/binding/register_slider.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <chrono>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::picture::test;
using namespace std::chrono_literals;

namespace {

// Shared converter for the brightness and contrast rows; by the report cases below, device 0, 128
// and 255 show as -128, 0 and 127, so the shown value is the device value minus 128.
const TConversion kConversion1 = TConversion::Conversion1();

// Brightness converted and sent at once, horizontal position in device units,
// contrast converted and paced.
std::vector<RegisterSliderRow> pageRows()
{
    // Rows in member order: name, register, caption and converter; on HPOSM the trailing 0, 255
    // bound the row, and on CONTRM the final true makes it paced, as the comment above says.
    return {
        {"BRGTM", Reg::BRGTM, QStringLiteral("Brightness"), &kConversion1},
        {"HPOSM", Reg::HPOSM, QStringLiteral("H. position"), nullptr, 0, 255},
        {"CONTRM", Reg::CONTRM, QStringLiteral("Contrast"), &kConversion1, 0, 0, true},
    };
}

}  // namespace

class TestRegisterSlider : public QObject {
    Q_OBJECT

    std::unique_ptr<ConnectedDriver> dev;
    std::unique_ptr<QWidget> page;
    // set is created with page as its parent, so resetting page in cleanup deletes it; the raw
    // pointer is not used after that.
    TRegisterSliderSet *set = nullptr;

    QScrollBar *bar(Reg r) { return set->scrollBar(r); }
    QLineEdit *edit(Reg r) { return set->edit(r); }

private slots:
    // Each test gets a fresh driver and page, so reports and sent lines never carry over; the page
    // is shown and exposed so key and mouse events reach the bars.
    void init()
    {
        dev = std::make_unique<ConnectedDriver>();
        page = std::make_unique<QWidget>();
        auto *grid = new QGridLayout(page.get());
        set = new TRegisterSliderSet(dev->hub, dev->prompter, page.get());
        set->build(pageRows(), grid);
        page->resize(420, 160);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    void cleanup()
    {
        // page goes before dev, so the slider set, which was given dev->hub, is destroyed while
        // the hub still exists.
        page.reset();
        dev.reset();
    }

    void scrollbarRangeIsTheDeviceRange()
    {
        // Brightness is converted for the edit, yet its bar spans device units 0..255, not the
        // shown -128..127.
        QCOMPARE(bar(Reg::BRGTM)->minimum(), 0);
        QCOMPARE(bar(Reg::BRGTM)->maximum(), 255);
    }

    // Expected results of one action from 100: single steps of 1, page steps of 15, End to the
    // maximum 255, one wheel notch of 120 moving 3, and a trough click right of the thumb acting
    // as page up.
    void stepActionsSendAndLeaveTheBarToTheDevice_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("expected");
        QTest::newRow("key right") << "right" << 101;
        QTest::newRow("key left") << "left" << 99;
        QTest::newRow("key page up") << "pageup" << 115;
        QTest::newRow("key page down") << "pagedown" << 85;
        QTest::newRow("key end") << "end" << 255;
        QTest::newRow("wheel up") << "wheel" << 103;
        QTest::newRow("click in the trough") << "trough" << 115;
    }
    void stepActionsSendAndLeaveTheBarToTheDevice()
    {
        QFETCH(QString, action);
        QFETCH(int, expected);
        // HPOSM has no converter, so the bar, the sent line and the edit all carry the same
        // number.
        QScrollBar *b = bar(Reg::HPOSM);
        dev->report("HP100");
        QCOMPARE(b->value(), 100);
        // Clearing after the report leaves only the action's own send to compare.
        dev->clearSent();
        if (action == "right")
            QTest::keyClick(b, Qt::Key_Right);
        else if (action == "left")
            QTest::keyClick(b, Qt::Key_Left);
        else if (action == "pageup")
            QTest::keyClick(b, Qt::Key_PageUp);
        else if (action == "pagedown")
            QTest::keyClick(b, Qt::Key_PageDown);
        else if (action == "end")
            QTest::keyClick(b, Qt::Key_End);
        else if (action == "wheel")
            wheel(b, 120);
        else {
            // The click lands halfway between the thumb's right edge and the bar's right end, in
            // the trough past the thumb.
            const QRect h = handleRect(b);
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint((h.right() + b->width()) / 2, b->height() / 2));
        }
        // The bar shows the action's result at once while the send goes out; dragFlag(0) of 0
        // means view 0 is not held by a drag, so the next report may move it.
        QCOMPARE(b->value(), expected);
        QCOMPARE(dev->sent(), QStringList{QString::number(expected) + "HP"});
        QCOMPARE(set->slider(Reg::HPOSM)->dragFlag(0), 0);
        // Not a drag: the device's answer moves the bar.
        dev->report("HP42");
        QCOMPARE(b->value(), 42);
        QCOMPARE(edit(Reg::HPOSM)->text(), QStringLiteral("42"));
    }

    // A drag sends on each move (three moves, three sends) and keeps the thumb under the mouse
    // even when an answer arrives, while the edit still takes the reported value; release sends
    // the held position once more and frees the thumb for the next report.
    void draggedThumbIsNotMovedByTheAnswers()
    {
        QScrollBar *b = bar(Reg::HPOSM);
        dev->report("HP0");
        dev->clearSent();
        const QPoint start = handleRect(b).center();
        sendMouse(b, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(b->isSliderDown());
        for (int dx : {20, 40, 60})
            sendMouse(b, QEvent::MouseMove, start + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
        // held is read back instead of computed, since the pixel-to-value mapping depends on the
        // bar's width; it only has to be past 0.
        const int held = b->sliderPosition();
        QVERIFY(held > 0);
        QCOMPARE(dev->sent().size(), 3);
        QCOMPARE(dev->sent().last(), QString::number(held) + "HP");
        QCOMPARE(set->slider(Reg::HPOSM)->dragFlag(0), 1);

        dev->report("HP5");  // the answer to an earlier position
        QCOMPARE(b->sliderPosition(), held);
        QCOMPARE(edit(Reg::HPOSM)->text(), QStringLiteral("5"));

        sendMouse(b, QEvent::MouseButtonRelease, start + QPoint(60, 0), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(set->slider(Reg::HPOSM)->dragFlag(0), 0);
        QCOMPARE(dev->sent().size(), 4);
        QCOMPARE(dev->sent().last(), QString::number(held) + "HP");  // the end of the scroll, once more
        dev->report("HP7");
        QCOMPARE(b->value(), 7);
    }

    void reportsRefreshWithoutSending_data()
    {
        QTest::addColumn<int>("reg");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        // Each row gives the register as an int for the data column, the report line, the expected
        // bar position and edit text; the converted rows show value minus 128, so CT3 shows -125.
        QTest::newRow("converted low end") << int(Reg::BRGTM) << "BR0" << 0 << "-128";
        QTest::newRow("converted middle") << int(Reg::BRGTM) << "BR128" << 128 << "0";
        QTest::newRow("converted high end") << int(Reg::BRGTM) << "BR255" << 255 << "127";
        QTest::newRow("device units") << int(Reg::HPOSM) << "HP200" << 200 << "200";
        QTest::newRow("paced") << int(Reg::CONTRM) << "CT3" << 3 << "-125";
    }
    void reportsRefreshWithoutSending()
    {
        QFETCH(int, reg);
        QFETCH(QString, line);
        QFETCH(int, position);
        QFETCH(QString, text);
        const Reg r = Reg(reg);
        // The refresh moves the bar with signals blocked, so this spy on valueChanged stays empty
        // and no send can be triggered by it.
        QSignalSpy moved(bar(r), &QAbstractSlider::valueChanged);
        // Focus plus typed text in the edit prove that a report overwrites the edit even while the
        // user is in it.
        edit(r)->setFocus();
        edit(r)->setText(QStringLiteral("typed"));
        dev->report(line.toStdString());
        QCOMPARE(bar(r)->value(), position);
        QCOMPARE(edit(r)->text(), text);  // overwritten even with the focus
        QVERIFY(moved.isEmpty());          // signals blocked while refreshing
        QVERIFY(dev->sent().isEmpty());
    }

    void enterInTheEdit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("linkUp");
        QTest::addColumn<QStringList>("sends");
        QTest::addColumn<QString>("message");
        // For the converted row the entry plus 128 is sent, so " 5 " gives 133 and "+1" gives 129;
        // entries outside -128..127 resend the current device value 100; non-integers, empty text
        // and numbers past 32 bits are refused with a message; a key other than Return or Enter,
        // or a lost link, sends nothing.
        QTest::newRow("lowest") << "-128" << int(Qt::Key_Return) << true << QStringList{"0BR"} << "";
        QTest::newRow("highest, keypad Enter") << "127" << int(Qt::Key_Enter) << true << QStringList{"255BR"} << "";
        QTest::newRow("blanks around") << " 5 " << int(Qt::Key_Return) << true << QStringList{"133BR"} << "";
        QTest::newRow("plus sign") << "+1" << int(Qt::Key_Return) << true << QStringList{"129BR"} << "";
        QTest::newRow("above: current value again") << "128" << int(Qt::Key_Return) << true << QStringList{"100BR"} << "";
        QTest::newRow("below: current value again") << "-129" << int(Qt::Key_Return) << true << QStringList{"100BR"} << "";
        QTest::newRow("beyond 32 bits") << "99999999999" << int(Qt::Key_Return) << true
                                                   << QStringList{} << "'99999999999' is not a valid integer value";
        QTest::newRow("letters") << "abc" << int(Qt::Key_Return) << true << QStringList{}
                                 << "'abc' is not a valid integer value";
        QTest::newRow("empty") << "" << int(Qt::Key_Return) << true << QStringList{} << "'' is not a valid integer value";
        QTest::newRow("decimal point") << "1.5" << int(Qt::Key_Return) << true << QStringList{}
                                       << "'1.5' is not a valid integer value";
        QTest::newRow("other key") << "12" << int(Qt::Key_Tab) << true << QStringList{} << "";
        QTest::newRow("link down") << "5" << int(Qt::Key_Return) << false << QStringList{} << "";
    }
    void enterInTheEdit()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        QFETCH(bool, linkUp);
        QFETCH(QStringList, sends);
        QFETCH(QString, message);
        // The report sets 100 as the current value that out-of-range rows fall back to; in every
        // row the edit keeps the typed text and the bar stays at 100.
        dev->report("BR100");
        if (!linkUp)
            dev->loseDevice();
        dev->clearSent();
        QLineEdit *e = edit(Reg::BRGTM);
        e->setFocus();
        e->setText(typed);
        QTest::keyClick(e, Qt::Key(key));
        QCOMPARE(dev->sent(), sends);
        // told collects the prompter's messages; an empty message in the row means no message at
        // all.
        QCOMPARE(dev->prompter.told, message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(e->text(), typed);  // only a report changes the text
        QCOMPARE(bar(Reg::BRGTM)->value(), 100);
    }

    // 500 is past the shown maximum 127, so the current device value 100 is resent; only the
    // device's answer replaces the edit, with 100 - 128 = -28.
    void refusedEntryIsReplacedByTheDeviceValue()
    {
        dev->report("BR100");
        QLineEdit *e = edit(Reg::BRGTM);
        e->setText(QStringLiteral("500"));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(dev->sent(), QStringList{"100BR"});
        dev->report("BR100");
        QCOMPARE(e->text(), QStringLiteral("-28"));
    }

    void refusedEntryBeforeAnyReportSendsNothing()
    {
        // The copy's 0 is no value of the device's: sending it would set the
        // register to it ("0BR" is a black level of -128).
        dev->clearSent();
        QLineEdit *e = edit(Reg::BRGTM);
        e->setText(QStringLiteral("500"));
        QTest::keyClick(e, Qt::Key_Return);
        QVERIFY(dev->sent().isEmpty());
        QCOMPARE(e->text(), QStringLiteral("500"));  // the first report sets it
        // A valid entry needs no known device value: 5 + 128 = 133 is sent.
        e->setText(QStringLiteral("5"));
        QTest::keyClick(e, Qt::Key_Return);
        QCOMPARE(dev->sent(), QStringList{"133BR"});
    }

    // The contrast row is paced: the first move sends 11 at once and the moves to 12 and 13 wait
    // for an answer; four echoes of the last send leave exactly 11, 13, 13, so the intermediate 12
    // never goes out and later echoes add no send.
    void threeMovesBeforeTheFirstAnswerSendACC()
    {
        QScrollBar *b = bar(Reg::CONTRM);
        dev->report("CT10");
        dev->clearSent();
        QTest::keyClick(b, Qt::Key_Right);  // a = 11
        QTest::keyClick(b, Qt::Key_Right);  // b = 12
        QTest::keyClick(b, Qt::Key_Right);  // c = 13
        QCOMPARE(dev->sent(), QStringList{"11CT"});
        // The device echoes what it was last sent.
        for (int answers = 0; answers < 4; ++answers) {
            const QString last = dev->sent().last();
            // chopped(2) drops the two-letter code from the sent line, so its number comes back as
            // the echo.
            dev->report("CT" + last.chopped(2).toStdString());
        }
        QCOMPARE(dev->sent(), (QStringList{"11CT", "13CT", "13CT"}));
        QCOMPARE(b->value(), 13);
        // 13 - 128 = -115.
        QCOMPARE(edit(Reg::CONTRM)->text(), QStringLiteral("-115"));
    }

    // 100 moves of 2 pixels with an echo every tenth move; pacing keeps the sends under a quarter
    // of the moves, and after release six echoes let the final position go out last and the bar
    // settle on it.
    void pacedDragSendsFarFewerWritesThanPositions()
    {
        QScrollBar *b = bar(Reg::CONTRM);
        dev->report("CT0");
        dev->clearSent();
        const QPoint start = handleRect(b).center();
        sendMouse(b, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        int moves = 0;
        for (int dx = 2; dx <= 200; dx += 2, ++moves) {
            sendMouse(b, QEvent::MouseMove, start + QPoint(dx, 0), Qt::NoButton, Qt::LeftButton);
            if (dx % 20 == 0) {  // an answer now and then, to the last value sent
                dev->report("CT" + dev->sent().last().chopped(2).toStdString());
                QVERIFY(b->sliderPosition() > 0);  // the thumb stays under the mouse
            }
        }
        sendMouse(b, QEvent::MouseButtonRelease, start + QPoint(200, 0), Qt::LeftButton, Qt::NoButton);
        const int final = b->sliderPosition();
        for (int answers = 0; answers < 6; ++answers)
            dev->report("CT" + dev->sent().last().chopped(2).toStdString());
        QVERIFY(dev->sent().size() < moves / 4);
        QCOMPARE(dev->sent().last(), QString::number(final) + "CT");
        QCOMPARE(b->value(), final);
    }

    void pacedSliderIsReleasedAfterALostAnswer()
    {
        // A hand-driven steady clock set one hour past its epoch; the slider reads time through
        // it, so the test advances time itself.
        auto now = std::chrono::steady_clock::time_point(1h);
        TRegisterSlider *s = set->slider(Reg::CONTRM);
        s->setBufferClock([&now] { return now; });
        QScrollBar *b = bar(Reg::CONTRM);
        dev->report("CT10");
        dev->clearSent();
        QTest::keyClick(b, Qt::Key_Right);
        // The out-of-range answer is dropped without releasing the pace, so the second move stays
        // pending and nothing more is sent.
        dev->report("CT999");  // out of range: dropped, no notification
        QTest::keyClick(b, Qt::Key_Right);
        QCOMPARE(dev->sent(), QStringList{"11CT"});
        // After a second the slider stops waiting for the lost answer, and the next move sends the
        // newest value 13; the pending 12 is skipped.
        now += 1s;
        QTest::keyClick(b, Qt::Key_Right);
        QCOMPARE(dev->sent(), (QStringList{"11CT", "13CT"}));
    }

    void pacedSliderIsReleasedWhenTheLinkChanges()
    {
        // Losing the device and setting the connection mode back clears the wait for the answer to
        // 11, so the next move sends 12 at once.
        QScrollBar *b = bar(Reg::CONTRM);
        dev->report("CT10");
        dev->clearSent();
        QTest::keyClick(b, Qt::Key_Right);
        dev->loseDevice();                                        // its answer will never come
        dev->driver.setConMode(tConnectionMode::MODE_VAR);        // back again
        QTest::keyClick(b, Qt::Key_Right);
        QCOMPARE(dev->sent(), (QStringList{"11CT", "12CT"}));
    }

    // addView makes bar2 and edit2 view 1 of the HPOSM slider: reports reach both views, a drag in
    // view 0 holds only view 0, and Enter in either edit sends.
    void registerShownInTwoPlaces()
    {
        QWidget other;
        auto *bar2 = new QScrollBar(Qt::Horizontal, &other);
        auto *edit2 = new QLineEdit(&other);
        other.resize(300, 40);
        bar2->resize(300, 20);
        other.show();
        set->addView(Reg::HPOSM, bar2, edit2);
        TRegisterSlider *s = set->slider(Reg::HPOSM);
        QCOMPARE(s->viewCount(), 2);
        dev->report("HP9");
        QCOMPARE(bar2->value(), 9);
        QCOMPARE(edit2->text(), QStringLiteral("9"));
        // Dragging the first place leaves the second free to follow.
        QScrollBar *b = bar(Reg::HPOSM);
        const QPoint start = handleRect(b).center();
        sendMouse(b, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        sendMouse(b, QEvent::MouseMove, start + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
        const int held = b->sliderPosition();
        dev->report("HP50");
        QCOMPARE(b->sliderPosition(), held);
        QCOMPARE(bar2->value(), 50);
        // dragFlag(1) of 0: the drag in view 0 does not hold view 1, which is why bar2 took 50.
        QCOMPARE(s->dragFlag(1), 0);
        sendMouse(b, QEvent::MouseButtonRelease, start + QPoint(30, 0), Qt::LeftButton, Qt::NoButton);
        // Enter in the second place's edit sends too.
        dev->clearSent();
        edit2->setText(QStringLiteral("77"));
        QTest::keyClick(edit2, Qt::Key_Return);
        QCOMPARE(dev->sent(), QStringList{"77HP"});
    }

    // A window's handler and a binding follow the same register whichever
    // subscribed first; a binding made before the window's keeps refreshing.
    void windowHandlerAndBindingBothRunWhateverTheOrder_data()
    {
        QTest::addColumn<bool>("windowFirst");
        QTest::newRow("window first") << true;
        QTest::newRow("binding first") << false;
    }
    // Both a direct hub subscription and the slider set follow ALEV; after "PC1", one "AL12"
    // report must call the window's handler exactly once and move the binding's bar to 12, in
    // either order of subscription.
    void windowHandlerAndBindingBothRunWhateverTheOrder()
    {
        QFETCH(bool, windowFirst);
        int windowCalls = 0;
        ConnectedDriver d;
        // The Subscription returned by subscribe is kept in window for the rest of the test.
        NotificationHub::Subscription window;
        auto subscribeWindow = [&] {
            window = d.hub.subscribe(Reg::ALEV, [&](TVRK_610_d &, int) { ++windowCalls; });
        };
        if (windowFirst)
            subscribeWindow();
        QWidget w;
        auto *grid = new QGridLayout(&w);
        TRegisterSliderSet s(d.hub, d.prompter);
        s.build({{"ALEV", Reg::ALEV, QStringLiteral("Level"), nullptr, 0, 255}}, grid);
        if (!windowFirst)
            subscribeWindow();
        d.report("PC1");
        d.report("AL12");
        QCOMPARE(windowCalls, 1);
        QCOMPARE(s.scrollBar(Reg::ALEV)->value(), 12);
    }

    // The row may accept more than the register holds (a phase entry up to
    // 255 for a 0..31 register): what the register cannot hold is refused.
    void entriesBeyondTheRegisterAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::newRow("within") << "31" << "31MP";
        QTest::newRow("beyond the register") << "40" << "16MP";
        QTest::newRow("beyond the row") << "256" << "16MP";
    }
    // The phase row accepts entries 0..255 but the register takes 0..31, so 40 and 256 are refused
    // like any out-of-range entry and the last reported 16 is resent.
    void entriesBeyondTheRegisterAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QWidget w;
        auto *grid = new QGridLayout(&w);
        TRegisterSliderSet s(dev->hub, dev->prompter);
        RegisterSliderRow phase{.name = "PHASEM", .reg = Reg::PHASEM, .caption = QStringLiteral("Phase"),
                                .entryMin = 0, .entryMax = 255};
        s.build({phase}, grid);
        dev->report("MP16");
        dev->clearSent();
        s.edit(Reg::PHASEM)->setText(typed);
        QTest::keyClick(s.edit(Reg::PHASEM), Qt::Key_Return);
        QCOMPARE(dev->sent(), QStringList{sent});
    }

    // The clock row's slider range, start and large step become the bar's minimum, maximum,
    // pageStep and first value, shown in the edit before any report and without a send; the zoom
    // row's 0..200 is narrowed to the register's 10..200.
    void rowRangeStepAndStart()
    {
        QWidget w;
        auto *grid = new QGridLayout(&w);
        TRegisterSliderSet s(dev->hub, dev->prompter);
        RegisterSliderRow clock{.name = "DIVM", .reg = Reg::DIVM, .caption = QStringLiteral("Clock"),
                                .entryMin = 512, .entryMax = 2800, .sliderMin = 512, .sliderMax = 2800,
                                .start = 1656, .largeStep = 10};
        RegisterSliderRow zoom{.name = "ZMHSZM", .reg = Reg::ZMHSZM, .caption = QStringLiteral("H. zoom size"),
                               .sliderMin = 0, .sliderMax = 200};
        s.build({clock, zoom}, grid);
        QScrollBar *b = s.scrollBar(Reg::DIVM);
        QCOMPARE(b->minimum(), 512);
        QCOMPARE(b->maximum(), 2800);
        QCOMPARE(b->pageStep(), 10);
        QCOMPARE(b->value(), 1656);
        QCOMPARE(s.edit(Reg::DIVM)->text(), QStringLiteral("1656"));
        // The row's range stays within the register's (10..200).
        QCOMPARE(s.scrollBar(Reg::ZMHSZM)->minimum(), 10);
        QCOMPARE(s.scrollBar(Reg::ZMHSZM)->maximum(), 200);
        QVERIFY(dev->sent().isEmpty());
    }

    // Two rows naming BRGTM share one slider: sliders() holds one entry with two views, BR118
    // refreshes both (118 - 128 = -10), Enter in either edit sends, and hiding one row leaves the
    // other shown.
    void aRowOfARegisterAlreadyShownIsASecondView()
    {
        QWidget w;
        auto *grid = new QGridLayout(&w);
        TRegisterSliderSet s(dev->hub, dev->prompter);
        s.build({{"BLACKM", Reg::BRGTM, QStringLiteral("Black level"), &kConversion1},
                 {"BRGTM", Reg::BRGTM, QStringLiteral("Brightness"), &kConversion1}},
                grid);
        QCOMPARE(s.sliders().size(), std::size_t(1));
        QCOMPARE(s.slider(Reg::BRGTM)->viewCount(), 2);
        dev->report("BR118");
        for (const char *stem : {"BLACKM", "BRGTM"}) {
            QCOMPARE(s.widgets(QLatin1String(stem)).edit->text(), QStringLiteral("-10"));
            QCOMPARE(s.widgets(QLatin1String(stem)).bar->value(), 118);
        }
        s.widgets(QStringLiteral("BLACKM")).edit->setText(QStringLiteral("-10"));
        QTest::keyClick(s.widgets(QStringLiteral("BLACKM")).edit, Qt::Key_Return);
        QCOMPARE(dev->sent(), QStringList{"118BR"});
        s.setRowVisible(QStringLiteral("BLACKM"), false);
        QVERIFY(s.widgets(QStringLiteral("BLACKM")).bar->isHidden());
        QVERIFY(!s.widgets(QStringLiteral("BRGTM")).bar->isHidden());
    }

    // Each row's widgets are found by an object-name prefix plus the row name; accessible names
    // come from the caption and the label's buddy is the edit.
    void controlsAreNamed()
    {
        for (const RegisterSliderRow &row : pageRows()) {
            const QString stem = QLatin1String(row.name);
            auto *b = page->findChild<QScrollBar *>("ScrollBar_" + stem);
            auto *e = page->findChild<QLineEdit *>("Edit_" + stem);
            auto *l = page->findChild<QLabel *>("Label_" + stem);
            QVERIFY(b && e && l);
            QCOMPARE(b->accessibleName(), row.caption);
            QCOMPARE(e->accessibleName(), row.caption + " value");
            QCOMPARE(l->buddy(), e);
        }
    }

    // --- slot sliders -----------------------------------------------------------

    void slotSliderStoresThenSendsWhenTheSlotMayBeSent_data()
    {
        QTest::addColumn<bool>("maySend");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QStringList>("sends");
        // Entries are clamped to 0..255, stored through storeInSlot, sent only when maySend
        // returns true, and shown in both bar and edit either way.
        QTest::newRow("may send") << true << "40" << 40 << QStringList{"40HP"};
        QTest::newRow("may not send") << false << "40" << 40 << QStringList{};
        QTest::newRow("above the range is clamped") << true << "300" << 255 << QStringList{"255HP"};
        QTest::newRow("below the range is clamped") << true << "-5" << 0 << QStringList{"0HP"};
    }
    void slotSliderStoresThenSendsWhenTheSlotMayBeSent()
    {
        QFETCH(bool, maySend);
        QFETCH(QString, typed);
        QFETCH(int, stored);
        QFETCH(QStringList, sends);
        QScrollBar b(Qt::Horizontal);
        QLineEdit e;
        TSlotSlider s(dev->hub, dev->prompter, {"HPOS", Reg::HPOSM, QStringLiteral("H. position")}, &b, &e);
        std::vector<int> slot;
        s.storeInSlot = [&](int v) { slot.push_back(v); };
        s.maySend = [&] { return maySend; };
        e.setText(typed);
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(slot, std::vector<int>{stored});
        QCOMPARE(dev->sent(), sends);
        QCOMPARE(b.value(), stored);
        QCOMPARE(e.text(), QString::number(stored));
    }

    void slotSliderShowsSlotsAndReportsWithoutSending()
    {
        QScrollBar b(Qt::Horizontal);
        QLineEdit e;
        TSlotSlider s(dev->hub, dev->prompter, {"HPOS", Reg::HPOSM, QStringLiteral("H. position"), true}, &b, &e);
        s.attach();
        int stored = -1;
        s.storeInSlot = [&](int v) { stored = v; };
        // showValue puts a slot's value in the edit; a report then stores 21 and shows it without
        // sending, a bad entry is refused with a message, and a bar step stores 22 and then sends
        // it.
        s.showValue(33);
        QCOMPARE(e.text(), QStringLiteral("33"));
        dev->report("HP21");
        QCOMPARE(stored, 21);
        QCOMPARE(b.value(), 21);
        QCOMPARE(e.text(), QStringLiteral("21"));
        QVERIFY(dev->sent().isEmpty());
        e.setText(QStringLiteral("x1"));
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(dev->prompter.told, QStringList{"'x1' is not a valid integer value"});
        QVERIFY(dev->sent().isEmpty());
        QTest::keyClick(&b, Qt::Key_Right);
        QCOMPARE(stored, 22);
        QCOMPARE(dev->sent(), QStringList{"22HP"});
    }
};

QTEST_MAIN(TestRegisterSlider)
#include "tst_register_slider.moc"
