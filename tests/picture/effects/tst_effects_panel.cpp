// The effects panel over the whole application: the groups each effect type
// shows; durations typed in seconds (read exactly, refused outside 0.5..25 s
// with the device's value sent again once it has reported one); holding; the size link and the 1:1
// buttons; the opening and closing choices, spin boxes and edits with their
// focus passing; the border table; reports moving the sliders; the lock while
// the shown effect runs; the demonstration strip and its timer.
#include "picture/effects/effects_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::picture::test;

namespace {

/// Key 9 pressed and given `type`; the writes so far taken.
void userKeyOfType(EffectsFixture &f, std::uint32_t type)
{
    // The fixture's sent() returns the writes made since its previous call, joined by spaces, and
    // clears them; calling it here drops the load and type writes so that each test compares only
    // what its own steps send.
    f.press(9);
    f.chooseType(9, type);
    f.sent();
}

// The text is set directly and then committed with Return, so the edit's own Return handling
// parses and sends it just as it would after typing.
void enter(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Frame i is filled with grey level i, so reading a pixel's grey value later tells which frame is
// on show; n must stay at most 256 to keep every level in QColor's 0..255 range.
QVector<QPixmap> frames(int n)
{
    QVector<QPixmap> out;
    for (int i = 0; i < n; ++i) {
        QPixmap pm(TEffectsPanel::kDemoShownSize, TEffectsPanel::kDemoShownSize);
        pm.fill(QColor(i, i, i));
        out << pm;
    }
    return out;
}

}  // namespace

class TestEffectsPanel : public QObject {
    Q_OBJECT
private slots:
    void groupsOfEachType_data();
    void groupsOfEachType();
    void durationTypedInSeconds_data();
    void durationTypedInSeconds();
    void holding();
    void oneToOneAndSizeLink();
    void openingAndClosing();
    void spinBoxAndEditPassTheFocus();
    void borderOptionTable_data();
    void borderOptionTable();
    void reportsMoveTheSliders();
    void runningEffectLocksItsDuration();
    void demoStripIsCutIntoFrames();
    void demoPlaysOnlyWithAStripOnAVisiblePanel();
};

// Each row gives eight visibility flags and two enabled flags for the opening buttons. For
// example, Fade's "10000000" shows only the duration group, and its "01" leaves Cut In disabled
// and Fade In enabled.
void TestEffectsPanel::groupsOfEachType_data()
{
    QTest::addColumn<int>("type");
    // duration, holding, mask tab, PiP tab, border tab, intensity, closing group, opening duration
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("openings");  // Cut In, Fade In enabled
    QTest::newRow("Cut") << int(kEffectCut) << "00000000" << "10";
    QTest::newRow("Fade") << int(kEffectFade) << "10000000" << "01";
    QTest::newRow("Title") << int(kEffectTitle) << "11100111" << "11";
    QTest::newRow("PiP") << int(kEffectPip) << "11111011" << "11";
}

void TestEffectsPanel::groupsOfEachType()
{
    QFETCH(int, type);
    EffectsFixture f;
    userKeyOfType(f, std::uint32_t(type));
    TEffectsPanel &p = f.panel();
    QTabWidget *tabs = p.parameterTabs();
    const bool tabsShown = !tabs->isHidden();
    // The tab flags are ANDed with the tab widget's own visibility because a tab can report itself
    // visible while the whole widget is hidden. Rows are judged by their slider's or spin box's
    // parent, since a group is hidden as a whole.
    const bool flags[] = {!p.durationBar()->parentWidget()->isHidden(),
                            !p.holding()->isHidden(),
                            tabsShown && tabs->isTabVisible(0),
                            tabsShown && tabs->isTabVisible(1),
                            tabsShown && tabs->isTabVisible(2),
                            !p.intensity()->scrollBar()->parentWidget()->isHidden(),
                            !p.group("groupClosing")->isHidden(),
                            !p.animationSpin(true)->parentWidget()->isHidden()};
    QString shown;
    for (bool b : flags)
        shown += b ? QLatin1Char('1') : QLatin1Char('0');
    QTEST(shown, "shown");
    QString openings;
    // v = 0 is Cut In and v = 1 is Fade In, matching the order of the "openings" column.
    for (std::uint32_t v = 0; v < 2; ++v)
        openings += p.animationButton(true, v)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QTEST(openings, "openings");
    if (type == kEffectTitle) {
        // A title shows the vertical mask only.
        QVERIFY(p.slider(Reg::EFFPA)->scrollBar()->isHidden());
        QVERIFY(!p.slider(Reg::EFFPB)->scrollBar()->isHidden());
        QVERIFY(p.slider(Reg::EFFPC)->scrollBar()->isHidden());
        QVERIFY(!p.slider(Reg::EFFPD)->scrollBar()->isHidden());
        // oneToOne(true) is the horizontal button tied to EFFPC, as the 1:1 test shows, so a title
        // keeps only the vertical one.
        QVERIFY(p.sizeLink()->isHidden() && p.oneToOne(true)->isHidden() && !p.oneToOne(false)->isHidden());
    }
    if (type == kEffectPip)
        QVERIFY(!p.framingHost()->isHidden());
}

void TestEffectsPanel::durationTypedInSeconds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("shown");  // the edit afterwards
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("reported");  // the device has reported its duration
    // Typed text is read as seconds and sent as tenths: "1,5s" accepts the comma and drops the
    // unit, 1.5 s becomes 15, "15ED" is sent, and the edit is rewritten as "1.5s". A refused value
    // sends the device's last report, 40, again, while the edit goes back to the slot's 20 tenths,
    // shown as "2s".
    QTest::newRow("1.5") << "1.5" << "15ED" << "1.5s" << "" << true;
    QTest::newRow("1,5s") << "1,5s" << "15ED" << "1.5s" << "" << true;
    QTest::newRow("2.50 is 25 tenths") << "2.50" << "25ED" << "2.5s" << "" << true;
    QTest::newRow("1.1 is 11 tenths") << "1.1" << "11ED" << "1.1s" << "" << true;
    QTest::newRow("25 is the longest") << "25" << "250ED" << "25s" << "" << true;
    QTest::newRow("25.1 is no duration") << "25.1" << "40ED" << "2s" << "" << true;
    QTest::newRow("25.5 is holding: the button's") << "25.5" << "40ED" << "2s" << "" << true;
    QTest::newRow("30 s is above 255 tenths") << "30" << "40ED" << "2s" << "" << true;
    QTest::newRow("0.4 s is below the register's 5") << "0.4" << "40ED" << "2s" << "" << true;
    QTest::newRow("0") << "0" << "40ED" << "2s" << "" << true;
    // With no report from the device there is nothing to resend, so a refusal sends nothing at
    // all.
    QTest::newRow("refused before any report") << "30" << "" << "2s" << "" << false;
    // 1.25 s would be 12.5 tenths, which is not a whole number; the prompter shows the message,
    // nothing is sent and the typed text stays in the edit.
    QTest::newRow("finer than tenths") << "1.25" << "" << "1.25" << "'12.5' is not a valid integer value" << true;
    QTest::newRow("not a number") << "abc" << "" << "abc" << "'abc' is not a valid floating point value" << true;
}

void TestEffectsPanel::durationTypedInSeconds()
{
    QFETCH(QString, text);
    QFETCH(bool, reported);
    EffectsFixture f;
    userKeyOfType(f, kEffectFade);
    // Reports arrive as register code, value and CRLF, while writes are value then code; "ED40"
    // makes 40 tenths the device's known duration.
    if (reported)
        f.receive("ED40\r\n");
    QLineEdit *edit = f.panel().durationEdit();
    enter(edit, text);
    QTEST(f.sent(), "sent");
    QTEST(edit->text(), "shown");
    QFETCH(QString, told);
    QCOMPARE(f.app.prompter->told, told.isEmpty() ? QStringList() : QStringList{told});
    QFETCH(QString, sent);
    // Only an accepted value reaches the slot and the bar: "25ED" leaves 25 in both. A refusal or
    // an error leaves the slot at the 20 tenths the user key was loaded with.
    if (!sent.isEmpty() && sent != QLatin1String("40ED")) {
        const int tenths = sent.chopped(2).toInt();
        QCOMPARE(f.model().slot(9).get(Reg::EFFDUR), std::uint32_t(tenths));
        QCOMPARE(f.panel().durationBar()->value(), tenths);
    } else {
        QCOMPARE(f.model().slot(9).get(Reg::EFFDUR), 20u);
    }
}

void TestEffectsPanel::holding()
{
    EffectsFixture f;
    userKeyOfType(f, kEffectTitle);
    TEffectsPanel &p = f.panel();
    // One page step moves the bar from 20 to 30 tenths.
    f.panel().durationBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(f.sent(), QStringLiteral("30ED"));
    f.click(p.holding());
    // Holding is sent as 255, above the 250 longest duration; releasing it sends the 30 that was
    // kept aside and enables the bar and edit again.
    QCOMPARE(f.sent(), QStringLiteral("255ED"));
    QVERIFY(!p.durationBar()->isEnabled() && !p.durationEdit()->isEnabled());
    f.click(p.holding());
    QCOMPARE(f.sent(), QStringLiteral("30ED"));
    QVERIFY(p.durationBar()->isEnabled());
    QCOMPARE(p.durationBar()->value(), 30);

    // A held slot redrawn as a fade: holding pressed, the duration adjustable.
    f.click(p.holding());
    // Holding survives a change of type: a fade keeps its adjustable duration, while a PiP
    // disables the bar again.
    f.chooseType(9, kEffectFade);
    QVERIFY(p.holding()->isChecked());
    QVERIFY(p.durationBar()->isEnabled());
    f.chooseType(9, kEffectPip);
    QVERIFY(p.holding()->isChecked() && !p.durationBar()->isEnabled());
}

void TestEffectsPanel::oneToOneAndSizeLink()
{
    EffectsFixture f;
    userKeyOfType(f, kEffectPip);
    TEffectsPanel &p = f.panel();
    QScrollBar *h = p.slider(Reg::EFFPC)->scrollBar();
    QScrollBar *v = p.slider(Reg::EFFPD)->scrollBar();
    f.click(p.oneToOne(true));
    // 1:1 sends 0 on the horizontal size and disables its scroll bar, while the edit still shows
    // the 128 that was set aside.
    QCOMPARE(f.sent(), QStringLiteral("0ec"));
    QVERIFY(!h->isEnabled());
    QCOMPARE(p.slider(Reg::EFFPC)->edit()->text(), QStringLiteral("128"));  // the size put aside
    f.click(p.oneToOne(true));
    QCOMPARE(f.sent(), QStringLiteral("128ec"));
    QVERIFY(h->isEnabled());

    // The link first brings a 1:1 size back, then both sizes move together.
    f.click(p.oneToOne(false));
    // This drops the vertical 1:1 write, so only the link's own write is compared next.
    f.sent();
    f.click(p.sizeLink());
    QCOMPARE(f.sent(), QStringLiteral("128ed"));
    QVERIFY(!p.oneToOne(true)->isEnabled() && !p.oneToOne(false)->isEnabled() && !p.oneToOne(false)->isChecked());
    h->setSliderPosition(100);
    // While linked, one move sends both sizes, horizontal first, and the vertical bar and the slot
    // follow.
    QCOMPARE(f.sent(), QStringLiteral("100ec 100ed"));
    QCOMPARE(v->value(), 100);
    QCOMPARE(f.model().slot(9).get(Reg::EFFPD), 100u);
    f.click(p.sizeLink());
    QVERIFY(p.oneToOne(true)->isEnabled());
    v->setSliderPosition(90);
    QCOMPARE(f.sent(), QStringLiteral("90ed"));

    // A slot stored at 1:1 shows the button pressed when redrawn.
    f.click(p.oneToOne(true));
    f.press(10);
    f.press(9);
    QVERIFY(p.oneToOne(true)->isChecked() && !h->isEnabled());
}

void TestEffectsPanel::openingAndClosing()
{
    EffectsFixture f;
    userKeyOfType(f, kEffectTitle);
    TEffectsPanel &p = f.panel();
    f.click(p.animationButton(true, 1));
    // animationButton(true, …) writes the opening register EO and animationButton(false, …) writes
    // the closing register EC; v is the value sent.
    QCOMPARE(f.sent(), QStringLiteral("1EO"));
    QCOMPARE(f.model().slot(9).get(Reg::EFFOPEN), 1u);
    QCOMPARE(p.demo().opening(), 1u);  // the demo follows the current key's choice
    f.click(p.animationButton(false, 1));
    QCOMPARE(f.sent(), QStringLiteral("1EC"));
    QCOMPARE(p.demo().closing(), 1u);

    QSpinBox *spin = p.animationSpin(true);
    QLineEdit *edit = p.animationEdit(true);
    spin->setValue(15);
    QCOMPARE(f.sent(), QStringLiteral("15Eo"));
    // The spin box counts tenths, and the edit shows them as seconds.
    QCOMPARE(edit->text(), QStringLiteral("1.5s"));
    f.receive("Eo15\r\n");
    spin->setValue(16);
    spin->setValue(15);  // the device's value: nothing to send
    QCOMPARE(f.sent(), QStringLiteral("16Eo"));
    enter(edit, QStringLiteral("2s"));
    QCOMPARE(spin->value(), 20);
    QCOMPARE(f.sent(), QStringLiteral("20Eo"));
    enter(edit, QStringLiteral("30"));
    // 30 s is refused without a prompt: nothing is sent and the edit shows the spin box's 20
    // tenths again, written as "2.0s".
    QCOMPARE(edit->text(), QStringLiteral("2.0s"));
    QCOMPARE(f.sent(), QString());
    enter(edit, QStringLiteral("1.23"));
    // 1.23 s is 12.3 tenths, so it is refused with the prompter's message and the spin box keeps
    // 20.
    QCOMPARE(f.app.prompter->told, QStringList{QStringLiteral("'12.3' is not a valid integer value")});
    QCOMPARE(spin->value(), 20);

    // The closing spin box sends its own register; a redraw sends nothing.
    p.animationSpin(false)->setValue(5);
    QCOMPARE(f.sent(), QStringLiteral("5Ec"));
    f.press(10);
    f.sent();
    f.press(9);
    QCOMPARE(p.animationSpin(false)->value(), 5);
    // The reload carries the title's type 2 and the stored opening and closing choices 1EO, 20Eo,
    // 1EC and 5Ec in load order.
    QCOMPARE(f.sent(), QStringLiteral("7EI 2EF 20ED 128ea 128eb 128ec 128ed 128ee 128ef 255eg 255eh 0ei 0ej 0eO 1EO "
                                      "20Eo 1EC 5Ec 0es"));  // the load, and nothing from the redraw
    // A cut plays "Cut Out" whatever its closing value.
    f.chooseType(9, kEffectCut);
    QCOMPARE(p.demo().closing(), 0u);
}

void TestEffectsPanel::spinBoxAndEditPassTheFocus()
{
    EffectsFixture f;
    f.app.window->show();
    f.app.window->activateWindow();
    // The focus widget only changes inside the active window, so the test waits for activation
    // before it types.
    QVERIFY(QTest::qWaitForWindowActive(f.app.window.get()));
    userKeyOfType(f, kEffectTitle);
    QSpinBox *spin = f.panel().animationSpin(false);
    QLineEdit *edit = f.panel().animationEdit(false);
    spin->setFocus();
    // A digit typed into the spin box moves the focus to the edit, carrying that digit over;
    // Return then reads "3" as 3 s, which is 30 tenths, and sends "30Ec".
    QTest::keyClick(spin, Qt::Key_3);
    QCOMPARE(QApplication::focusWidget(), edit);
    QCOMPARE(edit->text(), QStringLiteral("3"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(spin->value(), 30);
    QCOMPARE(f.sent(), QStringLiteral("30Ec"));
    // A click on the edit hands the focus back to the spin box, whose Up arrow steps by one tenth,
    // from 30 to 31.
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), spin);
    QTest::keyClick(spin, Qt::Key_Up);  // the arrows stay with the spin box
    QCOMPARE(spin->value(), 31);
    QCOMPARE(QApplication::focusWidget(), spin);
}

void TestEffectsPanel::borderOptionTable_data()
{
    QTest::addColumn<int>("option");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("enabled");  // size, second, shadow colour, "Smooth"
    // Rows give the EFFOPT value, the three row labels ("..." where a row is unused) and four
    // enabled flags; only the Edge option enables "Smooth".
    QTest::newRow("Without") << 0 << QStringList{"...", "...", "..."} << "0000";
    QTest::newRow("Shadow") << 1 << QStringList{"Shadow size", "Shadow intensity", "Shadow color"} << "1110";
    QTest::newRow("Smooth") << 2 << QStringList{"Smooth size", "...", "..."} << "1000";
    QTest::newRow("Edge") << 3 << QStringList{"Edge size", "Edge color", "..."} << "1101";
}

void TestEffectsPanel::borderOptionTable()
{
    QFETCH(int, option);
    EffectsFixture f;
    // Both values arrive as reports with no key pressed, so the panel only displays them.
    f.receive("eO3\r\n");
    f.receive(report(Reg::EFFOPT, std::uint32_t(option)));
    const char *items[] = {"Without", "Shadow", "Smooth", "Edge"};
    QVERIFY(f.child<QRadioButton>(QStringLiteral("radioBorder%1").arg(QLatin1String(items[option])))->isChecked());
    QStringList labels;
    QString enabled;
    // Labels and scroll bars are found by object names built from each stem, so renaming those
    // widgets breaks this lookup.
    for (const char *stem : {"EFFPI", "EFFPJ", "ShadowColor"}) {
        labels << f.child<QLabel>(QStringLiteral("Label_%1").arg(QLatin1String(stem)))->text();
        enabled += f.child(QStringLiteral("ScrollBar_%1").arg(QLatin1String(stem)))->isEnabled() ? QLatin1Char('1')
                                                                                                 : QLatin1Char('0');
    }
    auto *smooth = f.child<QCheckBox>(QStringLiteral("checkSmooth"));
    enabled += smooth->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    QVERIFY(!smooth->isChecked());
    QTEST(labels, "labels");
    QTEST(enabled, "enabled");
    QCOMPARE(f.sent(), QString());  // display only
}

void TestEffectsPanel::reportsMoveTheSliders()
{
    EffectsFixture f;
    userKeyOfType(f, kEffectPip);
    // Key 9 is loaded into memory 7, so reports received while EI is 7 update slot 9. The ee
    // register drives both the EFFPE slider and the intensity bar.
    f.receive("EI7\r\nea77\r\nee66\r\neg12\r\n");
    TEffectsPanel &p = f.panel();
    QCOMPARE(p.slider(Reg::EFFPA)->scrollBar()->value(), 77);
    QCOMPARE(p.slider(Reg::EFFPE)->scrollBar()->value(), 66);
    QCOMPARE(p.intensity()->scrollBar()->value(), 66);
    QCOMPARE(p.slider(Reg::EFFPG)->edit()->text(), QStringLiteral("12"));
    QCOMPARE(f.model().slot(9).get(Reg::EFFPA), 77u);
    QCOMPARE(f.sent(), QString());
}

void TestEffectsPanel::runningEffectLocksItsDuration()
{
    EffectsFixture f;
    userKeyOfType(f, kEffectFade);
    // EB7 and TO1 report that the effect of memory 7, key 9's, is running, which locks the
    // duration, holding and name of that key only.
    f.receive("EI7\r\nEB7\r\nTO1\r\n");
    TEffectsPanel &p = f.panel();
    QVERIFY(!p.durationBar()->isEnabled() && !p.holding()->isEnabled() && !p.effectName()->isEnabled());
    f.press(10);  // another key: not the running one
    // Key 10's type may hide the duration bar, so a hidden bar also counts as unlocked.
    QVERIFY(p.durationBar()->isEnabled() || p.durationBar()->isHidden());
    QVERIFY(p.holding()->isEnabled() && p.effectName()->isEnabled());
    f.press(9);
    // TO0 ends the run and unlocks key 9's controls.
    f.receive("TO0\r\n");
    QVERIFY(p.durationBar()->isEnabled() && p.effectName()->isEnabled());
}

void TestEffectsPanel::demoStripIsCutIntoFrames()
{
    QTemporaryDir dir;
    // The strip is 212 pixels wide: three whole 64-pixel frames, while the last 20 pixels make no
    // frame and are dropped.
    QImage strip(64 * 3 + 20, 64, QImage::Format_RGB32);  // three frames and a remnant
    for (int i = 0; i < 3; ++i) {
        QPainter paint(&strip);
        paint.fillRect(64 * i, 0, 64, 64, QColor(80 * i, 0, 0));
    }
    const QString path = dir.filePath(QString::fromLatin1(TEffectsPanel::kDemoFileName));
    QVERIFY(strip.save(path, "BMP"));
    const QVector<QPixmap> frames = TEffectsPanel::loadDemoStrip(path);
    QCOMPARE(frames.size(), 3);
    QCOMPARE(frames.at(2).size(), QSize(32, 32));
    // Frame 2 was filled with red 80 × 2 = 160, so its centre after scaling shows which frame came
    // out third.
    QCOMPARE(frames.at(2).toImage().pixelColor(16, 16), QColor(160, 0, 0));

    // A missing file, a strip only 40 pixels high and a file that is not an image each give an
    // empty list.
    QVERIFY(TEffectsPanel::loadDemoStrip(dir.filePath(QStringLiteral("missing.bmp"))).isEmpty());
    QImage low(128, 40, QImage::Format_RGB32);
    low.fill(Qt::white);
    QVERIFY(low.save(dir.filePath(QStringLiteral("low.bmp")), "BMP"));
    QVERIFY(TEffectsPanel::loadDemoStrip(dir.filePath(QStringLiteral("low.bmp"))).isEmpty());
    QFile text(dir.filePath(QStringLiteral("text.bmp")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    QVERIFY(TEffectsPanel::loadDemoStrip(text.fileName()).isEmpty());
}

// The 25 ms timer wakes the program only while a strip is loaded and the
// panel is on screen; each tick shows the frame the demo asks for, never past
// the strip's last frame.
void TestEffectsPanel::demoPlaysOnlyWithAStripOnAVisiblePanel()
{
    EffectsFixture f;
    TEffectsPanel &p = f.panel();
    QTimer *timer = p.demoTimer();
    QCOMPARE(timer->interval(), 25);
    f.app.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.app.window.get()));
    QCoreApplication::processEvents();
    // Even with the window exposed, the timer stays stopped until there is a strip.
    QVERIFY(!timer->isActive());  // no strip

    p.setDemoStrip(frames(10));
    QVERIFY(timer->isActive());
    f.app.window->hide();
    QTRY_VERIFY(!timer->isActive());
    f.app.window->show();
    QTRY_VERIFY(timer->isActive());
    // An empty strip stops the timer at once, even while the panel is visible.
    p.setDemoStrip({});
    QVERIFY(!timer->isActive());

    p.setDemoStrip(frames(10));
    // With the timer stopped, only the explicit demoTick calls advance the demo, so the frame
    // sequence below is deterministic.
    timer->stop();
    userKeyOfType(f, kEffectTitle);
    f.click(p.animationButton(true, 1));  // "Fade In"
    // Ticking until the opening phase starts again at counter 0 lines the 33 ticks up with frames
    // 0 to 32.
    while (!p.demo().openingPhase() || p.demo().counter() != 0)
        p.demoTick();
    QList<int> shown;
    for (int i = 0; i < 33; ++i) {
        p.demoTick();
        // Frame i has grey level i, so the grey value of pixel (0, 0) is the index of the frame on
        // show.
        shown << qGray(p.demoPicture()->pixmap().toImage().pixel(0, 0));
    }
    QCOMPARE(shown.mid(0, 4), (QList<int>{0, 1, 2, 3}));
    QCOMPARE(shown.last(), 9);  // frame 32 asked, the strip's last shown
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestEffectsPanel)
#include "tst_effects_panel.moc"
