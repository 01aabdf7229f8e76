// The "Logo && Frame" page, the logo area of the input panel and the storing bar
// over the whole application: what each layer mode shows, the mode strip, the
// logo selectors' writes, the empty memories and captions, the logo positions
// with their channel step, the transparency and fade entries, the picture
// information records, the store and erase cycles with the timing file.
#include "logos/layers/layer_rules.h"
#include "logos/layers/logo_area.h"
#include "logos/layers/logo_frame_page.h"
#include "logos/loader/logo_frame_load.h"
#include "logos/storing/store_timing.h"
#include "logos/storing/storing_bar.h"
#include "widgets/binding/register_slider.h"
#include "widgets/controls/small_combo.h"
#include "picture/transition/transition_page.h"
#include "support/test_app.h"

#include "core/settings/data_folder.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QRadioButton>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QtTest>

using namespace varnel;
using namespace varnel::logos;
using namespace varnel::test;

namespace {

// Short names for the page's two sides, used as the index of modeStrip, storeButton and logoLabel.
// Only the main side has the full strip; the preview strip holds a single tab.
constexpr int kMain = TLogoFramePage::kMain;
constexpr int kPreview = TLogoFramePage::kPreview;

// Matches the caption exactly, so a name holding "&" must be looked up with the doubled "&&" that
// the list shows. Returns nullptr when no entry has that text.
QAction *storeEntry(QMenu *list, const QString &text)
{
    for (QAction *a : list->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Separators come out as "-" and hidden entries are left out. The result therefore shows what the
// current layer mode offers, not every action the menu owns.
QStringList visibleEntries(QMenu *list)
{
    QStringList l;
    for (QAction *a : list->actions())
        if (a->isVisible())
            l << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return l;
}

/// The polls go unanswered: the device is lost.
void loseLink(TestApp &app)
{
    // Only the driver's wait state is set and the timer ticked twice, with no reply fed in
    // between. The QVERIFY confirms the driver has dropped the link before the caller goes on.
    app.driver().setLinkState(LS_WAIT);
    app.driver().TimerTick();
    app.driver().TimerTick();
    QVERIFY(!app.driver().Connected());
}

/// The device answers again.
void reconnect(TestApp &app)
{
    // The device report carries the same model number the TestApp was built with (41). One tick
    // then restores the connection, and take() discards whatever the reconnect sent, so the
    // caller's next checks see only its own writes.
    app.receive(report(Reg::DEV, 41));
    app.driver().TimerTick();
    QVERIFY(app.driver().Connected());
    app.take();
}

/// Enter typed into an edit.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

}  // namespace

// Each slot builds its own TestApp, feeds it device reports and inspects the writes through
// take(). No slot depends on another's state, apart from the timing file on disk.
class TestLogoFramePage : public QObject {
    Q_OBJECT
private slots:
    void modeShowsItsControls_data();
    void modeShowsItsControls();
    void modeTabSendsAndTransferOpensTheLoader();
    void selectorChoices_data();
    void selectorChoices();
    void selectorOpeningFollowsTheGlobalFlag();
    void logoReportsOnChannelZeroSetEveryInput();
    void emptyLogosAndFrames();
    void pictureInformationInAnyOrder();
    void positionsTakeTheChannelStepOnce();
    void transparencyAndFade();
    void storeIntoALogoMemory();
    void abortedStoreCalibratesNothing();
    void unwritableTimingFileIsToldAfterTheReport();
    void namesWithAnAmpersandShowAsWritten();
    void eraseButtonsRunAnEraseCycle();
    void aDumpRepeatsNoStoreAction();
    void recordingTimeBox();
    void recordFrameShowsThePictureSliders();
    void settingsWindowLeftEndsARecordMode();
};

// mode is the reported LMODE value and tab is the strip index it should select. Modes 4 and 5
// (erase logo, erase frame) share tab 4. The two lists give the base names of the widgets that
// must be visible on each side.
void TestLogoFramePage::modeShowsItsControls_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("mainShown");
    QTest::addColumn<QStringList>("previewShown");
    // The framing control of main shows only while it has something to frame;
    // the preview one stays in every mode.
    const QStringList framing{"areaDoubleLogo"};
    // The use mode shows both logo selectors and the fade group on top of the framing control, the
    // same on both sides.
    const QStringList use = framing + QStringList{"groupLogo1", "groupLogo2", "groupLogoFade"};
    const QStringList record = framing + QStringList{"groupCapture", "groupLuma", "Button_Store"};
    QTest::newRow("use") << 0 << 0 << use << use;
    QTest::newRow("record logo") << 1 << 1 << record << record;
    // The recording-time group exists only on main, so the preview list for animated logos is the
    // plain record list.
    QTest::newRow("record animated logo") << 2 << 2 << (record + QStringList{"groupRecordingTime"}) << record;
    // In record frame, main loses the framing control and the luma group, while preview keeps them
    // next to the picture group.
    QTest::newRow("record frame") << 3 << 3 << QStringList{"groupPicture", "Button_Store"}
                                  << (framing + QStringList{"groupPicture", "groupLuma", "Button_Store"});
    QTest::newRow("erase logo") << 4 << 4 << QStringList{"areaEraseButtons"} << framing;
    QTest::newRow("erase frame") << 5 << 4 << QStringList{"areaEraseButtons"} << framing;
}

void TestLogoFramePage::modeShowsItsControls()
{
    QFETCH(int, mode);
    QFETCH(int, tab);
    QFETCH(QStringList, mainShown);
    QFETCH(QStringList, previewShown);
    TestApp app(41);
    auto &page = app.room<TLogoFramePage>();
    auto &loader = app.room<TLogoFrameLoad>();
    // Only a device report is fed in. The strips must follow it without any operator action, and
    // no write may result.
    app.receive(report(Reg::LMODE, std::uint32_t(mode)));
    QCOMPARE(page.modeStrip(kMain)->currentIndex(), tab);
    QCOMPARE(page.modeStrip(kPreview)->currentIndex(), 0);
    QVERIFY(!loader.isVisible());  // no mode opens the loader
    // Every widget the rows can mention. A widget absent from a row's list must be hidden on that
    // side.
    const QStringList all{"areaDoubleLogo", "groupLogo1", "groupLogo2", "groupLogoFade", "groupCapture", "groupLuma",
                          "groupPicture", "Button_Store", "groupRecordingTime", "areaEraseButtons"};
    for (int side : {kMain, kPreview}) {
        const QStringList &shown = side == kMain ? mainShown : previewShown;
        const QString tag = side == kMain ? QStringLiteral("M") : QStringLiteral("P");
        for (const QString &name : all) {
            QWidget *tab = page.modeStrip(side)->parentWidget();
            // Widgets are found by trying three names in turn: the base name with "M" or "P", then
            // with "Main" or "Preview", then the bare name for a widget shared by both sides.
            QWidget *w = page.findChild<QWidget *>(name + tag);
            if (!w)  // the framing control's places are named "...Main" and "...Preview"
                w = page.findChild<QWidget *>(name + (side == kMain ? QStringLiteral("Main") : QStringLiteral("Preview")));
            if (!w)
                w = page.findChild<QWidget *>(name);
            // The recording-time group and the erase buttons exist only on main. On the preview
            // side the bare-name lookup would find main's widget, so those two are skipped there.
            if (!w || (side == kPreview && (name == "groupRecordingTime" || name == "areaEraseButtons")))
                continue;
            // isVisibleTo(tab) judges visibility relative to the strip's parent, so the check
            // holds even though the window itself is never shown.
            QVERIFY2(w->isVisibleTo(tab) == shown.contains(name), qPrintable(name + " " + tag));
        }
    }
    // In the record modes the logo 1 position edits are disabled.
    if (mode == 1 || mode == 2)
        QVERIFY(!page.sliders()->edit(Reg::LHPOS1M)->isEnabled() && !page.sliders()->edit(Reg::LVPOS1P)->isEnabled());
    QVERIFY(app.take().empty());  // the page shows the device's mode, it never writes it back
}

void TestLogoFramePage::modeTabSendsAndTransferOpensTheLoader()
{
    TestApp app(41);
    auto &page = app.room<TLogoFramePage>();
    auto &loader = app.room<TLogoFrameLoad>();
    QTabBar *strip = page.modeStrip(kMain);
    // Five mode tabs (indexes 0 to 4) plus "Transfer" at index 5. The preview strip has no mode
    // choice at all.
    QCOMPARE(strip->count(), 6);
    QCOMPARE(strip->tabText(5), QStringLiteral("Transfer"));
    QCOMPARE(page.modeStrip(kPreview)->count(), 1);
    // Choosing a tab writes the mode ("1LM"). The report that follows confirms mode 1 before
    // Transfer is tried.
    strip->setCurrentIndex(1);
    QCOMPARE(joined(app.take()), QStringLiteral("1LM"));
    app.receive(report(Reg::LMODE, 1));
    // Opening the loader writes nothing to the device.
    strip->setCurrentIndex(kTransferTab);
    QVERIFY(loader.isVisible());
    QVERIFY(app.take().empty());
    // The device's mode report closes the idle loader; the strip goes back.
    app.receive(report(Reg::LMODE, 0));
    QTRY_VERIFY(!loader.isVisible());
    QCOMPARE(strip->currentIndex(), 0);
    // The loader closed by the operator puts the strip back on the last mode tab.
    strip->setCurrentIndex(kTransferTab);
    QVERIFY(loader.isVisible());
    loader.close();
    QCOMPARE(strip->currentIndex(), 0);
    QVERIFY(app.take().empty());
}

void TestLogoFramePage::selectorChoices_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<int>("input");
    QTest::addColumn<bool>("global");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("sent");
    // slot 1 writes suffix "A" and slot 2 writes "B". Each write is preceded by the input's
    // channel ("5PC"). Position 4 is logo 3, because item 2 is logo 1. In the global rows a
    // lowercase "l" takes the place of "L".
    QTest::newRow("logo 3, per input") << 1 << 5 << false << 4 << "5PC 3LA";
    QTest::newRow("logo 3, global") << 1 << 5 << true << 4 << "5PC 3lA";
    // The animated item writes logo 9 and None writes 0. The normal item with the global flag set
    // writes "0lA".
    QTest::newRow("animated logo 2") << 2 << 2 << false << logo_menu::kAnimated << "2PC 9LB";
    QTest::newRow("none") << 2 << 8 << false << logo_menu::kNone << "8PC 0LB";
    QTest::newRow("normal") << 1 << 1 << true << logo_menu::kNormal << "1PC 0lA";
}

void TestLogoFramePage::selectorChoices()
{
    QFETCH(int, slot);
    QFETCH(int, input);
    QFETCH(bool, global);
    QFETCH(int, position);
    QFETCH(QString, sent);
    TestApp app(41);
    auto &area = app.room<TLogoArea>();
    // A report of 2 on the slot's global register sets the global flag before the choice. take()
    // then drops anything the report caused to be written.
    if (global)
        app.receive(report(slot == 1 ? Reg::LGLOGO1 : Reg::LGLOGO2, 2));
    app.take();
    picture::TSmallCombo *selector = area.selector(slot, input);
    QCOMPARE(selector->count(), logo_menu::kCount);
    // Emitting activated stands in for the operator picking an item from the selector.
    emit selector->activated(position);
    QCOMPARE(joined(app.take()), sent);
    // The selector keeps showing the device's logo ("None") until it answers.
    QCOMPARE(selector->ItemIndex(), logo_menu::kNone);
    // Choosing the normal item clears the area's global flag at once, without waiting for the
    // device to answer.
    if (position == logo_menu::kNormal)
        QVERIFY(!area.global(slot));
}

void TestLogoFramePage::selectorOpeningFollowsTheGlobalFlag()
{
    TestApp app(41);
    auto &area = app.room<TLogoArea>();
    QMenu *menu = area.logoMenu();
    QAction *none = menu->actions().at(logo_menu::kNone);
    QAction *global = menu->actions().at(logo_menu::kGlobal);
    // Prepares the shared logo menu for slot 1 of input 5: which items are enabled and which is
    // checked.
    area.selectorOpening(1, 5);
    QVERIFY(none->isEnabled());
    QVERIFY(!global->isEnabled());  // input 5 has no logo 1
    QVERIFY(menu->actions().at(logo_menu::kNormal)->isChecked());
    // A PCHAN report routes the next per-input report, so LPLOGO1 6 becomes input 5's logo 1. That
    // makes the global item available for input 5.
    app.receive(report(Reg::PCHAN, 5) + report(Reg::LPLOGO1, 6));
    area.selectorOpening(1, 5);
    QVERIFY(global->isEnabled());
    // Choosing global writes input 5's own logo (6) through the lowercase global register, after
    // the channel.
    emit area.selector(1, 5)->activated(logo_menu::kGlobal);
    QCOMPARE(joined(app.take()), QStringLiteral("5PC 6lA"));
    // With a global logo 1 set, opening the menu for any input, here input 3, disables None and
    // checks global.
    app.receive(report(Reg::LGLOGO1, 6));
    area.selectorOpening(1, 3);
    QVERIFY(!none->isEnabled());
    QVERIFY(global->isEnabled() && global->isChecked());
    // The four blank items can never be chosen.
    for (int p = logo_menu::kFirstBlank; p < logo_menu::kNormal; ++p)
        QVERIFY(!menu->actions().at(p)->isEnabled());
}

void TestLogoFramePage::logoReportsOnChannelZeroSetEveryInput()
{
    TestApp app(41);
    auto &area = app.room<TLogoArea>();
    auto &page = app.room<TLogoFramePage>();
    // LPLOGO2 4 lands on input 3 only, because PCHAN 3 came first. Input 2's selector stays at
    // None.
    app.receive(report(Reg::PCHAN, 3) + report(Reg::LPLOGO2, 4));
    QCOMPARE(area.selector(2, 3)->ItemIndex(), *logo_menu::positionOfLogo(4));
    QCOMPARE(area.selector(2, 2)->ItemIndex(), logo_menu::kNone);
    // After PCHAN 0, a logo report applies to every input 1 to 8 and to channel 0 itself. Logo 9
    // shows as the animated item.
    app.receive(report(Reg::PCHAN, 0) + report(Reg::LPLOGO1, 9));
    for (int input = 1; input <= 8; ++input) {
        QCOMPARE(area.logoOf(1, std::uint32_t(input)), 9u);
        QCOMPARE(area.selector(1, input)->ItemIndex(), logo_menu::kAnimated);
    }
    QCOMPARE(area.logoOf(1, 0), 9u);
    // The broadcast of slot 1 leaves slot 2 of input 3 untouched.
    QCOMPARE(area.logoOf(2, 3), 4u);
    // In use, the position controls of a logo work while the input on the
    // output has one (or a global logo is set).
    QVERIFY(page.sliders()->edit(Reg::LHPOS1M)->isEnabled());
    // Input 5 on preview has no logo 2, so its position bar is disabled. The global logo 2 report
    // then enables it.
    app.receive(report(Reg::ICHP, 5));
    QVERIFY(!page.sliders()->scrollBar(Reg::LHPOS2P)->isEnabled());
    app.receive(report(Reg::LGLOGO2, 3));
    QVERIFY(page.sliders()->scrollBar(Reg::LHPOS2P)->isEnabled());
    // The use mode's labels name the logos of the input on main.
    app.receive(report(Reg::ICHM, 3));
    QCOMPARE(page.logoLabel(kMain, 1)->text(), QStringLiteral("Animated Logo"));
    QCOMPARE(page.logoLabel(kMain, 2)->text(), QStringLiteral("Logo n°4"));
    QVERIFY(app.take().empty());
}

void TestLogoFramePage::emptyLogosAndFrames()
{
    TestApp app(41);
    auto &area = app.room<TLogoArea>();
    auto &page = app.room<TLogoFramePage>();
    auto &transition = app.room<picture::TTransitionPage>();
    // 257 is 256 + 1. Bit 0 marks logo 1 (item 2) empty and bit 8 marks the animated logo empty.
    // Logo 2 (bit 1 clear) keeps its name and stays enabled.
    app.receive(report(Reg::LEMPTYL, 257));
    const QList<QAction *> items = area.logoMenu()->actions();
    QCOMPARE(items.at(2)->text(), QStringLiteral("Empty"));
    QVERIFY(!items.at(2)->isEnabled());
    QCOMPARE(items.at(logo_menu::kAnimated)->text(), QStringLiteral("Empty"));
    QVERIFY(!items.at(logo_menu::kAnimated)->isEnabled());
    QCOMPARE(items.at(3)->text(), QStringLiteral("Logo 2"));
    QVERIFY(items.at(3)->isEnabled());
    // Erase button indexes: 0 erases all logos, 2 to 9 are logos 1 to 8, 10 is the animated logo
    // and 10 + k is frame k.
    QCOMPARE(page.eraseButton(2)->text(), QStringLiteral("Erase logo n°1 (Empty)"));
    QCOMPARE(page.eraseButton(3)->text(), QStringLiteral("Erase logo n°2 (Logo 2)"));
    QCOMPARE(page.eraseButton(10)->text(), QStringLiteral("Erase animated logo (Empty)"));
    QCOMPARE(page.eraseButton(0)->text(), QStringLiteral("Erase all logos"));

    // 15 sets bits 0 to 3, so frames 1 to 4 are all empty. Their source buttons, their sync-loss
    // actions (numbered 8 + k) and their fade items are all disabled.
    app.receive(report(Reg::LEMPTYF, 15));
    for (int k = 1; k <= 4; ++k) {
        auto *source = app.child<QPushButton>(QStringLiteral("buttonFrame%1").arg(k));
        QVERIFY(!source->isEnabled());
        QCOMPARE(source->text(), QStringLiteral("Frame %1").arg(k));
        QVERIFY(!app.window->findChild<QAction *>(QStringLiteral("actionSyncLoss%1").arg(8 + k))->isEnabled());
        QVERIFY(transition.fadeFrameCovered(k));
        QCOMPARE(page.eraseButton(10 + k)->text(), QStringLiteral("Erase frame n°%1 (Empty)").arg(k));
    }
    // With every frame covered, the fade-frame label itself hides.
    QVERIFY(transition.fadeFrameLabel()->isHidden());
    // Frame 2 recorded: its button, item and fade come back, under its name.
    app.receive(report(Reg::LEMPTYF, 13));
    auto *frame2 = app.child<QPushButton>(QStringLiteral("buttonFrame2"));
    QVERIFY(frame2->isEnabled());
    QCOMPARE(frame2->text(), QStringLiteral("Frame 2"));
    QVERIFY(!transition.fadeFrameCovered(2));
    QVERIFY(!transition.fadeFrameLabel()->isHidden());
    QCOMPARE(transition.item(picture::TTransitionPage::fadeFrameItem(2))->text(), QStringLiteral("Fade frame n°2 (Frame 2)"));
    QCOMPARE(area.frameMenu()->actions().at(3)->text(), QStringLiteral("Frame 2"));

    // The operator renames logo 2 and frame 2 (the Customize window): every caption follows.
    app.shell().settings.names.logos[1] = QStringLiteral("Sponsor");
    app.shell().settings.names.frames[1] = QStringLiteral("Stage");
    app.window->namesChanged();
    QCOMPARE(area.logoMenu()->actions().at(3)->text(), QStringLiteral("Sponsor"));
    QCOMPARE(area.frameMenu()->actions().at(3)->text(), QStringLiteral("Stage"));
    QCOMPARE(page.eraseButton(3)->text(), QStringLiteral("Erase logo n°2 (Sponsor)"));
    QCOMPARE(transition.item(picture::TTransitionPage::fadeFrameItem(2))->text(), QStringLiteral("Fade frame n°2 (Stage)"));
    QVERIFY(app.take().empty());
}

void TestLogoFramePage::pictureInformationInAnyOrder()
{
    TestApp app(41);
    auto &area = app.room<TLogoArea>();
    // The main output is 1024 by 768. Each picture below is compared to it.
    app.receive(report(Reg::OHSIZM, 1024) + report(Reg::OVSIZM, 768));
    // The size comes first, then the index: the record is still the picture's.
    app.receive(report(Reg::LINFPIXELSIZ, 1280) + report(Reg::LINFLINESIZ, 1024) + report(Reg::LINFINDEX, 3));
    QCOMPARE(area.info(3).width, 1280u);
    QVERIFY(area.info(3).largerThanOutput);
    QVERIFY(!area.logoMenu()->actions().at(4)->isEnabled());
    // The index first, then the sizes.
    app.receive(report(Reg::LINFINDEX, 3) + report(Reg::LINFPIXELSIZ, 200) + report(Reg::LINFLINESIZ, 100));
    QCOMPARE(area.info(3).lines, 100u);
    QVERIFY(!area.info(3).largerThanOutput);
    QVERIFY(area.logoMenu()->actions().at(4)->isEnabled());
    // Wider but not taller is not larger.
    app.receive(report(Reg::LINFINDEX, 102) + report(Reg::LINFPIXELSIZ, 2000) + report(Reg::LINFLINESIZ, 500));
    QVERIFY(!area.info(102).largerThanOutput);
    app.receive(report(Reg::LINFLINESIZ, 800));
    QVERIFY(area.info(102).largerThanOutput);
    QVERIFY(!area.frameMenu()->actions().at(3)->isEnabled());
    // Frame 2 holds a picture too large for the output: it cannot be switched
    // nor faded through, even after the next report of the empty frames.
    app.receive(report(Reg::LEMPTYF, 0));
    auto &transition = app.room<picture::TTransitionPage>();
    QVERIFY(transition.fadeFrameCovered(2));
    QVERIFY(!transition.fadeFrameCovered(1));
    QVERIFY(!app.child<QPushButton>(QStringLiteral("buttonFrame2"))->isEnabled());
    QVERIFY(app.child<QPushButton>(QStringLiteral("buttonFrame1"))->isEnabled());
    QVERIFY(app.take().empty());
}

void TestLogoFramePage::positionsTakeTheChannelStepOnce()
{
    TestApp app(41);
    auto &page = app.room<TLogoFramePage>();
    // The device's channel is 1 while main shows input 3 and preview shows input 4, in use mode.
    app.receive(report(Reg::PCHAN, 1) + report(Reg::ICHM, 3) + report(Reg::ICHP, 4) + report(Reg::LMODE, 0));
    // Input 3's logo 1 position is shown on main, input 4's on preview.
    app.receive(report(Reg::PCHAN, 3) + report(Reg::LHPOS1M, 77) + report(Reg::PCHAN, 1));
    QCOMPARE(page.sliders()->scrollBar(Reg::LHPOS1M)->value(), 77);
    app.take();
    QScrollBar *bar = page.sliders()->scrollBar(Reg::LHPOS1M);
    // One step from 77 gives 78. The write is preceded by "3PC" because the device's channel (1)
    // is not the input on main.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(joined(app.take()), QStringLiteral("3PC 78LH"));
    // No second channel request until the device reports PCHAN.
    page.sliders()->slider(Reg::LVPOS2M)->send(20);
    QCOMPARE(joined(app.take()), QStringLiteral("20Lv"));
    app.receive(report(Reg::PCHAN, 1));
    // The preview logo 1 vertical scrollbar takes the step as well.
    page.sliders()->scrollBar(Reg::LVPOS1P)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(app.take().front(), std::string("4PC"));
    // A lost link clears the request.
    QVERIFY(page.channelRequest().pending());
    loseLink(app);
    QVERIFY(!page.channelRequest().pending());
    reconnect(app);
    // A frame on main has no channel: the value goes alone.
    app.receive(report(Reg::PCHAN, 1) + report(Reg::ICHM, 10));
    page.sliders()->slider(Reg::LHPOS2M)->send(5);
    QCOMPARE(joined(app.take()), QStringLiteral("5Lh"));
    QVERIFY(!page.channelRequest().pending());
}

void TestLogoFramePage::transparencyAndFade()
{
    TestApp app(41);
    // On channel 0, LPLOGO1 2 gives every input a logo 1, including input 1 on main, so the
    // transparency controls are enabled.
    app.receive(report(Reg::PCHAN, 0) + report(Reg::LPLOGO1, 2) + report(Reg::ICHM, 1));
    app.take();
    auto *bar = app.child<QScrollBar>(QStringLiteral("ScrollBar_LTRANS1M"));
    QVERIFY(bar->isEnabled());
    auto *edit = app.child<QLineEdit>(QStringLiteral("Edit_LTRANS1M"));
    QCOMPARE(bar->maximum(), 150);
    // The bar runs at ten steps per unit. Position 75 writes 7, and the report of 7 puts the thumb
    // at 70.
    bar->setSliderPosition(75);  // a move of the thumb
    QCOMPARE(joined(app.take()), QStringLiteral("7TL"));
    app.receive(report(Reg::LTRANS1M, 7));
    QCOMPARE(bar->value(), 70);
    QCOMPARE(edit->text(), QStringLiteral("7"));
    // At ten steps per unit, the bar's maximum of 150 makes 15 the top value. 16 is refused and
    // the current value (7) is written again.
    typeInto(edit, QStringLiteral("16"));
    QCOMPARE(joined(app.take()), QStringLiteral("7TL"));  // refused: the current value again
    typeInto(edit, QStringLiteral("12"));
    QCOMPARE(joined(app.take()), QStringLiteral("12TL"));
    // A non-number writes nothing and is told to the operator through the prompter, once.
    typeInto(edit, QStringLiteral("x"));
    QVERIFY(app.take().empty());
    QCOMPARE(app.prompter->told.size(), std::size_t(1));

    auto *fade = app.child<QLineEdit>(QStringLiteral("Edit_LLOGODURM"));
    // The duration is in hundredths of a second: 50 shows as "0.5" on both sides, and "2" writes
    // 200.
    app.receive(report(Reg::LLOGODUR, 50));
    QCOMPARE(fade->text(), QStringLiteral("0.5"));
    QCOMPARE(app.child<QLineEdit>(QStringLiteral("Edit_LLOGODURP"))->text(), QStringLiteral("0.5"));
    typeInto(fade, QStringLiteral("2"));
    QCOMPARE(joined(app.take()), QStringLiteral("200Ld"));
    // Each refused entry writes the value last reported (50) again. The 200 written above was
    // never reported back.
    for (const char *refused : {"4", "0", "3", "abc"}) {
        typeInto(fade, QString::fromLatin1(refused));
        QCOMPARE(joined(app.take()), QStringLiteral("50Ld"));
    }
}

void TestLogoFramePage::storeIntoALogoMemory()
{
    TestApp app(41);
    auto &page = app.room<TLogoFramePage>();
    auto &bar = app.room<TStoringBar>();
    // Bit 3 of 8 marks logo 4 empty. Mode 1 records fixed logos from a 200 by 100 capture, with no
    // store running.
    app.receive(report(Reg::LEMPTYL, 8) + report(Reg::LMODE, 1) + report(Reg::LPIXELSIZCAP, 200) +
                report(Reg::LLINESIZCAP, 100) + report(Reg::LSTORE, 0));
    app.take();
    page.storePressed(kMain);
    QMenu *list = page.storeList();
    // The record-logo list offers only memories 1 to 8, under their names. The animated memory is
    // not among them.
    QCOMPARE(visibleEntries(list),
             QStringList({"None", "-", "Record logo n°1 (Logo 1)", "Record logo n°2 (Logo 2)",
                          "Record logo n°3 (Logo 3)", "Record logo n°4 (Empty)", "Record logo n°5 (Logo 5)",
                          "Record logo n°6 (Logo 6)", "Record logo n°7 (Logo 7)", "Record logo n°8 (Logo 8)"}));
    storeEntry(list, QStringLiteral("Record logo n°4 (Empty)"))->trigger();
    // "4LC" selects memory 4, then "1LR" starts the store.
    QCOMPARE(joined(app.take()), QStringLiteral("4LC 1LR"));

    // The bar opens on the device's report that memory 4 is storing, not on the write.
    app.receive(report(Reg::LCURRENT, 4) + report(Reg::LSTORE, 1));
    QVERIFY(bar.isVisible());
    QCOMPARE(bar.windowTitle(), QStringLiteral("Please Wait ..... Record logo n°4 "));
    QCOMPARE(bar.gauge()->maximum(), 3);  // 60000 bytes at the default tempo 240
    QCOMPARE(page.storeButton(kMain)->text(), QStringLiteral("STORING"));
    QVERIFY(page.storeButton(kMain)->isChecked());
    // Ten seconds pass while the gauge stays capped at its maximum of 3.
    for (int s = 0; s < 10; ++s)
        app.oneSecond();
    QCOMPARE(page.storeCycle().seconds(), 10);
    QCOMPARE(bar.gauge()->value(), 3);
    // The end of the store (LSTORE 0) asks for the information of all nine logos and clears the
    // storing state.
    app.receive(report(Reg::LEMPTYL, 0) + report(Reg::LSTORE, 0));
    QCOMPARE(joined(app.take()), QStringLiteral("1LI 2LI 3LI 4LI 5LI 6LI 7LI 8LI 9LI"));
    QCOMPARE(page.storeButton(kMain)->text(), QStringLiteral("STORE"));
    QVERIFY(!page.storeButton(kMain)->isChecked());
    QVERIFY(!bar.isVisible());
    const app::TextFileLines file = app::readTextLines(page.timingFilePath());
    // The measured tempo replaces the fixed-logo line, while the animated-logo line keeps 65535.
    QVERIFY(std::find(file.lines.begin(), file.lines.end(), "TempoFixedLogo=983") != file.lines.end());
    QVERIFY(std::find(file.lines.begin(), file.lines.end(), "TempoAnimatedLogo=65535") != file.lines.end());
    // The next store expects the measured time.
    QCOMPARE(page.expectedStoreSeconds(), 10);
}

void TestLogoFramePage::abortedStoreCalibratesNothing()
{
    TestApp app(41);
    auto &page = app.room<TLogoFramePage>();
    auto &bar = app.room<TStoringBar>();
    // Mode 2 records the animated logo: 100 by 50, ten frames.
    app.receive(report(Reg::LMODE, 2) + report(Reg::LPIXELSIZCAP, 100) + report(Reg::LLINESIZCAP, 50) +
                report(Reg::LNFRAMESCAP, 10) + report(Reg::LSTORE, 0));
    page.storePressed(kMain);
    QCOMPARE(visibleEntries(page.storeList()), QStringList({"None", "-", "Record animated logo (Animated Logo)"}));
    storeEntry(page.storeList(), QStringLiteral("Record animated logo (Animated Logo)"))->trigger();
    // The animated logo is memory 9.
    QCOMPARE(joined(app.take()), QStringLiteral("9LC 1LR"));
    app.receive(report(Reg::LSTORE, 1));
    QCOMPARE(bar.gauge()->maximum(), 1614);
    for (int s = 0; s < 5; ++s)
        app.oneSecond();
    // Abort writes "1Lr". The end report that follows must not count as a measured store.
    bar.abortButton()->click();
    QCOMPARE(joined(app.take()), QStringLiteral("1Lr"));
    app.receive(report(Reg::LSTORE, 0));
    QVERIFY(!bar.isVisible());  // aborted: no closing fill
    QVERIFY(!bar.fillTimer()->isActive());
    // After an abort, the timing file is either absent or holds only the two default lines.
    QVERIFY(!QFile::exists(page.timingFilePath()) ||
            app::readTextLines(page.timingFilePath()).lines ==
                std::vector<std::string>({"TempoAnimatedLogo=65535", "TempoFixedLogo=240"}));

    // A store that ends before its time fills the gauge, then the bar closes.
    app.receive(report(Reg::LSTORE, 1));
    app.oneSecond();
    app.receive(report(Reg::LSTORE, 0));
    QVERIFY(bar.isVisible());
    QVERIFY(bar.fillTimer()->isActive());
    // Each tick fills half of what remains, so a dozen ticks reach the maximum. The bound of 50
    // keeps the loop finite if the bar never closes.
    int ticks = 0;
    while (bar.isVisible() && ticks < 50) {
        bar.fillTick();
        ++ticks;
    }
    QVERIFY(!bar.isVisible());
    QVERIFY(ticks <= 12);  // half of what is left each time
    QCOMPARE(bar.gauge()->value(), bar.gauge()->maximum());
}

void TestLogoFramePage::unwritableTimingFileIsToldAfterTheReport()
{
    TestApp app(41);
    auto &page = app.room<TLogoFramePage>();
    // A folder where the timing file should be: the measured time cannot be written.
    QVERIFY(QDir().mkpath(page.timingFilePath()));
    // LSTORE 0 then 1 in one batch is a store starting. It ends four seconds later.
    app.receive(report(Reg::LMODE, 1) + report(Reg::LPIXELSIZCAP, 200) + report(Reg::LLINESIZCAP, 100) +
                report(Reg::LSTORE, 0) + report(Reg::LSTORE, 1));
    for (int s = 0; s < 4; ++s)
        app.oneSecond();
    app.receive(report(Reg::LSTORE, 0));
    // A message box runs an event loop: none may turn inside the report.
    QVERIFY(app.prompter->told.isEmpty());
    // The error arrives only after the report has been handled. QTRY waits for it.
    QTRY_COMPARE(app.prompter->told.size(), qsizetype(1));
    QCOMPARE(app.prompter->kinds.back(), app::MessagePrompter::Kind::Error);
    QVERIFY(app.prompter->told.front().contains(QStringLiteral("VarnelSerieLogo.ini")));
}

void TestLogoFramePage::namesWithAnAmpersandShowAsWritten()
{
    TestApp app(41);
    auto &page = app.room<TLogoFramePage>();
    auto &area = app.room<TLogoArea>();
    auto &names = app.shell().settings.names;
    // logos[0] is logo 1, frames[1] is frame 2, inputs[2] is input 3 and audio[3] is audio channel
    // 4.
    names.logos[0] = QStringLiteral("R&D");
    names.frames[1] = QStringLiteral("Q&A");
    names.inputs[2] = QStringLiteral("Cam & Mic");
    names.audio[3] = QStringLiteral("L&R");
    app.window->namesChanged();
    app.receive(report(Reg::LEMPTYL, 0) + report(Reg::LEMPTYF, 0) + report(Reg::LMODE, 1));
    page.storePressed(kMain);
    QAction *record = storeEntry(page.storeList(), QStringLiteral("Record logo n°1 (R&&D)"));
    QVERIFY(record);
    // Every caption built from a name doubles its "&", so none marks an accelerator.
    const std::vector<std::pair<QString, QString>> captions{
        {QStringLiteral("STORE list"), record->text()},
        {QStringLiteral("logo menu"), area.logoMenu()->actions().at(2)->text()},
        {QStringLiteral("frame menu"), area.frameMenu()->actions().at(3)->text()},
        {QStringLiteral("erase button"), page.eraseButton(2)->text()},
        {QStringLiteral("fade frame"),
         app.room<picture::TTransitionPage>().item(picture::TTransitionPage::fadeFrameItem(2))->text()},
        {QStringLiteral("loader destination"),
         app.room<TLogoFrameLoad>().destinationList()->PopUpMenu()->actions().at(2)->text()},
        {QStringLiteral("sync-loss input"), app.window->findChild<QAction *>(QStringLiteral("actionSyncLoss3"))->text()},
        {QStringLiteral("sync-loss frame"), app.window->findChild<QAction *>(QStringLiteral("actionSyncLoss10"))->text()},
        {QStringLiteral("audio channel"), app.window->findChild<QRadioButton *>(QStringLiteral("RadioButton_ACHANM4"))->text()},
    };
    // The expected texts, in the same order as the captions list, once the accelerator doubling is
    // undone.
    const QStringList shown{"Record logo n°1 (R&D)", "R&D", "Q&A", "Erase logo n°1 (R&D)", "Fade frame n°2 (Q&A)",
                            "Logo n°1 (R&D)", "Cam & Mic", "Q&A", "L&R"};
    // Each caption must reduce to the written name and define no mnemonic key.
    for (std::size_t i = 0; i < captions.size(); ++i)
        QVERIFY2(picture::withoutAccelerator(captions[i].second) == shown[qsizetype(i)] &&
                     !QKeySequence::mnemonic(captions[i].second).count(),
                 qPrintable(captions[i].first + QStringLiteral(": ") + captions[i].second));
    // The storing text is the name as written.
    record->trigger();
    // The storing text keeps the single "&", and the write is memory 1 followed by the start.
    QCOMPARE(page.storingText(), QStringLiteral("Record logo n°1 (R&D)"));
    QCOMPARE(joined(app.take()), QStringLiteral("1LC 1LR"));
}

void TestLogoFramePage::eraseButtonsRunAnEraseCycle()
{
    TestApp app(41);
    auto &page = app.room<TLogoFramePage>();
    auto &bar = app.room<TStoringBar>();
    // Mode 4 is erase logo with no store running. Button 2 erases logo 1.
    app.receive(report(Reg::LMODE, 4) + report(Reg::LSTORE, 0));
    app.take();
    QVERIFY(page.eraseButton(2)->isVisibleTo(&page));
    page.eraseButton(2)->click();
    // An erase writes the mode again (4LM), the memory (1LC) and the start (1LR).
    QCOMPARE(joined(app.take()), QStringLiteral("4LM 1LC 1LR"));
    app.receive(report(Reg::LSTORE, 1));
    // An erase opens no bar and its cycle counts no seconds.
    QVERIFY(!bar.isVisible());  // an erase shows no bar
    app.oneSecond();
    QCOMPARE(page.storeCycle().seconds(), 0);
    app.receive(report(Reg::LSTORE, 0));
    // The end of an erase asks for the nine logos' information and puts the device back in use
    // (0LM).
    QCOMPARE(joined(app.take()), QStringLiteral("1LI 2LI 3LI 4LI 5LI 6LI 7LI 8LI 9LI 0LM"));
    // Button 1 writes erase-frame mode (5LM) with memory 0. Button 14 is frame 4 (10 + 4), hence
    // 4LC.
    page.eraseButton(1)->click();
    QCOMPARE(joined(app.take()), QStringLiteral("5LM 0LC 1LR"));
    page.eraseButton(14)->click();
    QCOMPARE(joined(app.take()), QStringLiteral("5LM 4LC 1LR"));
}

void TestLogoFramePage::aDumpRepeatsNoStoreAction()
{
    TestApp app(41);
    // Mode changes and end reports with no store started write nothing and create no timing file.
    app.receive(report(Reg::LMODE, 4) + report(Reg::LSTORE, 0) + report(Reg::LSTORE, 0));
    app.receive(report(Reg::LMODE, 1) + report(Reg::LPIXELSIZCAP, 200) + report(Reg::LLINESIZCAP, 100) +
                report(Reg::LSTORE, 0));
    QVERIFY(app.take().empty());
    auto &page = app.room<TLogoFramePage>();
    QVERIFY(!QFile::exists(page.timingFilePath()));
    // The link lost during a store: after the reconnect the dump's "LR0" ends nothing.
    app.receive(report(Reg::LSTORE, 1));
    loseLink(app);
    QVERIFY(!app.room<TStoringBar>().isVisible());
    reconnect(app);
    // The "LR0" after the reconnect writes nothing. The timing file now holds only the defaults,
    // so no tempo was measured.
    app.receive(report(Reg::LSTORE, 0));
    QVERIFY(app.take().empty());
    QCOMPARE(app::readTextLines(page.timingFilePath()).lines,
             std::vector<std::string>({"TempoFixedLogo=240", "TempoAnimatedLogo=65535"}));
}

void TestLogoFramePage::recordingTimeBox()
{
    TestApp app(41);
    auto &page = app.room<TLogoFramePage>();
    // LTIMECAP is in tenths of a second: 30 shows "3s" and 5 shows "0.5s". The frame-rate part
    // stays at 30fps.
    app.receive(report(Reg::REFFRQM, 6000) + report(Reg::LREFRESHCAP, 40) + report(Reg::LTIMECAP, 30));
    QCOMPARE(page.recordingTimeBox()->text(), QStringLiteral("3s-30fps"));
    QCOMPARE(page.recordingTimeBar()->value(), 30);
    app.receive(report(Reg::LTIMECAP, 5));
    QCOMPARE(page.recordingTimeBox()->text(), QStringLiteral("0.5s-30fps"));
    QVERIFY(app.take().empty());
    // One step from 5 writes 6.
    page.recordingTimeBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(joined(app.take()), QStringLiteral("6LZ"));
}

void TestLogoFramePage::recordFrameShowsThePictureSliders()
{
    TestApp app(41);
    // In record frame, the logo page's picture controls show the picture registers HPOSM and
    // VSIZP.
    app.receive(report(Reg::LMODE, 3) + report(Reg::HPOSM, 90) + report(Reg::VSIZP, 33));
    QCOMPARE(app.child<QScrollBar>(QStringLiteral("ScrollBar_LogoHPOSM"))->value(), 90);
    QCOMPARE(app.child<QLineEdit>(QStringLiteral("Edit_LogoVSIZP"))->text(), QStringLiteral("33"));
    app.child<QScrollBar>(QStringLiteral("ScrollBar_LogoHPOSM"))->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(app.take().back(), std::string("91HP"));
}

void TestLogoFramePage::settingsWindowLeftEndsARecordMode()
{
    TestApp app(41);
    auto &page = app.room<TLogoFramePage>();
    // A shown, exposed window is needed for window activation to change for real.
    app.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.window.get()));
    app.receive(report(Reg::LMODE, 1));
    // Another window became active: the mode stays.
    QWidget *settings = app.startupWindow("TForm_Settings");
    settings->show();
    QApplication::setActiveWindow(settings);
    QTRY_COMPARE(QApplication::activeWindow(), settings);
    // The Settings window is still active here, so settingsDeactivated leaves the record mode
    // alone.
    page.settingsDeactivated();
    QTest::qWait(10);
    QVERIFY(app.take().empty());
    // The operator goes back to the main window: the Settings window loses the
    // activation and the device goes back to use.
    QString sent;
    QApplication::setActiveWindow(app.window.get());
    // The write arrives after the activation change, so takes are collected until "0LM" shows up.
    // The later wait and take check that nothing else follows.
    QTRY_VERIFY((sent += joined(app.take())).contains(QStringLiteral("0LM")));
    QTest::qWait(10);
    sent += joined(app.take());
    QCOMPARE(sent, QStringLiteral("0LM"));
    // In use nothing is sent.
    app.receive(report(Reg::LMODE, 0));
    page.settingsDeactivated();
    QTest::qWait(10);
    QVERIFY(app.take().empty());
}

QTEST_MAIN(TestLogoFramePage)
#include "tst_logo_frame_page.moc"
