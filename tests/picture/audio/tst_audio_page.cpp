// The "Audio" page: captions as stored (trailing blanks kept), the master volume
// starting at 191 and the level and balance at 32 with a large step of 6; the
// mute, auxiliary mute and mono buttons send the opposite of the device's value
// and show its report (the mute picture sets, the mono caption); "Automatic"
// and the channel heard; the level and balance of each input through the page
// (the channel named before its values, a refused entry sending that channel's
// own value); the operator's names; and what each model hides.
#include "picture/audio/audio_page.h"
#include "support/test_app.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::test;

namespace {

// Renders the icon in one mode at 18 by 16 pixels as a QImage, so that two icons' pictures can be
// compared pixel by pixel with == and !=.
QImage glyph(const QIcon &icon, QIcon::Mode mode)
{
    return icon.pixmap(QSize(18, 16), mode).toImage();
}

}  // namespace

// QtTest runs each slot ending in _data first, then runs the matching slot once per row it adds.
class TestAudioPage : public QObject {
    Q_OBJECT
private slots:
    void captionsAsStored();
    void slidersStartAndStep_data();
    void slidersStartAndStep();
    void buttonsSendTheOppositeAndShowTheReport_data();
    void buttonsSendTheOppositeAndShowTheReport();
    void mutePictureSets();
    void automaticChoosesTheChannelHeard_data();
    void automaticChoosesTheChannelHeard();
    void channelHeard();
    void levelThroughThePage();
    void refusedEntrySendsThatChannelsValue();
    void operatorNames();
    void modelHidesWhatItLacks_data();
    void modelHidesWhatItLacks();
};

// The expected captions keep their trailing blanks, so a page that trimmed its captions would fail
// here. Each button caption is checked on both the main side (false) and the preview side (true).
void TestAudioPage::captionsAsStored()
{
    // 41 is the dev value of the VRK610 row in modelHidesWhatItLacks_data, the model that shows
    // every widget this test reads.
    TestApp app(41);
    auto &page = app.room<TAudioPage>();
    for (bool preview : {false, true}) {
        QCOMPARE(page.muteButton(preview)->text(), QStringLiteral("Audio mute     "));
        QCOMPARE(page.auxMuteButton(preview)->text(), QStringLiteral("Auxiliary mute"));
        QCOMPARE(page.monoButton(preview)->text(), QStringLiteral("Stereo       "));
        QCOMPARE(page.automatic(preview)->text(), QStringLiteral("Automatic"));
    }
    QCOMPARE(app.child<QLabel>(QStringLiteral("Label_AMASTM"))->text(), QStringLiteral("Main: Master volume"));
    QCOMPARE(app.child<QLabel>(QStringLiteral("Label_AMASTP"))->text(), QStringLiteral("Prelist: Master volume"));
    QCOMPARE(app.child<QLabel>(QStringLiteral("labelLevel"))->text(), QStringLiteral("Level"));
    QCOMPARE(app.child<QLabel>(QStringLiteral("labelBalance"))->text(), QStringLiteral("Balance"));
    QCOMPARE(app.child<QLabel>(QStringLiteral("Label_BalanceLeft3"))->text(), QStringLiteral("L"));
    QCOMPARE(app.child<QLabel>(QStringLiteral("Label_BalanceRight3"))->text(), QStringLiteral("R"));
    // An AS report of 1 turns the main mono button's caption to "Mono" and checks the button; AS0
    // returns the caption to "Stereo".
    app.receive("AS1\r\n");
    QCOMPARE(page.monoButton(false)->text(), QStringLiteral("Mono         "));
    QVERIFY(page.monoButton(false)->isChecked());
    app.receive("AS0\r\n");
    QCOMPARE(page.monoButton(false)->text(), QStringLiteral("Stereo       "));
}

void TestAudioPage::slidersStartAndStep_data()
{
    // The stem is appended to "ScrollBar_" and "Edit_" to name both widgets of one value, e.g.
    // "ScrollBar_ALEV8" and "Edit_ALEV8".
    QTest::addColumn<QString>("stem");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("largeStep");
    // Both master volumes run 0..255 from 191 with a page step of 10; the level and balance of
    // each input run 0..64 from 32 with a page step of 6.
    QTest::newRow("main master volume") << "AMASTM" << 255 << 191 << 10;
    QTest::newRow("preview master volume") << "AMASTP" << 255 << 191 << 10;
    QTest::newRow("level of input 1") << "ALEV1" << 64 << 32 << 6;
    QTest::newRow("level of input 8") << "ALEV8" << 64 << 32 << 6;
    QTest::newRow("balance of input 4") << "ABAL4" << 64 << 32 << 6;
}

void TestAudioPage::slidersStartAndStep()
{
    QFETCH(QString, stem);
    // Only start is fetched, because it is checked twice; the other columns are compared by name
    // through QTEST.
    QFETCH(int, start);
    TestApp app(41);
    auto *bar = app.child<QScrollBar>(QStringLiteral("ScrollBar_") + stem);
    QCOMPARE(bar->minimum(), 0);
    QTEST(bar->maximum(), "max");
    QTEST(bar->pageStep(), "largeStep");
    QCOMPARE(bar->value(), start);
    // The entry shows the slider's start as a decimal, e.g. "191" for a master volume.
    QCOMPARE(app.child<QLineEdit>(QStringLiteral("Edit_") + stem)->text(), QString::number(start));
}

void TestAudioPage::buttonsSendTheOppositeAndShowTheReport_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("code");
    // Uppercase codes belong to the main side and lowercase codes to the preview side.
    QTest::newRow("main mute") << "Button_AMUTEM" << "AT";
    QTest::newRow("preview mute") << "Button_AMUTEP" << "at";
    QTest::newRow("main auxiliary mute") << "Button_AAUXMM" << "AX";
    QTest::newRow("preview auxiliary mute") << "Button_AAUXMP" << "ax";
    QTest::newRow("main mono") << "Button_AMONOM" << "AS";
    QTest::newRow("preview mono") << "Button_AMONOP" << "as";
}

void TestAudioPage::buttonsSendTheOppositeAndShowTheReport()
{
    QFETCH(QString, button);
    QFETCH(QString, code);
    TestApp app(41);
    auto *b = app.child<QPushButton>(button);
    // Each pass first sets the device's value with a report. With 0 the button is up, and a click
    // sends "1" followed by the code; with 1 it is down, and a click sends "0".
    for (int mirrored : {0, 1}) {
        app.receive(code.toStdString() + std::to_string(mirrored) + "\r\n");
        QCOMPARE(b->isChecked(), mirrored == 1);  // down for 1
        b->click();
        // The text sent puts the value before the code, e.g. "1AT" after "AT0".
        QCOMPARE(joined(app.take()), QString::number(1 - mirrored) + code);
        // A click leaves the check state unchanged; only a later report from the device changes
        // it.
        QCOMPARE(b->isChecked(), mirrored == 1);  // until the device answers
    }
}

void TestAudioPage::mutePictureSets()
{
    // On: three pictures (normal, disabled, pressed); off: two (no pressed one).
    const QIcon on = TAudioPage::mutePictures(true);
    const QIcon off = TAudioPage::mutePictures(false);
    // The "on" picture differs in Active mode, while the "off" picture is the same in Active and
    // Normal mode. Both sets differ in Disabled mode, and their Normal pictures differ from each
    // other.
    QVERIFY(glyph(on, QIcon::Active) != glyph(on, QIcon::Normal));
    QVERIFY(glyph(on, QIcon::Disabled) != glyph(on, QIcon::Normal));
    QCOMPARE(glyph(off, QIcon::Active), glyph(off, QIcon::Normal));
    QVERIFY(glyph(off, QIcon::Disabled) != glyph(off, QIcon::Normal));
    QVERIFY(glyph(on, QIcon::Normal) != glyph(off, QIcon::Normal));

    TestApp app(41);
    auto &page = app.room<TAudioPage>();
    // One receive carries two reports: main mute on and preview auxiliary mute on. Preview mute is
    // never reported, so it keeps the "off" picture.
    app.receive("AT1\r\nax1\r\n");
    QCOMPARE(glyph(page.muteButton(false)->icon(), QIcon::Normal), glyph(on, QIcon::Normal));
    QCOMPARE(glyph(page.auxMuteButton(true)->icon(), QIcon::Active), glyph(on, QIcon::Active));
    QCOMPARE(glyph(page.muteButton(true)->icon(), QIcon::Normal), glyph(off, QIcon::Normal));
    app.receive("AT0\r\n");
    QCOMPARE(glyph(page.muteButton(false)->icon(), QIcon::Normal), glyph(off, QIcon::Normal));
}

void TestAudioPage::automaticChoosesTheChannelHeard_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("code");
    QTest::newRow("main") << false << "AO";
    QTest::newRow("preview") << true << "ao";
}

void TestAudioPage::automaticChoosesTheChannelHeard()
{
    QFETCH(bool, preview);
    QFETCH(QString, code);
    TestApp app(41);
    auto &page = app.room<TAudioPage>();
    QRadioButton *automatic = page.automatic(preview);
    // With a value of 0 the side is automatic, so the radio button is checked and all eight
    // channel choices are disabled.
    app.receive(code.toStdString() + "0\r\n");
    QVERIFY(automatic->isChecked());
    for (int k = 1; k <= 8; ++k)
        QVERIFY(!page.channelChoice(preview, k)->isEnabled());
    automatic->click();
    // Clicking sends the opposite of the reported state ("1" while automatic), yet the button
    // stays checked until the AO1 report arrives.
    QCOMPARE(joined(app.take()), QStringLiteral("1") + code);  // asks for manual
    QVERIFY(automatic->isChecked());
    app.receive(code.toStdString() + "1\r\n");
    QVERIFY(!automatic->isChecked());
    for (int k = 1; k <= 8; ++k)
        QVERIFY(page.channelChoice(preview, k)->isEnabled());
    // Once the side is manual, the click asks for automatic with "0", and the button stays
    // unchecked until a report says otherwise.
    automatic->click();
    QCOMPARE(joined(app.take()), QStringLiteral("0") + code);
    QVERIFY(!automatic->isChecked());
}

void TestAudioPage::channelHeard()
{
    TestApp app(41);
    auto &page = app.room<TAudioPage>();
    // AO1 comes first so that the main channel choices are enabled before AC2 selects main channel
    // 2 and ac7 selects preview channel 7.
    app.receive("AO1\r\nAC2\r\nac7\r\n");
    QVERIFY(page.channelChoice(false, 2)->isChecked());
    QVERIFY(page.channelChoice(true, 7)->isChecked());
    // Clicking channel 5 sends "5AC" but leaves channel 2 checked, because the selection follows
    // only the device's reports.
    page.channelChoice(false, 5)->click();
    QCOMPARE(joined(app.take()), QStringLiteral("5AC"));
    QVERIFY(page.channelChoice(false, 2)->isChecked() && !page.channelChoice(false, 5)->isChecked());
    app.receive("AC10\r\n");  // within the register's range, no button
    // The earlier choice stays checked when the report names a channel that has no button.
    QVERIFY(page.channelChoice(false, 2)->isChecked());
    app.receive("AC5\r\n");
    QVERIFY(page.channelChoice(false, 5)->isChecked() && !page.channelChoice(false, 2)->isChecked());
    // None of the reports above caused a write.
    QVERIFY(app.take().empty());
}

void TestAudioPage::levelThroughThePage()
{
    TestApp app(41);
    // PC names the input whose AL (level) and AB (balance) follow. Here input 0 is set at 32, so
    // input 3's slider keeps its start of 32.
    app.receive("PC0\r\nAL32\r\nAB32\r\n");
    auto *level3 = app.child<QScrollBar>(QStringLiteral("ScrollBar_ALEV3"));
    // Each Right key raises the slider by one step, 32 to 33 and then 33 to 34. Each write is
    // preceded by "3PC".
    QTest::keyClick(level3, Qt::Key_Right);
    QTest::keyClick(level3, Qt::Key_Right);
    QCOMPARE(joined(app.take()), QStringLiteral("3PC 33AL 3PC 34AL"));  // each step names its input
    // The inputs page wrote channel 5: the device reports it, the next value names 3 again.
    app.receive("PC3\r\nAL34\r\nPC5\r\nPE1\r\n");
    QTest::keyClick(level3, Qt::Key_Right);
    QCOMPARE(joined(app.take()), QStringLiteral("3PC 35AL"));
    // A report of channel 3 moves its slider and no other.
    app.receive("PC3\r\nAL60\r\n");
    QCOMPARE(level3->value(), 60);
    QCOMPARE(app.child<QLineEdit>(QStringLiteral("Edit_ALEV3"))->text(), QStringLiteral("60"));
    QCOMPARE(app.child<QScrollBar>(QStringLiteral("ScrollBar_ALEV4"))->value(), 32);
    QCOMPARE(app.shell().channels.value(Reg::ALEV, 3), 60u);  // the one cache
}

void TestAudioPage::refusedEntrySendsThatChannelsValue()
{
    TestApp app(41);
    // Input 3 is given level 20 and input 5 level 50, so the device's last PC names channel 5.
    app.receive("PC3\r\nAL20\r\nPC5\r\nAL50\r\n");
    auto *edit = app.child<QLineEdit>(QStringLiteral("Edit_ALEV3"));
    // 300 is beyond the level maximum of 64, so the entry is refused. The write then sends input
    // 3's own cached 20, not input 5's 50.
    edit->setText(QStringLiteral("300"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(joined(app.take()), QStringLiteral("3PC 20AL"));
    auto *balance = app.child<QLineEdit>(QStringLiteral("Edit_ABAL5"));
    // 10 lies within 0..64, so it is sent as typed, preceded by input 5's PC.
    balance->setText(QStringLiteral("10"));
    QTest::keyClick(balance, Qt::Key_Return);
    QCOMPARE(joined(app.take()), QStringLiteral("5PC 10AB"));
}

void TestAudioPage::operatorNames()
{
    TestApp app(41);
    auto &page = app.room<TAudioPage>();
    // Each input's default name is "Audio" followed by its number.
    QCOMPARE(page.inputName(1)->text(), QStringLiteral("Audio 1"));
    QCOMPARE(page.channelChoice(true, 8)->text(), QStringLiteral("Audio 8"));
    // The names list counts from zero, so index 2 names input 3. The new name is shown only after
    // settingsApplied is called.
    app.shell().settings.names.audio[2] = QStringLiteral("Lectern");
    page.settingsApplied();
    QCOMPARE(page.inputName(3)->text(), QStringLiteral("Lectern"));
    QCOMPARE(page.channelChoice(false, 3)->text(), QStringLiteral("Lectern"));
    QCOMPARE(page.channelChoice(true, 3)->text(), QStringLiteral("Lectern"));
    // The slider's accessible name is the input's name followed by " level".
    QCOMPARE(app.child(QStringLiteral("ScrollBar_ALEV3"))->accessibleName(), QStringLiteral("Lectern level"));
}

void TestAudioPage::modelHidesWhatItLacks_data()
{
    QTest::addColumn<int>("dev");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("aux");
    QTest::addColumn<bool>("preview");
    // Each row gives a dev value, the number of inputs shown, and whether the auxiliary mute and
    // the preview widgets are shown.
    QTest::newRow("VRK610") << 41 << 8 << true << true;
    QTest::newRow("VKA602: no preview audio") << 44 << 8 << true << false;
    QTest::newRow("TRA310: four channels, no auxiliary") << 47 << 4 << false << true;
    QTest::newRow("TKA302: four channels, main only") << 48 << 4 << false << false;
}

void TestAudioPage::modelHidesWhatItLacks()
{
    QFETCH(int, dev);
    QFETCH(int, channels);
    QFETCH(bool, aux);
    QFETCH(bool, preview);
    // No dev is passed here, so the model is set only by the DEV reports that follow.
    TestApp app;
    auto &page = app.room<TAudioPage>();
    // From a model that lacks more, so that what comes back is checked too.
    app.receive("DEV50\r\nDEV0\r\n" + report(Reg::DEV, std::uint32_t(dev)));
    for (int k = 1; k <= 8; ++k) {
        const bool shown = k <= channels;
        // isVisibleTo(&page) asks whether the widget would be visible once the page is shown. The
        // page is therefore never put on screen.
        QCOMPARE(page.inputName(k)->isVisibleTo(&page), shown);
        for (const char *stem : {"ScrollBar_ALEV", "Edit_ALEV", "ScrollBar_ABAL", "Edit_ABAL", "Label_BalanceLeft"})
            QCOMPARE(app.child(QLatin1String(stem) + QString::number(k))->isVisibleTo(&page), shown);
        QCOMPARE(page.channelChoice(false, k)->isVisibleTo(&page), shown);
    }
    QCOMPARE(page.auxMuteButton(false)->isVisibleTo(&page), aux);
    // The main mute button is shown on every model in the table.
    QVERIFY(page.muteButton(false)->isVisibleTo(&page));
    // Every preview widget follows the preview column together, so on VKA602 and TKA302 all of
    // them are hidden.
    for (QWidget *w : std::initializer_list<QWidget *>{page.muteButton(true), page.monoButton(true), page.automatic(true),
                                                       page.channelChoice(true, 1),
                                                       app.child(QStringLiteral("ScrollBar_AMASTP"))})
        QCOMPARE(w->isVisibleTo(&page), preview);
}

// QTEST_MAIN builds the application object and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestAudioPage)
#include "tst_audio_page.moc"
