// The compact combo: ItemIndex rules, choices from its own list (hidden and
// disabled items honoured), a popup menu shared with another control dispatching
// each choice only to the control that opened it, keyboard use, and refreshes
// from code that never look like an operator's choice.
#include "widgets/controls/small_combo.h"

#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

using namespace varnel::picture;

namespace {

// Returns the first action whose text, with accelerator markers removed by withoutAccelerator,
// equals text, or null if none does. Hidden and disabled actions are returned too, which lets the
// tests read their flags.
QAction *visibleAction(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions())
        if (withoutAccelerator(a->text()) == text)
            return a;
    return nullptr;
}

// Clicks the action's centre so the choice goes through the menu's own mouse handling, as an
// operator's would. A failed QVERIFY returns from this helper only and marks the test failed,
// while the caller goes on.
void chooseInMenu(QMenu *menu, const QString &text)
{
    QAction *a = visibleAction(menu, text);
    QVERIFY(a);
    QVERIFY(menu->isVisible());
    // actionGeometry is in the menu's own coordinates, which is what mouseClick on the menu
    // expects.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
}

}  // namespace

class TestSmallCombo : public QObject {
    Q_OBJECT

private slots:
    // A new combo is 145x21, has no item chosen (-1), has a drop button child named DropButton
    // that has an accessible name, and has a read-only editor.
    void createdCompactAndNamed()
    {
        TSmallCombo combo;
        QCOMPARE(combo.size(), QSize(145, 21));
        QCOMPARE(combo.ItemIndex(), -1);
        QVERIFY(combo.findChild<TSmallBitBtn *>("DropButton"));
        QVERIFY(!combo.dropButton()->accessibleName().isEmpty());
        QVERIFY(combo.editor()->isReadOnly());
    }

    // Each row gives the index set before the spies start, the index then passed to setItemIndex,
    // the expected ItemIndex and Text, and how many changed signals follow. With 16 items (0 to
    // 15), 16 is one past the end, so 3 becomes -1 and that is one change. The last row sets 99
    // while already at -1: the result is still -1, so no change is emitted.
    void itemIndexRules_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("set");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("changes");
        QTest::newRow("first") << -1 << 0 << 0 << "Item 0" << 1;
        QTest::newRow("last") << 0 << 15 << 15 << "Item 15" << 1;
        QTest::newRow("one past the end clears") << 3 << 16 << -1 << "" << 1;
        QTest::newRow("minus one clears") << 3 << -1 << -1 << "" << 1;
        QTest::newRow("negative clears") << 3 << -7 << -1 << "" << 1;
        QTest::newRow("same index: no change") << 3 << 3 << 3 << "Item 3" << 0;
        QTest::newRow("out of range when already -1: no change") << -1 << 99 << -1 << "" << 0;
    }
    void itemIndexRules()
    {
        QFETCH(int, start);
        QFETCH(int, set);
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(int, changes);
        TSmallCombo combo;
        for (int i = 0; i < 16; ++i)
            combo.addItem(QStringLiteral("Item %1").arg(i));
        // The start index is set before the spies exist, so its own change signal is not counted.
        combo.setItemIndex(start);
        QSignalSpy changed(&combo, &TSmallCombo::changed);
        QSignalSpy activated(&combo, &TSmallCombo::activated);
        combo.setItemIndex(set);
        QCOMPARE(combo.ItemIndex(), index);
        QCOMPARE(combo.Text(), text);
        QCOMPARE(changed.size(), changes);
        QVERIFY(activated.isEmpty());  // code (a refresh from the device) is not a choice
    }

    // Item 1 is hidden and item 2 is disabled. Opening by the drop button emits dropDown once and
    // shows the menu below the combo. Choosing item 3 then emits activated(3), clicked and changed
    // once each and closes the menu.
    void choiceFromTheInternalListHonoursFlags()
    {
        TSmallCombo combo;
        combo.setItems({"SDTV Composite", "SDTV Y/C", "Computer DVI", "HDTV YUV"});
        combo.setItemVisible(1, false);
        combo.setItemEnabled(2, false);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        QSignalSpy changed(&combo, &TSmallCombo::changed);
        QSignalSpy activated(&combo, &TSmallCombo::activated);
        QSignalSpy clicked(&combo, &TSmallCombo::clicked);
        QSignalSpy dropped(&combo, &TSmallCombo::dropDown);

        QTest::mouseClick(combo.dropButton(), Qt::LeftButton);
        QMenu *menu = combo.shownMenu();
        QVERIFY(menu && menu->isVisible());
        QCOMPARE(dropped.size(), 1);
        // The menu's top must be at or below the combo's bottom edge, with both in global
        // coordinates.
        QVERIFY(menu->geometry().top() >= combo.mapToGlobal(QPoint(0, combo.height())).y());
        QVERIFY(!visibleAction(menu, "SDTV Y/C")->isVisible());
        QVERIFY(!visibleAction(menu, "Computer DVI")->isEnabled());
        chooseInMenu(menu, "HDTV YUV");
        QCOMPARE(combo.ItemIndex(), 3);
        QCOMPARE(combo.Text(), QStringLiteral("HDTV YUV"));
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.at(0).at(0).toInt(), 3);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!combo.DroppedDown());

        // A disabled item cannot be chosen.
        combo.setDroppedDown(true);
        // The menu opened from code is the same kind of menu. A click on the disabled item leaves
        // ItemIndex at 3 and adds no activated signal.
        menu = combo.shownMenu();
        chooseInMenu(menu, "Computer DVI");
        QCOMPARE(combo.ItemIndex(), 3);
        QCOMPARE(activated.size(), 1);
        menu->hide();
    }

    // One QMenu serves two combos and a tool button through TSharedMenu. Each choice must reach
    // only the control that opened the menu this time.
    void sharedMenuGoesToTheControlThatOpenedIt()
    {
        QWidget window;
        QMenu shared;
        shared.addAction(QStringLiteral("&Cut"));
        shared.addAction(QStringLiteral("Fade"));
        // The doubled ampersand shows as "Title & PiP", which is the text chooseInMenu compares
        // after withoutAccelerator.
        shared.addAction(QStringLiteral("Title && PiP"));
        auto *combo = new TSmallCombo(&window);
        auto *other = new TSmallCombo(&window);
        other->move(0, 40);
        auto *key = new QToolButton(&window);
        key->setObjectName("EffectKey");
        key->move(200, 0);
        QStringList keyChoices;
        // The tool button opens the shared menu with itself as the opener and a callback that
        // records the raw action text. A control that is not a combo gets its choices this way.
        QObject::connect(key, &QToolButton::clicked, key, [&] {
            TSharedMenu::of(&shared)->popup(key, key->mapToGlobal(QPoint(0, key->height())),
                                            [&](QAction *a) { keyChoices << a->text(); });
        });
        QSignalSpy changed(combo, &TSmallCombo::changed);
        // Giving a combo the menu selects its first item: one changed signal, and Text "Cut"
        // without the accelerator marker.
        combo->setPopUpMenu(&shared);
        other->setPopUpMenu(&shared);
        QCOMPARE(combo->ItemIndex(), 0);  // setting the menu selects its first item
        QCOMPARE(combo->Text(), QStringLiteral("Cut"));
        QCOMPARE(changed.size(), 1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Opened by the first combo, the choice of index 2 sets only that combo. The other combo
        // stays at 0 and the button's callback is not called.
        QTest::mouseClick(combo->dropButton(), Qt::LeftButton);
        chooseInMenu(&shared, "Title & PiP");
        QCOMPARE(combo->ItemIndex(), 2);
        QCOMPARE(combo->Text(), QStringLiteral("Title & PiP"));
        QCOMPARE(other->ItemIndex(), 0);
        QVERIFY(keyChoices.isEmpty());

        // Opened by the button, the choice reaches only its callback. Both combos keep their
        // indexes.
        QTest::mouseClick(key, Qt::LeftButton);
        chooseInMenu(&shared, "Fade");
        QCOMPARE(keyChoices, QStringList{"Fade"});
        QCOMPARE(combo->ItemIndex(), 2);
        QCOMPARE(other->ItemIndex(), 0);

        // Opened by the other combo, "Fade" (index 1) goes to the other combo alone.
        QTest::mouseClick(other->dropButton(), Qt::LeftButton);
        chooseInMenu(&shared, "Fade");
        QCOMPARE(other->ItemIndex(), 1);
        QCOMPARE(combo->ItemIndex(), 2);
        QCOMPARE(keyChoices.size(), 1);

        // A trigger nobody asked for reaches no control, also after a menu was
        // opened and closed without a choice.
        shared.actions().at(0)->trigger();
        // The trigger just above came from code with no opener and must set nothing. The menu is
        // then opened and closed with Escape, so no choice is made; after that, a second trigger
        // from code must still reach no control.
        QTest::mouseClick(combo->dropButton(), Qt::LeftButton);
        QVERIFY(shared.isVisible());
        QTest::keyClick(&shared, Qt::Key_Escape);
        QVERIFY(!shared.isVisible());
        // Runs any clean-up the closing menu queued, so the trigger below comes after it.
        QCoreApplication::processEvents();
        shared.actions().at(0)->trigger();
        QCOMPARE(combo->ItemIndex(), 2);
        QCOMPARE(other->ItemIndex(), 1);
        QCOMPARE(keyChoices.size(), 1);
    }

    // The first combo chooses B, and the second combo opens the menu before the event loop has run
    // the first's clean-up. That late clean-up must not take the menu away from the second combo,
    // so the second choice of B sets the second combo to 1.
    void choiceRightAfterAnotherOpeningGoesToTheNewOpener()
    {
        QWidget window;
        QMenu shared;
        shared.addAction(QStringLiteral("A"));
        shared.addAction(QStringLiteral("B"));
        auto *first = new TSmallCombo(&window);
        auto *second = new TSmallCombo(&window);
        second->move(0, 40);
        first->setPopUpMenu(&shared);
        second->setPopUpMenu(&shared);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(first->dropButton(), Qt::LeftButton);
        chooseInMenu(&shared, "B");
        // The second opens before the event loop has run the first's clean-up.
        second->setDroppedDown(true);
        // The first combo's queued clean-up runs here, after the second combo has already opened
        // the menu.
        QCoreApplication::processEvents();
        chooseInMenu(&shared, "B");
        QCOMPARE(first->ItemIndex(), 1);
        QCOMPARE(second->ItemIndex(), 1);
    }

    // Down from A skips the disabled B and lands on C (2), then moves to D (3). A further Down at
    // the last item stays at 3 and emits nothing, which is why the count is 3 and not 4. Alt+Down
    // opens the menu, and Escape closes it without changing the index.
    void keyboardChangesAndOpens()
    {
        TSmallCombo combo;
        combo.setAccessibleName(QStringLiteral("Signal Type input 2"));
        combo.setItems({"A", "B", "C", "D"});
        combo.setItemEnabled(1, false);
        combo.setItemIndex(0);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.setFocus();
        QSignalSpy activated(&combo, &TSmallCombo::activated);
        QTest::keyClick(&combo, Qt::Key_Down);
        QCOMPARE(combo.ItemIndex(), 2);  // B is disabled
        QTest::keyClick(&combo, Qt::Key_Down);
        QTest::keyClick(&combo, Qt::Key_Down);  // already the last
        QCOMPARE(combo.ItemIndex(), 3);
        QTest::keyClick(&combo, Qt::Key_Up);
        QCOMPARE(combo.ItemIndex(), 2);
        QCOMPARE(activated.size(), 3);
        QTest::keyClick(&combo, Qt::Key_Down, Qt::AltModifier);
        QVERIFY(combo.DroppedDown());
        QTest::keyClick(combo.shownMenu(), Qt::Key_Escape);
        QVERIFY(!combo.DroppedDown());
        QCOMPARE(combo.ItemIndex(), 2);
    }

    // Assistive technology sees the combo role, the accessible name as Name and the current Text
    // as Value.
    void assistiveTechnologySeesAComboWithItsValue()
    {
        TSmallCombo combo;
        combo.setAccessibleName(QStringLiteral("Standard input 1"));
        combo.setItems({"Auto PAL/SECAM/NTSC", "NTSC", "PAL"});
        combo.setItemIndex(2);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&combo);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Standard input 1"));
        QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("PAL"));
    }

    // On a disabled combo, setDroppedDown(true) leaves it closed.
    void disabledComboDoesNotOpen()
    {
        TSmallCombo combo;
        combo.setItems({"On", "Off"});
        combo.setEnabled(false);
        combo.setDroppedDown(true);
        QVERIFY(!combo.DroppedDown());
    }

    // One ampersand is removed, a doubled one becomes one, and a trailing one is kept as it is.
    void acceleratorsAreNotShown_data()
    {
        QTest::addColumn<QString>("menuText");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "Fade" << "Fade";
        QTest::newRow("accelerator") << "&Cut" << "Cut";
        QTest::newRow("double ampersand") << "Logo && Frame" << "Logo & Frame";
        QTest::newRow("trailing ampersand") << "A&" << "A&";
    }
    void acceleratorsAreNotShown()
    {
        QFETCH(QString, menuText);
        QFETCH(QString, shown);
        QCOMPARE(withoutAccelerator(menuText), shown);
    }
};

// QTEST_MAIN builds the QApplication the widgets need. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestSmallCombo)
#include "tst_small_combo.moc"
