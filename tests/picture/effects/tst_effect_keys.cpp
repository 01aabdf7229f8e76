// The effect keys over the whole application: which keys each model shows;
// a key press as the exact text on the wire; a type chosen for a key; the
// EFFECT report pressing keys and writing captions; the icons (unavailable,
// lit and normal in turn on the 500 ms tick); the duration menu and the hints;
// the re-query after a full query and the key matched on the next second; the
// slot-send rule while an effect of another user key runs; the presets kept
// for the settings file.
#include "core/model/model_catalogue.h"
#include "picture/effects/effects_fixture.h"

#include <QRadioButton>
#include <QScrollBar>

using namespace varnel;
using namespace varnel::picture;
using namespace varnel::picture::test;

using Icon = TEffectKeys::KeyIcon;
Q_DECLARE_METATYPE(TEffectKeys::KeyIcon)

class TestEffectKeys : public QObject {
    Q_OBJECT
private slots:
    void keysOfEachModel_data();
    void keysOfEachModel();
    void userKeyPressLoadsItsSlot();
    void deviceKeyPressSelectsItsMemory();
    void typeChosenForKeys();
    void effectReportPressesKeys_data();
    void effectReportPressesKeys();
    void iconsShowAvailabilityAndTheActiveKey();
    void unavailableKeyCannotBeSelected();
    void durationMenuAndHints();
    void fullQueryRequeriesAndMatchesAUserKey();
    void editsWaitWhileAnotherUserKeyRuns();
    void presetsAreKeptForTheSettingsFile();
};

void TestEffectKeys::keysOfEachModel_data()
{
    QTest::addColumn<int>("dev");
    QTest::addColumn<QString>("select");  // keys 1..12
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("types");  // Cut, Fade, Title, PiP in the effect menu
    QTest::newRow("VRK610") << 41 << "111111111111" << "111111111111" << "1111";
    QTest::newRow("VRA610") << 43 << "111100000000" << "000000000000" << "1001";
    QTest::newRow("VKA602") << 44 << "111000000000" << "000000000000" << "1110";
    QTest::newRow("VDA602") << 46 << "000000000000" << "000000000000" << "1000";
    QTest::newRow("TRK310") << 70 << "111100111111" << "111100111111" << "1111";
}

void TestEffectKeys::keysOfEachModel()
{
    QFETCH(int, dev);
    EffectsFixture f{std::uint32_t(dev)};
    QString select;
    QString edit;
    for (int k = 1; k <= TEffectKeys::kKeys; ++k) {
        select += f.key(k)->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
        edit += f.keys().edit(k)->isHidden() ? QLatin1Char('0') : QLatin1Char('1');
    }
    QString types;
    for (QAction *a : f.keys().effectMenu()->actions())
        types += a->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
    QTEST(select, "select");
    QTEST(edit, "edit");
    QTEST(types, "types");
    // The effect name box exists where the model has the effect list.
    QCOMPARE(!f.panel().effectName()->isHidden(), app::modelFeatures(f.app.shell().model).effectList);
}

void TestEffectKeys::userKeyPressLoadsItsSlot()
{
    EffectsFixture f;
    f.press(9);
    QCOMPARE(f.sent(), QStringLiteral("7EI 0EF ") + kDefaultLoad);
    QVERIFY(f.key(9)->isChecked());
    QCOMPARE(f.model().currentSlot(), 9);
    QCOMPARE(f.model().loadedSlot(), 9);
    for (int k = 1; k <= 6; ++k)
        QVERIFY(!f.keys().edit(k)->isEnabled());
    QVERIFY(f.keys().edit(9)->isEnabled());
    // Pressed again: loaded again.
    f.press(9);
    QCOMPARE(f.sent(), QStringLiteral("7EI 0EF ") + kDefaultLoad);
    QVERIFY(f.key(9)->isChecked());
}

void TestEffectKeys::deviceKeyPressSelectsItsMemory()
{
    EffectsFixture f;
    f.press(9);
    f.sent();
    f.press(3);
    QCOMPARE(f.sent(), QStringLiteral("3EI"));
    QVERIFY(f.key(3)->isChecked() && !f.key(9)->isChecked());
    QCOMPARE(f.model().loadedSlot(), 9);  // memory 7 keeps key 9
    for (int k = 1; k <= 6; ++k)
        QCOMPARE(f.keys().edit(k)->isEnabled(), k == 3);
    QCOMPARE(f.keys().selectedKey(), 3);
}

void TestEffectKeys::typeChosenForKeys()
{
    EffectsFixture f;
    // A device key that is current: its memory, the type, the type's defaults
    // and the slot, then the key is pressed again.
    f.press(2);
    f.sent();
    f.chooseType(2, kEffectPip);
    QCOMPARE(f.sent(), QStringLiteral("2EI 3EF 20ED 128ea 128eb 128ec 128ed 0ee 0ef 0eg 0eh 0ei 0ej 0eO 0EO 10Eo 0EC "
                                      "10Ec 0es 2EI"));
    QCOMPARE(f.key(2)->text(), QStringLiteral("PiP"));
    QCOMPARE(f.panel().shownType(), std::uint32_t(kEffectPip));
    QVERIFY(f.panel().parameterTabs()->isTabVisible(1));  // the PiP parameters
    QCOMPARE(f.panel().effectName()->ItemIndex(), int(kEffectPip));

    // A user key that is neither current nor the edited memory: its type only.
    f.chooseType(11, kEffectTitle);
    QCOMPARE(f.sent(), QString());
    QCOMPARE(f.key(11)->text(), QStringLiteral("Title"));
    QCOMPARE(f.model().keyType(11), std::uint32_t(kEffectTitle));

    // The current user key: memory 7, then its press loads it with the new type.
    f.press(12);
    f.sent();
    f.chooseType(12, kEffectFade);
    // The memory, the key pressed again: its redraw finds Cut In and Cut Out on
    // a fade and falls back to Fade In and Fade Out; then the slot is loaded.
    QCOMPARE(f.sent(), QStringLiteral("7EI 7EI 1EO 1EC 1EF 20ED 128ea 128eb 128ec 128ed 128ee 128ef 255eg 255eh 0ei 0ej "
                                      "0eO 1EO 10Eo 1EC 10Ec 0es"));
    QCOMPARE(f.model().slot(12).get(Reg::EFFOPEN), 1u);
    QCOMPARE(f.model().slot(12).get(Reg::EFFCLOSE), 1u);
    QVERIFY(f.panel().animationButton(true, 1)->isChecked());

    // The effect name box acts on the current slot.
    f.panel().effectName()->setDroppedDown(true);
    f.keys().effectMenu()->actions().at(kEffectTitle)->trigger();
    QCOMPARE(f.model().keyType(12), std::uint32_t(kEffectTitle));
    QCOMPARE(f.key(12)->text(), QStringLiteral("Title"));
}

void TestEffectKeys::effectReportPressesKeys_data()
{
    QTest::addColumn<QString>("reports");
    QTest::addColumn<QString>("captions");  // first letters of keys 1..6
    QTest::addColumn<int>("pressed");       // the one pressed key, 0 for none
    QTest::addColumn<QString>("smallButtons");
    QTest::newRow("memory 0: keys 1..6 take the type") << "EI0\r\nEF2\r\n" << "TTTTTT" << 0 << "000000";
    QTest::newRow("memory 4: key 4 pressed with its type")
        << "EI4\r\nEF3\r\n" << "CCCPCC" << 4 << "000100";
    QTest::newRow("memory 7 before any choice: key 7 pressed once")
        << "EI7\r\nEF1\r\n" << "CCCCCC" << 7 << "000000";
    QTest::newRow("key 7 pressed by a report: keys 1..6 no longer released")
        << "EI7\r\nEF1\r\nEI5\r\nEF1\r\nEI7\r\nEF1\r\n" << "CCCCFC" << 5 << "000010";
}

void TestEffectKeys::effectReportPressesKeys()
{
    QFETCH(QString, reports);
    QFETCH(int, pressed);
    EffectsFixture f;
    f.receive(reports.toStdString());
    QString captions;
    QString small;
    for (int k = 1; k <= 6; ++k) {
        captions += f.key(k)->text().left(1);
        small += f.keys().edit(k)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    }
    QTEST(captions, "captions");
    QTEST(small, "smallButtons");
    for (int k = 1; k <= 12; ++k)
        QCOMPARE(f.key(k)->isChecked(), k == pressed);
    QCOMPARE(f.sent(), QString());
}

void TestEffectKeys::iconsShowAvailabilityAndTheActiveKey()
{
    EffectsFixture f;
    f.receive("EB3\r\n");
    QList<Icon> looks;
    for (int i = 0; i < 4; ++i) {
        f.app.tick();
        looks << f.keys().keyIcon(3);
    }
    QCOMPARE(looks, (QList<Icon>{Icon::Lit, Icon::Normal, Icon::Lit, Icon::Normal}));
    QCOMPARE(f.keys().keyIcon(2), Icon::Normal);

    // The device offers only cuts and fades: a title key is marked.
    f.chooseType(10, kEffectTitle);
    f.receive("EE3\r\n");
    QCOMPARE(f.keys().keyIcon(10), Icon::Normal);  // the report resets every icon
    f.app.tick();
    QCOMPARE(f.keys().keyIcon(10), Icon::Unavailable);
    QCOMPARE(f.keys().keyIcon(9), Icon::Normal);

    // A model without the marks never shows them.
    EffectsFixture single(44);
    single.chooseType(3, kEffectPip);
    single.receive("EE1\r\n");
    single.app.tick();
    QCOMPARE(single.keys().keyIcon(3), Icon::Normal);
    // The active user key blinks too.
    f.receive("EB7\r\n");
    f.press(8);
    f.app.tick();
    const Icon first = f.keys().keyIcon(8);
    f.app.tick();
    QVERIFY(first != f.keys().keyIcon(8));
}

void TestEffectKeys::unavailableKeyCannotBeSelected()
{
    EffectsFixture f;
    f.press(2);
    f.chooseType(8, kEffectPip);
    f.receive("EE7\r\n");  // no PiP
    f.app.tick();
    f.sent();
    f.press(8);
    QCOMPARE(f.sent(), QString());
    QVERIFY(!f.key(8)->isChecked());
    QVERIFY(f.key(2)->isChecked());
    QCOMPARE(f.model().currentSlot(), 2);
}

void TestEffectKeys::durationMenuAndHints()
{
    EffectsFixture f;
    QMenu *menu = f.keys().durationMenu();
    f.chooseType(9, kEffectFade);
    f.keys().showDurationMenu(9, QPoint(10, 10));
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Key n°9"));
    QStringList captions;
    QString checked;
    for (QAction *a : menu->actions())
        if (a->isCheckable()) {
            captions << a->text();
            if (a->isChecked())
                checked = a->text();
        }
    QCOMPARE(captions, (QStringList{"0.5s", "1s", "2s", "3s", "4s", "5s"}));
    QCOMPARE(checked, QStringLiteral("2s"));
    menu->actions().at(3)->trigger();  // "1s": only the check mark moves
    QVERIFY(menu->actions().at(3)->isChecked());
    menu->hide();
    QCOMPARE(f.model().slot(9).get(Reg::EFFDUR), 20u);
    QCOMPARE(f.sent(), QString());
    // A cut has no duration: nothing checked.
    f.keys().showDurationMenu(4, QPoint(10, 10));
    for (QAction *a : menu->actions())
        QVERIFY(!a->isChecked());
    menu->hide();

    // Hints: keys 1..6 keep theirs, keys 7..12 say whether they are pressed.
    QCOMPARE(f.key(2)->toolTip(), QString::fromLatin1(TEffectKeys::kDeviceKeyHint));
    QCOMPARE(f.key(9)->toolTip(), QString::fromLatin1(TEffectKeys::kUserKeyHint));
    f.press(9);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(f.key(9), &enter);
    QCOMPARE(f.key(9)->toolTip(), QString::fromLatin1(TEffectKeys::kUserKeyPressedHint));
    QCoreApplication::sendEvent(f.key(10), &enter);
    QCOMPARE(f.key(10)->toolTip(), QString::fromLatin1(TEffectKeys::kUserKeyReleasedHint));
    QCoreApplication::sendEvent(f.key(2), &enter);
    QCOMPARE(f.key(2)->toolTip(), QString::fromLatin1(TEffectKeys::kDeviceKeyHint));
    for (QAction *a : f.keys().effectMenu()->actions())
        QCOMPARE(a->toolTip(), QString::fromLatin1(TEffectKeys::kEffectItemHint));
}

// The device reports memory 7 active at the end of a full query: the effect is
// asked again, and on the next one-second tick the user key whose preset
// equals it is pressed (and loads it again).
void TestEffectKeys::fullQueryRequeriesAndMatchesAUserKey()
{
    EffectsFixture f;
    f.press(10);
    f.chooseType(10, kEffectFade);
    f.press(3);  // key 10 is no longer current
    f.sent();
    const EffectSlot ten = f.model().slot(10);

    f.receive("#1\r\nEB7\r\n#0\r\n");
    QCOMPARE(f.sent(), QStringLiteral("7EI EF ED ea eb ec ed ee ef eg eh ei ej eO EO Eo EC Ec es"));
    QVERIFY(f.app.shell().queryDone);
    std::string answer = "EI7\r\n" + report(Reg::EFFECT, ten.type);
    for (Reg r : kSlotRegisters)
        answer += report(r, ten.get(r));
    f.receive(answer);
    f.app.tick();  // half a second: not yet
    QVERIFY(f.app.shell().queryDone);
    QCOMPARE(f.sent(), QString());
    f.app.tick();
    QVERIFY(!f.app.shell().queryDone);
    QCOMPARE(f.model().loadedSlot(), 10);
    QVERIFY(f.key(10)->isChecked());
    QCOMPARE(f.sent(), QStringLiteral("7EI 1EF 20ED 128ea 128eb 128ec 128ed 128ee 128ef 255eg 255eh 0ei 0ej 0eO 1EO "
                                      "10Eo 1EC 10Ec 0es"));

    // Another memory active: nothing asked; nothing matching: nothing pressed.
    f.receive("#1\r\nEB3\r\nED99\r\n#0\r\n");
    f.app.oneSecond();
    QCOMPARE(f.sent(), QString());
    QVERIFY(!f.app.shell().queryDone);
}

// Key 8 runs on the device; key 9 is selected meanwhile: its edits stay in its
// slot. When the effect ends, key 8 is pressed again and loaded again.
void TestEffectKeys::editsWaitWhileAnotherUserKeyRuns()
{
    EffectsFixture f;
    f.press(8);
    f.receive("EI7\r\nEB7\r\nTO1\r\n");
    f.sent();
    f.press(9);
    QCOMPARE(f.sent(), QStringLiteral("7EI"));
    f.chooseType(9, kEffectPip);
    f.sent();
    QScrollBar *pos = f.panel().slider(Reg::EFFPA)->scrollBar();
    pos->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(f.sent(), QString());
    QCOMPARE(f.model().slot(9).get(Reg::EFFPA), 138u);
    QCOMPARE(f.model().slot(8).get(Reg::EFFPA), 128u);

    f.receive("TO0\r\n");
    QCOMPARE(f.sent(), QStringLiteral("7EI 0EF ") + kDefaultLoad);
    QVERIFY(f.key(8)->isChecked());
    QCOMPARE(f.model().currentSlot(), 8);
}

void TestEffectKeys::presetsAreKeptForTheSettingsFile()
{
    EffectsFixture f;
    f.press(11);
    f.chooseType(11, kEffectTitle);
    f.panel().intensity()->scrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    const app::EffectPreset &kept = f.app.shell().settings.effectKeys[4];
    QCOMPARE(kept.EFFECT, int(kEffectTitle));
    QCOMPARE(kept.EFFP[4], 127);
    QVERIFY(f.app.shell().settings.effectKeys == f.model().presets());
}

QTEST_MAIN(TestEffectKeys)
#include "tst_effect_keys.moc"
