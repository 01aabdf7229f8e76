// The main window as the shell of the rooms: every room binds each handler once
// under its event's name, and a whole query-all dump through every room sends
// nothing back (but the question for effect key 7's memory); the model reshapes the window and every room; the main timer
// runs its duties in step order; a window is added with one registry row and
// gets every hook; the rooms go before the driver at shutdown.
#include "app/inputs/input_selection.h"
#include "core/model/model_catalogue.h"
#include "shell/connection_display.h"
#include "support/test_app.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <map>
#include <set>

using namespace varnel;
using namespace varnel::app;
using namespace varnel::test;

namespace {

/// A window added by one registry row: it binds one handler, takes one timer
/// duty and records what the shell asks of it.
class ProbeWindow : public QWidget, public Room {
public:
    static inline std::vector<std::string> *log = nullptr;

    explicit ProbeWindow(RoomContext &context) : QWidget(context.host.ownerWindow(), Qt::Window), Room(context)
    {
        setObjectName(QStringLiteral("TProbeWindow"));
        setWindowTitle(QStringLiteral("Probe"));
        static constexpr std::array kBindings{
            bindingOf(Reg::ICHM, &ProbeWindow::VRK_610_d1ICHMchange)};
        bind(this, kBindings);
        onTimer(TimerStep::AlertPanel, [](const TickPhase &) { note("alert step"); });
    }
    ~ProbeWindow() override
    {
        // Still safe: the driver outlives every room.
        note("probe destroyed, DEV " + std::to_string(driver().DEV()));
    }
    void initialise() override { note("initialise"); }
    void settingsApplied() override { note("settings"); }
    void applyModel(int model) override { note("model " + std::to_string(model)); }
    void shuttingDown() override { note("shutting down"); }
    void VRK_610_d1ICHMchange(TVRK_610_d &, int) { note("ICHM " + std::to_string(driver().ICHM())); }

    static void note(const std::string &s)
    {
        if (log)
            log->push_back(s);
    }
};

/// A driver that notes when it goes.
class NotedDriver : public TVRK_610_d {
public:
    ~NotedDriver() override { ProbeWindow::note("driver destroyed"); }
};

std::vector<RoomRow> roomsWithProbe()
{
    std::vector<RoomRow> rows = defaultRooms();
    rows.push_back({RoomKind::Window, "TProbeWindow", "Probe",
                    [](RoomContext &c, const RoomRow &) -> Room * { return new ProbeWindow(c); }});
    return rows;
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void everyRoomBindsEachHandlerOnceNamedAfterItsEvent();
    void aFullDumpThroughEveryRoomSendsNothing();
    void applyModel_data();
    void applyModel();
    void fourInputModelThenEightInputModel();
    void timerRunsItsDutiesInStepOrder();
    void aWindowIsOneRegistryRow();
    void controlsHaveNamesAndKeepTheirCaptionsForScreenReaders();
    void valueScalingsAreConfiguredAtCreation();
};

void TestMainWindow::everyRoomBindsEachHandlerOnceNamedAfterItsEvent()
{
    TestApp app;
    std::map<EventId, int> boundPerEvent;
    QVERIFY(app.window->rooms().size() > 20);
    for (Room *room : app.window->rooms()) {
        std::set<EventId> events;
        for (const Room::Bound &b : room->boundHandlers()) {
            QVERIFY2(events.insert(b.event).second, b.handlerName.data());
            const std::string event(eventName(b.event));
            QVERIFY(event.starts_with("On"));
            QCOMPARE(std::string(b.handlerName), "VRK_610_d1" + event.substr(2));
            ++boundPerEvent[b.event];
        }
    }
    // The hub holds exactly what the tables bound (and the shell's channel cache).
    for (const auto &[event, count] : boundPerEvent) {
        int named = 0;
        for (std::string_view name : app.hub().subscribers(event))
            named += name.starts_with("VRK_610_d1");
        QCOMPARE(named, count);
    }
    // The binding drives the display: the DEV handler is the one installed.
    app.receive("DEV41\r\n");
    QCOMPARE(app.shell().model, 1);
}

void TestMainWindow::aFullDumpThroughEveryRoomSendsNothing()
{
    TestApp app;
    const std::string dump = fullDump(41);
    // Arrives in uneven pieces, as from a socket.
    for (std::size_t pos = 0, n = 1; pos < dump.size(); pos += n, n = n % 97 + 13)
        app.receive(dump.substr(pos, n));
    app.tick(8);
    // Every register at its maximum leaves effect key 7's memory active (EFFBTN
    // 7): the one thing sent is the question for that memory's effect, asked by
    // the codes alone; no report is written back.
    QCOMPARE(joined(app.take()), QStringLiteral("7EI EF ED ea eb ec ed ee ef eg eh ei ej eO EO Eo EC Ec es"));
    QCOMPARE(app.window->windowTitle(), QStringLiteral("Varnel Orla Kiro (VRK610)"));
    QVERIFY(app.child(QStringLiteral("panelPleaseWait"))->isHidden());
}

void TestMainWindow::applyModel_data()
{
    QTest::addColumn<int>("dev");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("frames");
    QTest::addColumn<bool>("preview");
    QTest::addColumn<bool>("tbar");
    QTest::addColumn<bool>("edid");
    QTest::addColumn<QString>("about");
    QTest::addColumn<QList<int>>("shownKeys");
    const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QTest::newRow("VRK610") << 41 << 8 << 4 << true << true << true << QStringLiteral("About VRK610...") << all;
    QTest::newRow("VBE610") << 88 << 8 << 4 << true << true << true << QStringLiteral("About VBE610...") << all;
    QTest::newRow("TBE310") << 89 << 4 << 4 << true << true << true << QStringLiteral("About TBE310...")
                            << QList<int>{1, 2, 3, 4, 7, 8, 9, 10, 11, 12};
    QTest::newRow("TBA301") << 50 << 4 << 0 << false << false << false << QStringLiteral("About TBA301...")
                            << QList<int>{};
    QTest::newRow("VKA602 single output") << 44 << 8 << 4 << false << true << true << QStringLiteral("About VKA602...")
                                          << QList<int>{1, 2, 3};
}

void TestMainWindow::applyModel()
{
    QFETCH(int, dev);
    QFETCH(int, inputs);
    QFETCH(int, frames);
    QFETCH(bool, preview);
    QFETCH(QList<int>, shownKeys);
    TestApp app;
    app.receive("DEV" + std::to_string(dev) + "\r\n");
    const int model = app.shell().model;
    QCOMPARE(app.window->windowTitle(), QString::fromUtf8(modelEntry(model).fullName));
    QTEST(app.window->findChild<QAction *>(QStringLiteral("actionAbout"))->text(), "about");
    for (int s = 1; s <= 8; ++s)
        QCOMPARE(!app.child(QStringLiteral("buttonInput%1").arg(s))->isHidden(), s <= inputs);
    for (int f = 1; f <= 4; ++f)
        QCOMPARE(!app.child(QStringLiteral("buttonFrame%1").arg(f))->isHidden(), f <= frames);
    for (int k = 1; k <= 12; ++k) {
        QCOMPARE(!app.child(QStringLiteral("buttonEffectKey%1").arg(k))->isHidden(), shownKeys.contains(k));
        QCOMPARE(!app.child(QStringLiteral("buttonEffectEdit%1").arg(k))->isHidden(), effectEditShown(model, k));
    }
    for (const char *name : {"buttonTake", "buttonTransition", "buttonFreezePreview", "buttonSwitchPreview"})
        QCOMPARE(!app.child(QString::fromLatin1(name))->isHidden(), preview);
    QCOMPARE(app.child<QPushButton>(QStringLiteral("buttonFreezeMain"))->text(),
             preview ? QStringLiteral("FREEZE\nMain") : QStringLiteral("FREEZE"));
    QCOMPARE(app.child<QPushButton>(QStringLiteral("buttonSwitchMain"))->text(),
             preview ? QStringLiteral("Switch\nMain") : QStringLiteral("Switch\nbackground"));
    QTEST(app.child(QStringLiteral("sliderTBar"))->isEnabled(), "tbar");
    QTEST(app.window->findChild<QAction *>(QStringLiteral("actionEdidDvi"))->isVisible(), "edid");
    QCOMPARE(app.window->findChild<QAction *>(QStringLiteral("actionAutotake"))->isVisible(), preview);
}

void TestMainWindow::fourInputModelThenEightInputModel()
{
    TestApp app;
    app.receive("DEV50\r\n");
    QVERIFY(app.child(QStringLiteral("buttonInput5"))->isHidden());
    QVERIFY(app.child(QStringLiteral("buttonTake"))->isHidden());
    app.receive("DEV0\r\nDEV41\r\n");
    for (int s = 1; s <= 8; ++s)
        QVERIFY(!app.child(QStringLiteral("buttonInput%1").arg(s))->isHidden());
    for (int f = 1; f <= 4; ++f)
        QVERIFY(!app.child(QStringLiteral("buttonFrame%1").arg(f))->isHidden());
    QVERIFY(!app.child(QStringLiteral("buttonTake"))->isHidden());
    QVERIFY(app.child(QStringLiteral("sliderTBar"))->isEnabled());
    // The frame keeps its size when a model with fewer controls follows.
    const QSize eight = app.window->size();
    app.receive("DEV0\r\nDEV50\r\n");
    QCOMPARE(app.window->size(), eight);
    app.receive("DEV0\r\nDEV41\r\n");
    QCOMPARE(app.window->size(), eight);
}

void TestMainWindow::timerRunsItsDutiesInStepOrder()
{
    TestApp app;
    app.tick();
    const std::vector<TimerStep> half = app.window->timer().lastSteps();
    app.tick();
    const std::vector<TimerStep> second = app.window->timer().lastSteps();
    QVERIFY(std::is_sorted(half.begin(), half.end()));
    QVERIFY(std::is_sorted(second.begin(), second.end()));
    for (TimerStep s : half)
        QVERIFY(s < kFirstOneSecondStep);
    // The rooms of the registry take these duties.
    for (TimerStep s :
         {TimerStep::InputHighlight, TimerStep::ReferenceWarning, TimerStep::BlackBlink, TimerStep::EffectKeyGlyphs,
          TimerStep::DumpWatch})
        QVERIFY(std::count(half.begin(), half.end(), s) == 1);
    for (TimerStep s : {TimerStep::NotConnected, TimerStep::TakeBlink, TimerStep::SwitchBlink, TimerStep::UpdateNotice,
                        TimerStep::FreezeBlink, TimerStep::AlertPanel, TimerStep::QueryDoneMatch})
        QVERIFY(std::count(second.begin(), second.end(), s) == 1);
}

void TestMainWindow::aWindowIsOneRegistryRow()
{
    std::vector<std::string> log;
    ProbeWindow::log = &log;
    {
        TestAppOptions o;
        o.rooms = roomsWithProbe();
        o.driver = std::make_unique<NotedDriver>();
        TestApp app(std::move(o));
        QWidget *probe = app.startupWindow("TProbeWindow");
        QVERIFY(probe);
        QCOMPARE(probe->parentWidget(), app.window.get());
        QVERIFY(probe->isWindow() && probe->isHidden());
        QCOMPARE(log, (std::vector<std::string>{"initialise", "settings"}));
        log.clear();

        app.receive("CC3\r\nDEV44\r\n");
        app.tick(2);
        QCOMPARE(log, (std::vector<std::string>{"ICHM 3", "model 4", "alert step"}));
        log.clear();
        app.window->show();
        QVERIFY(app.window->close());
        QCOMPARE(log, (std::vector<std::string>{"shutting down"}));
        log.clear();
    }
    // The window went before the driver, which it could still read.
    std::string all;
    for (const std::string &l : log)
        all += l + "|";
    QCOMPARE(QString::fromStdString(all), QStringLiteral("probe destroyed, DEV 44|driver destroyed|"));
    ProbeWindow::log = nullptr;
}

void TestMainWindow::controlsHaveNamesAndKeepTheirCaptionsForScreenReaders()
{
    TestApp app;
    app.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(app.window.get()));
    const auto widgets = app.window->findChildren<QWidget *>();
    QVERIFY(widgets.size() > 50);
    for (QWidget *c : widgets) {
        if (c->objectName().startsWith(QLatin1String("qt_")) || c->inherits("QMenu") ||
            c->parentWidget()->inherits("QComboBox") || c->inherits("QRubberBand"))
            continue;
        QVERIFY2(!c->objectName().isEmpty(), c->metaObject()->className());
        QString caption;
        if (auto *b = qobject_cast<QAbstractButton *>(c))
            caption = b->text();
        else if (auto *l = qobject_cast<QLabel *>(c))
            caption = l->text();
        if (!caption.isEmpty())
            QVERIFY2(c->accessibleName().isEmpty(), qPrintable(c->objectName()));
    }
    // Controls without a caption of their own carry one for screen readers.
    for (const char *name : {"sliderTBar", "imageLinkState"})
        QVERIFY(!app.child(QString::fromLatin1(name))->accessibleName().isEmpty());
    QAccessibleInterface *take = QAccessible::queryAccessibleInterface(app.child(QStringLiteral("buttonTake")));
    QCOMPARE(take->text(QAccessible::Name), QStringLiteral("TAKE"));
}

// The picture pages read their scaling from the window: a wrongly set range
// would shift every displayed brightness or zoom value.
void TestMainWindow::valueScalingsAreConfiguredAtCreation()
{
    TestApp app;
    const auto &c1 = app.window->Conversion1();
    QCOMPARE(QString::fromStdString(c1.PositionDriver(0)), QStringLiteral("-128"));
    QCOMPARE(QString::fromStdString(c1.PositionDriver(255)), QStringLiteral("127"));
    QCOMPARE(c1.PositionAffichage(0), 128);
    const auto &zoom = app.window->Conversion_Zoom();
    QCOMPARE(QString::fromStdString(zoom.PositionDriver(0)), QStringLiteral("100"));
    QCOMPARE(QString::fromStdString(zoom.PositionDriver(200)), QStringLiteral("200"));
    QCOMPARE(zoom.PositionAffichage(150), 100);
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
