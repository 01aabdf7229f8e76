// The show keys of the main window. Each key of the table writes to the device
// what a click on its control writes; nothing while the focus takes text, while
// the device is not connected, for a control the model or the device's state
// takes away, or in another window; a held key acts once; Space and Return on a
// focused button run TAKE instead of clicking it. The controls' hints and the
// "Keyboard shortcuts" window show the keys of the same table.
#include "control/show_key_table.h"
#include "shell/keyboard_shortcuts_window.h"
#include "shell/show_keys.h"
#include "shell/status_bar_panels.h"
#include "support/test_app.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolTip>
#include <QtTest>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;
using control::ShowAction;

namespace {

constexpr std::uint32_t kEightInputs = 41;   // VRK610: preview output, effect keys 1..12
constexpr std::uint32_t kFourInputs = 47;    // TRA310: preview output, effect keys 1..4
constexpr std::uint32_t kSingleOutput = 44;  // VKA602: no preview output, effect keys 1..3

/// The main window shown and active, so that key presses go where a keyboard's would.
void showActive(TestApp &app)
{
    app.window->show();
    app.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.window.get()));
}

/// A key pressed and released on whatever has the keyboard focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key), modifiers);
}

/// Every key of the table, once.
void pressEveryShowKey()
{
    for (const control::ShowKey &k : control::showKeys())
        press(k.key, k.shift ? Qt::ShiftModifier : Qt::NoModifier);
}

/// What the device is sent for a key of the table on the eight-input model
/// with every register at 0 ("" for effect keys 7..12: their click decides).
QString wireOf(const control::ShowKey &k)
{
    switch (k.action) {
    case ShowAction::PreviewSource:
        return QStringLiteral("%1cn").arg(k.number);
    case ShowAction::MainSource:
        return QStringLiteral("%1CN").arg(k.number);
    case ShowAction::Take:
        return QStringLiteral("1TK");
    case ShowAction::Black:
        return QStringLiteral("1OB");
    case ShowAction::FreezeMain:
        return QStringLiteral("1FZ");
    case ShowAction::FreezePreview:
        return QStringLiteral("1fz");
    case ShowAction::EffectKey:
        return k.number < 7 ? QStringLiteral("%1EI").arg(k.number) : QString();
    }
    return {};
}

}  // namespace

class TestShowKeys : public QObject {
    Q_OBJECT
private slots:
    void eachKeyWritesWhatItsClickWrites_data();
    void eachKeyWritesWhatItsClickWrites();
    void theModelAndTheDeviceStateTakeKeysAway_data();
    void theModelAndTheDeviceStateTakeKeysAway();
    void typingIntoAFieldSendsNothing_data();
    void typingIntoAFieldSendsNothing();
    void nothingWhileTheDeviceIsNotConnected_data();
    void nothingWhileTheDeviceIsNotConnected();
    void spaceAndReturnOnAFocusedSourceButtonTake_data();
    void spaceAndReturnOnAFocusedSourceButtonTake();
    void aHeldKeyActsOnce();
    void otherWindowsKeepTheirKeys();
    void topRowDigitsOfXkbPlatforms_data();
    void topRowDigitsOfXkbPlatforms();
    void hintsShowTheKeys_data();
    void hintsShowTheKeys();
    void hintTexts_data();
    void hintTexts();
    void theShortcutsWindowListsTheTable();
};

void TestShowKeys::eachKeyWritesWhatItsClickWrites_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("wire");
    QTest::addColumn<QString>("clicked");  // the control whose click writes the same
    for (const control::ShowKey &k : control::showKeys()) {
        const QString clicked = k.action == ShowAction::EffectKey && k.number >= 7
                                    ? QStringLiteral("buttonEffectKey%1").arg(k.number)
                                    : QString();
        QTest::newRow(control::keyLabel(k).c_str())
            << int(k.key) << int(k.shift ? Qt::ShiftModifier : Qt::NoModifier) << wireOf(k) << clicked;
    }
    // The keypad's digits and Enter.
    QTest::newRow("keypad 3") << int(Qt::Key_3) << int(Qt::KeypadModifier) << "3cn" << "";
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "1TK" << "";
}

void TestShowKeys::eachKeyWritesWhatItsClickWrites()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, wire);
    QFETCH(QString, clicked);
    if (!clicked.isEmpty()) {
        TestApp reference(kEightInputs);
        reference.child<QPushButton>(clicked)->click();
        wire = joined(reference.take());
        QVERIFY(wire.startsWith(QStringLiteral("7EI 0EF")));  // memory 7, then the key's preset
    }
    TestApp app(kEightInputs);
    showActive(app);
    app.window->setFocus();
    press(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(joined(app.take()), wire);
}

void TestShowKeys::theModelAndTheDeviceStateTakeKeysAway_data()
{
    QTest::addColumn<std::uint32_t>("dev");
    QTest::addColumn<QByteArray>("reports");
    QTest::addColumn<bool>("switchMainDown");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("wire");
    auto row = [](const char *name, std::uint32_t dev, const std::string &reports, int key, int modifiers,
                  const char *wire, bool switchMainDown = false) {
        QTest::newRow(name) << dev << QByteArray::fromStdString(reports) << switchMainDown << key << modifiers
                            << QString::fromLatin1(wire);
    };
    const int shift = Qt::ShiftModifier;
    const int none = Qt::NoModifier;
    row("4 inputs: input 4", kFourInputs, "", Qt::Key_4, none, "4cn");
    row("4 inputs: input 4 on main", kFourInputs, "", Qt::Key_4, shift, "4CN");
    row("4 inputs: no input 5", kFourInputs, "", Qt::Key_5, none, "");
    row("4 inputs: no input 5 on main", kFourInputs, "", Qt::Key_5, shift, "");
    row("4 inputs: no input 8", kFourInputs, "", Qt::Key_8, none, "");
    row("4 inputs: effect key 4", kFourInputs, "", Qt::Key_F4, none, "4EI");
    row("4 inputs: no effect key 5", kFourInputs, "", Qt::Key_F5, none, "");
    row("single output: freeze freezes both", kSingleOutput, "", Qt::Key_F, none, "1FZ 1fz");
    row("single output: no preview freeze", kSingleOutput, "", Qt::Key_F, shift, "");
    row("single output: no TAKE", kSingleOutput, "", Qt::Key_Space, none, "");
    row("single output: no effect key 4", kSingleOutput, "", Qt::Key_F4, none, "");
    // What the device reports: an unused input, a cut running, the device's own values.
    const std::string input2Unused = report(Reg::PCHAN, 2) + report(Reg::PENA, 0);
    row("input 2 unused", kEightInputs, input2Unused, Qt::Key_2, none, "");
    row("input 2 unused, on main", kEightInputs, input2Unused, Qt::Key_2, shift, "");
    row("input 3 still used", kEightInputs, input2Unused, Qt::Key_3, none, "3cn");
    const std::string cutRuns = report(Reg::EFFECT, 0) + report(Reg::EFFON, 1);
    row("a cut runs: sources locked", kEightInputs, cutRuns, Qt::Key_3, none, "");
    row("a cut runs: black locked", kEightInputs, cutRuns, Qt::Key_B, none, "");
    row("black off", kEightInputs, report(Reg::OBLACKM, 1), Qt::Key_B, none, "0OB");
    row("TAKE back", kEightInputs, report(Reg::TAKE, 1), Qt::Key_Return, none, "0TK");
    row("freeze main off", kEightInputs, report(Reg::IFRZM, 1), Qt::Key_F, none, "0FZ");
    // A window effect on air with "Switch Main" down: the source button feeds main.
    row("PiP on air, switch main down", kEightInputs, report(Reg::EFFECT, 3) + report(Reg::TAKE, 1), Qt::Key_6, none,
        "6CN", true);
    // Other modifiers make no show keys.
    row("Ctrl+3", kEightInputs, "", Qt::Key_3, Qt::ControlModifier, "");
    row("Alt+B", kEightInputs, "", Qt::Key_B, Qt::AltModifier, "");
    row("Ctrl+Shift+F", kEightInputs, "", Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier, "");
    row("digit 9", kEightInputs, "", Qt::Key_9, none, "");
}

void TestShowKeys::theModelAndTheDeviceStateTakeKeysAway()
{
    QFETCH(std::uint32_t, dev);
    QFETCH(QByteArray, reports);
    QFETCH(bool, switchMainDown);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, wire);
    TestApp app(dev);
    app.receive(reports.toStdString());
    if (switchMainDown)
        app.child<QPushButton>(QStringLiteral("buttonSwitchMain"))->click();
    app.take();
    showActive(app);
    app.window->setFocus();
    press(key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(joined(app.take()), wire);
}

void TestShowKeys::typingIntoAFieldSendsNothing_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"QLineEdit", "QSpinBox", "QTextEdit", "QPlainTextEdit", "editable QComboBox",
                             "duration edit of the effects panel"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestShowKeys::typingIntoAFieldSendsNothing()
{
    QFETCH(QString, kind);
    TestApp app(kEightInputs);
    QWidget *surface = app.child(QStringLiteral("regionEffects"));
    QWidget *field = nullptr;
    std::function<QString()> text;
    if (kind == QLatin1String("QLineEdit")) {
        auto *w = new QLineEdit(surface);
        text = [w] { return w->text(); };
        field = w;
    } else if (kind == QLatin1String("QSpinBox")) {
        auto *w = new QSpinBox(surface);
        w->setRange(0, 999999999);  // room for the eight digits before the 0 it shows
        text = [w] { return w->cleanText(); };
        field = w;
    } else if (kind == QLatin1String("QTextEdit")) {
        auto *w = new QTextEdit(surface);
        text = [w] { return w->toPlainText(); };
        field = w;
    } else if (kind == QLatin1String("QPlainTextEdit")) {
        auto *w = new QPlainTextEdit(surface);
        text = [w] { return w->toPlainText(); };
        field = w;
    } else if (kind == QLatin1String("editable QComboBox")) {
        auto *w = new QComboBox(surface);
        w->setEditable(true);
        text = [w] { return w->currentText(); };
        field = w;
    } else {
        auto *w = app.child<QLineEdit>(QStringLiteral("Edit_EFFDUR"));
        w->clear();
        text = [w] { return w->text(); };
        field = w;
    }
    showActive(app);
    field->show();
    field->setFocus();
    QCOMPARE(QApplication::focusWidget(), field);
    app.take();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12345678"));
    // Keys a field does not use pass on to its parents; they stay the field's.
    for (int key : {int(Qt::Key_F1), int(Qt::Key_F7), int(Qt::Key_Escape)})
        press(key);
    QCOMPARE(joined(app.take()), QString());
    QVERIFY2(text().contains(QStringLiteral("12345678")), qPrintable(text()));
    // Letters, Space and shifted digits too (a spin box takes none of them).
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bf "));
    press(Qt::Key_3, Qt::ShiftModifier);
    press(Qt::Key_F, Qt::ShiftModifier);
    QCOMPARE(joined(app.take()), QString());
}

void TestShowKeys::nothingWhileTheDeviceIsNotConnected_data()
{
    QTest::addColumn<QByteArray>("reports");
    QTest::newRow("no device yet") << QByteArray();
    QTest::newRow("device lost") << QByteArray::fromStdString(report(Reg::DEV, 41) + report(Reg::DEV, 0));
    QTest::newRow("device of no catalogue model") << QByteArray::fromStdString(report(Reg::DEV, 66));
}

void TestShowKeys::nothingWhileTheDeviceIsNotConnected()
{
    QFETCH(QByteArray, reports);
    TestApp app;  // the link is up: a click would be written
    app.receive(reports.toStdString());
    app.take();
    showActive(app);
    app.window->setFocus();
    pressEveryShowKey();
    QCOMPARE(joined(app.take()), QString());
    // Space stays a show key: it does not fall through to the focused button.
    auto *input2 = app.child<QPushButton>(QStringLiteral("buttonInput2"));
    input2->setFocus();
    press(Qt::Key_Space);
    QCOMPARE(joined(app.take()), QString());
    input2->click();
    QCOMPARE(joined(app.take()), QStringLiteral("2cn"));
}

void TestShowKeys::spaceAndReturnOnAFocusedSourceButtonTake_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
}

void TestShowKeys::spaceAndReturnOnAFocusedSourceButtonTake()
{
    QFETCH(int, key);
    TestApp app(kEightInputs);
    showActive(app);
    auto *input2 = app.child<QPushButton>(QStringLiteral("buttonInput2"));
    input2->setFocus();
    QCOMPARE(QApplication::focusWidget(), input2);
    press(key);
    QCOMPARE(joined(app.take()), QStringLiteral("1TK"));
    QVERIFY(!input2->isDown());
    // The focused button still answers the digits like any other place.
    press(Qt::Key_5);
    QCOMPARE(joined(app.take()), QStringLiteral("5cn"));
}

void TestShowKeys::aHeldKeyActsOnce()
{
    TestApp app(kEightInputs);
    showActive(app);
    app.window->setFocus();
    for (int key : {int(Qt::Key_Space), int(Qt::Key_3), int(Qt::Key_F2)}) {
        for (bool repeat : {false, true, true, true}) {
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
            QApplication::sendEvent(QApplication::focusWidget(), &e);
        }
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &release);
    }
    QCOMPARE(joined(app.take()), QStringLiteral("1TK 3cn 2EI"));
}

void TestShowKeys::otherWindowsKeepTheirKeys()
{
    TestApp app(kEightInputs);
    showActive(app);
    // The service console in front: its keys are its own. (A key goes to the
    // window in front; which one that is the offscreen platform does not keep.)
    QWidget *console = app.startupWindow("TForm_Debug2007");
    console->show();
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_3, Qt::NoModifier}, std::pair{Qt::Key_3, Qt::ShiftModifier},
                                         std::pair{Qt::Key_B, Qt::NoModifier}, std::pair{Qt::Key_F1, Qt::NoModifier}})
        QTest::keyClick(console, key, modifiers);
    QCOMPARE(joined(app.take()), QString());
    // Ctrl+Insert still brings the console, also from a focused source button.
    console->hide();
    showActive(app);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(app.window->statusBar(), &enter);
    QVERIFY(app.room<TStatusBarPanels>().consoleKeyArmed());
    app.child<QPushButton>(QStringLiteral("buttonInput1"))->setFocus();
    press(Qt::Key_Insert, Qt::ControlModifier);
    QVERIFY(!console->isHidden());
    QCOMPARE(joined(app.take()), QString());
}

void TestShowKeys::topRowDigitsOfXkbPlatforms_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<quint32>("scanCode");
    QTest::addColumn<int>("digit");
    QTest::newRow("X11, key 1") << "xcb" << quint32(10) << 1;
    QTest::newRow("X11, key 8") << "xcb" << quint32(17) << 8;
    QTest::newRow("X11, key 9") << "xcb" << quint32(18) << 9;
    QTest::newRow("X11, key 0") << "xcb" << quint32(19) << 0;
    QTest::newRow("X11, Escape") << "xcb" << quint32(9) << 0;
    QTest::newRow("Wayland, key 3") << "wayland" << quint32(12) << 3;
    QTest::newRow("Wayland EGL, key 3") << "wayland-egl" << quint32(12) << 3;
    // Elsewhere scan code 10 is another key (Windows: 9), or there is none.
    QTest::newRow("Windows") << "windows" << quint32(10) << 0;
    QTest::newRow("offscreen") << "offscreen" << quint32(10) << 0;
}

void TestShowKeys::topRowDigitsOfXkbPlatforms()
{
    QFETCH(QString, platform);
    QFETCH(quint32, scanCode);
    QFETCH(int, digit);
    QCOMPARE(ShowKeys::topRowDigit(scanCode, platform), digit);
}

void TestShowKeys::hintsShowTheKeys_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("pointerEntered");
    QTest::addColumn<QString>("hint");
    QTest::newRow("input 3") << "buttonInput3" << false << "Keys 3 on preview, Shift+3 on main";
    QTest::newRow("input 8") << "buttonInput8" << false << "Keys 8 on preview, Shift+8 on main";
    QTest::newRow("TAKE") << "buttonTake" << false << "Transition (keys Space, Return)";
    QTest::newRow("Black") << "buttonBlack" << false << "Key B";
    QTest::newRow("freeze main") << "buttonFreezeMain" << false << "Key F";
    QTest::newRow("freeze preview") << "buttonFreezePreview" << false << "Key Shift+F";
    QTest::newRow("effect key 1") << "buttonEffectKey1" << false << "This setting is retrieved from the machine (key F1)";
    QTest::newRow("effect key 12") << "buttonEffectKey12" << false << "Push TAKE to Validate (key F12)";
    // The window rewrites a user key's hint when the pointer enters it; the key stays.
    QTest::newRow("effect key 7, pointer in") << "buttonEffectKey7" << true
                                              << "Push the button to Validate this effect (key F7)";
    QTest::newRow("frame 1 has no key") << "buttonFrame1" << false << "";
    QTest::newRow("transition has none") << "buttonTransition" << false << "";
}

void TestShowKeys::hintsShowTheKeys()
{
    QFETCH(QString, control);
    QFETCH(bool, pointerEntered);
    QFETCH(QString, hint);
    TestApp app(kEightInputs);
    auto *button = app.child<QPushButton>(control);
    if (pointerEntered) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(button, &enter);
    }
    const QString own = button->toolTip();
    QCOMPARE(app.window->showKeys().hint(button), hint);
    if (hint.isEmpty())
        return;
    // Shown when the pointer rests on the control; the control keeps its own hint.
    showActive(app);
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(button, &help);
    QCOMPARE(QToolTip::text(), hint);
    QToolTip::hideText();
    QCOMPARE(button->toolTip(), own);
}

void TestShowKeys::hintTexts_data()
{
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no hint, one key") << "" << QStringList{"B"} << "Key B";
    QTest::newRow("hint, two keys") << "Transition" << QStringList{"Space", "Return"}
                                    << "Transition (keys Space, Return)";
    QTest::newRow("hint of two lines") << "1: LOGO : None\n2: LOGO : Logo 2"
                                       << QStringList{"3 on preview", "Shift+3 on main"}
                                       << "1: LOGO : None\n2: LOGO : Logo 2\nKeys 3 on preview, Shift+3 on main";
    QTest::newRow("hint, one key") << "Push TAKE to Validate" << QStringList{"F9"} << "Push TAKE to Validate (key F9)";
}

void TestShowKeys::hintTexts()
{
    QFETCH(QString, hint);
    QFETCH(QStringList, keys);
    QFETCH(QString, shown);
    QCOMPARE(ShowKeys::hintWithKeys(hint, keys), shown);
}

void TestShowKeys::theShortcutsWindowListsTheTable()
{
    TestApp app(kEightInputs);
    auto *item = app.window->findChild<QAction *>(QStringLiteral("actionKeyboardShortcuts"));
    QVERIFY(item);
    QVERIFY(app.window->findChild<QMenu *>(QStringLiteral("menuAbout"))->actions().contains(item));
    item->trigger();
    auto *window = app.window->findChild<TKeyboardShortcutsWindow *>();
    QVERIFY(window && window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Keyboard shortcuts"));
    QTableWidget *table = window->table();
    const std::vector<control::ShowKeyLine> lines = control::showKeyLines();
    QCOMPARE(table->rowCount(), int(lines.size()));
    for (int r = 0; r < table->rowCount(); ++r) {
        QCOMPARE(table->item(r, 0)->text(), QString::fromStdString(lines[std::size_t(r)].keys));
        QCOMPARE(table->item(r, 1)->text(), QString::fromStdString(lines[std::size_t(r)].action));
    }
    // Opened again, the same window comes to the front.
    window->close();
    item->trigger();
    QCOMPARE(app.window->findChildren<TKeyboardShortcutsWindow *>().size(), 1);
    QVERIFY(window->isVisible());
}

QTEST_MAIN(TestShowKeys)
#include "tst_show_keys.moc"
