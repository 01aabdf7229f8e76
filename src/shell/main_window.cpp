#include "shell/main_window.h"

#include "shell/room_wiring.h"

#include "core/model/model_catalogue.h"
#include "shell/keyboard_shortcuts_window.h"
#include "shell/message_boxes.h"
#include "shell/show_keys.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace varnel::app {

namespace {

/// Makes a plain click on the tool button of `command` open its menu. Rooms
/// attach their menus after the bar has made its buttons, so the button follows
/// every change of its command.
void openMenuOnClick(QToolBar *bar, QAction *command)
{
    auto follow = [bar, command] {
        if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(command)))
            button->setPopupMode(command->menu() ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
    };
    QObject::connect(command, &QAction::changed, bar, follow);
    follow();
}

}  // namespace

TForm_Main_VarnelOrla::TForm_Main_VarnelOrla(std::unique_ptr<TVRK_610_d> driver, MainWindowOptions options,
                                             QWidget *parent)
    : QMainWindow(parent),
      m_driver(std::move(driver)),
      m_hub(std::make_unique<NotificationHub>(*m_driver)),
      m_control(std::make_unique<control::Control>(*m_driver, *m_hub)),
      m_link(options.link ? std::move(options.link) : makeDriverLinkAccess(*m_driver)),
      m_prompter(options.prompter ? std::move(options.prompter) : std::make_unique<MessageBoxes>()),
      m_settings(*m_prompter),
      m_rows(options.rooms.empty() ? defaultRooms() : std::move(options.rooms))
{
    setObjectName(QStringLiteral("TForm_Main_VarnelOrla"));
    m_shell.link = m_link.get();
    m_shell.remoteForThisRun = options.remoteForThisRun;
    m_shell.tallyForThisRun = options.tallyForThisRun;
    m_shell.oscForThisRun = options.oscForThisRun;
    SteadyClock clock = options.clock ? std::move(options.clock) : SteadyClock(&std::chrono::steady_clock::now);
    m_context.reset(new RoomContext{*m_driver, *m_hub, *m_prompter, std::move(clock), m_shell, *this, m_schedule,
                                   *m_control});
    m_cacheFeed = feedChannelCache(*m_hub, m_shell.channels);
    m_showKeys = new ShowKeys(*this, *m_control);

    buildMenus();
    buildRegions();
    buildStatusBar();
    // The regions and pages are part of this window; the windows come with start-up.
    for (const RoomRow &row : m_rows)
        if (row.kind != RoomKind::Window)
            create(row);
    // The regions' layouts give the window the room their controls need, as
    // far as the screen has it.
    resize(wishedSize());
    setWindowTitle(QStringLiteral("Rezize Vurad"));

    m_mainTimer = new QTimer(this);
    m_mainTimer->setObjectName(QStringLiteral("timerMain"));
    m_mainTimer->setInterval(TimerSchedule::kIntervalMs);
    connect(m_mainTimer, &QTimer::timeout, this, &TForm_Main_VarnelOrla::mainTimerTick);
    m_mainTimer->start();
}

TForm_Main_VarnelOrla::~TForm_Main_VarnelOrla()
{
    m_mainTimer->stop();
    // The keys act through the control layer, which goes with the members.
    delete m_showKeys;
    m_showKeys = nullptr;
    // Every room holds the driver and the hub: they all go before them, the
    // last created first.
    while (!m_rooms.empty()) {
        Room *r = m_rooms.back();
        m_rooms.pop_back();
        delete r;
    }
}

// --- rooms -------------------------------------------------------------------------

Room *TForm_Main_VarnelOrla::create(const RoomRow &row)
{
    if (!row.create)
        return nullptr;  // the main window's own row
    Room *r = row.create(*m_context, row);
    m_rooms.push_back(r);
    return r;
}

Room *TForm_Main_VarnelOrla::createWindow(const RoomRow &row)
{
    return row.kind == RoomKind::Window ? create(row) : nullptr;
}

QWidget *TForm_Main_VarnelOrla::window(const QString &className) const
{
    if (className == objectName())
        return const_cast<TForm_Main_VarnelOrla *>(this);
    for (QWidget *w : findChildren<QWidget *>(className, Qt::FindDirectChildrenOnly))
        if (w->isWindow())
            return w;
    return nullptr;
}

void TForm_Main_VarnelOrla::applyModel(int model)
{
    // The window's own caption and menus; everything else is the rooms'.
    setWindowTitle(QString::fromUtf8(modelEntry(model).fullName));
    m_aboutAction->setText(QString::fromStdString(aboutMenuCaption(model)));
    m_aboutAction->setToolTip(m_aboutAction->text().remove(QLatin1Char('&')));
    m_aboutAction->setStatusTip(m_aboutAction->toolTip());
    const ModelFeatures &f = modelFeatures(model);
    command(QStringLiteral("actionAutotake"))->setVisible(f.previewOutput);
    command(QStringLiteral("actionEdidDvi"))->setVisible(f.dvi);
    for (Room *r : m_rooms)
        r->applyModel(model);
}

bool TForm_Main_VarnelOrla::eventFilter(QObject *watched, QEvent *event)
{
    // A model or an effect with more controls may need more room: the window
    // grows into the screen for them, and keeps its size when they go.
    if (event->type() == QEvent::LayoutRequest && m_scroller && watched == m_scroller->widget()) {
        const QSize wished = wishedSize().expandedTo(size());
        if (wished != size())
            resize(wished);
        // The scroll area sizes the surface anew once its layout has settled:
        // never below the surface's new minimum.
        QCoreApplication::postEvent(m_scroller, new QEvent(QEvent::LayoutRequest));
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm_Main_VarnelOrla::namesChanged()
{
    m_control->show.setNames(m_shell.settings.names);
    for (Room *r : m_rooms)
        r->namesChanged();
}

SettingsReadResult TForm_Main_VarnelOrla::readCustomization(const QString &path)
{
    const SettingsReadResult result = m_settings.readFile(path, m_shell.settings, *m_link, m_shell.serialPorts);
    // A file not read changed nothing: telling the rooms would commit
    // whatever the Customize window holds uncommitted.
    if (result.read) {
        m_control->show.setNames(m_shell.settings.names);
        for (Room *r : m_rooms)
            r->settingsApplied();
    }
    return result;
}

QString TForm_Main_VarnelOrla::writeCustomization(const QString &path)
{
    return m_settings.writeFile(path, m_shell.settings, m_link->read());
}

// --- start-up ----------------------------------------------------------------------

void TForm_Main_VarnelOrla::setSerialPorts(const QStringList &ports)
{
    m_shell.serialPorts = ports;
}

void TForm_Main_VarnelOrla::initialise()
{
    m_driver->SetRanges(&VarRanges, false);
    wireRooms(*this, m_rooms);
    for (Room *r : m_rooms)
        r->initialise();
    readSettingsFile();
}

SettingsReadResult TForm_Main_VarnelOrla::readSettingsFile()
{
    const SettingsReadResult result = m_settings.read(m_shell.settings, *m_link, m_shell.serialPorts);
    m_control->show.setNames(m_shell.settings.names);
    for (Room *r : m_rooms)
        r->settingsApplied();
    return result;
}

QString TForm_Main_VarnelOrla::writeSettingsFile()
{
    return m_settings.write(m_shell.settings, m_link->read());
}

void TForm_Main_VarnelOrla::mainTimerTick()
{
    m_schedule.tick();
}

// --- menus, regions, status bar --------------------------------------------------------

QAction *TForm_Main_VarnelOrla::addCommand(QMenu *menu, const QString &caption, const char *name)
{
    auto *a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    QString hint = caption;
    hint.remove(QLatin1Char('&'));
    a->setToolTip(hint);
    a->setStatusTip(hint);
    return a;
}

QAction *TForm_Main_VarnelOrla::command(const QString &name)
{
    return findChild<QAction *>(name);
}

void TForm_Main_VarnelOrla::buildMenus()
{
    auto *bar = menuBar();
    bar->setObjectName(QStringLiteral("menuMain"));

    auto *files = bar->addMenu(QStringLiteral("&Files"));
    files->setObjectName(QStringLiteral("menuFiles"));
    addCommand(files, QStringLiteral("Customize"), "actionCustomizeHeading")->setEnabled(false);
    auto *newA = addCommand(files, QStringLiteral("&New"), "actionNew");
    auto *openA = addCommand(files, QStringLiteral("&Open"), "actionOpen");
    auto *saveA = addCommand(files, QStringLiteral("&Save"), "actionSave");
    auto *saveAsA = addCommand(files, QStringLiteral("Save &as..."), "actionSaveAs");
    files->addSeparator();
    addCommand(files, QStringLiteral("Configuration"), "actionConfigurationHeading")->setEnabled(false);
    auto *loadConfig = addCommand(files, QStringLiteral("&Load"), "actionConfigurationLoad");
    auto *saveConfig = addCommand(files, QStringLiteral("Sa&ve as..."), "actionConfigurationSaveAs");
    files->addSeparator();
    connect(addCommand(files, QStringLiteral("E&xit"), "actionExit"), &QAction::triggered, this, &QWidget::close);

    auto *controls = bar->addMenu(QStringLiteral("&Controls"));
    controls->setObjectName(QStringLiteral("menuControls"));
    addCommand(controls, QStringLiteral("No input signal autolock"), "actionAutolock");
    addCommand(controls, QStringLiteral("Autotake"), "actionAutotake");
    auto *standBy = addCommand(controls, QStringLiteral("Stand by"), "actionStandBy");
    auto *keyLocking = addCommand(controls, QStringLiteral("Key locking"), "actionKeyLocking");
    addCommand(controls, QStringLiteral("Input Sync-Loss"), "actionInputSyncLoss");
    addCommand(controls, QStringLiteral("Input Format"), "actionInputFormat");
    auto *edid = addCommand(controls, QStringLiteral("EDID DVI"), "actionEdidDvi");
    auto *erase = addCommand(controls, QStringLiteral("Erase all memories"), "actionEraseAllMemories");
    auto *defaults = addCommand(controls, QStringLiteral("Default values"), "actionDefaultValues");
    controls->addSeparator();
    auto *deviceLan = addCommand(controls, QStringLiteral("Device LAN Setup"), "actionDeviceLanSetup");
    auto *rs232Lan = addCommand(controls, QStringLiteral("RS232/LAN Setup"), "actionRs232LanSetup");
    auto *autoSettings = new QAction(QStringLiteral("Auto-settings"), this);
    autoSettings->setObjectName(QStringLiteral("actionAutoSettings"));
    autoSettings->setToolTip(QStringLiteral("Auto-settings"));

    auto *aboutMenu = bar->addMenu(QStringLiteral("&About"));
    aboutMenu->setObjectName(QStringLiteral("menuAbout"));
    m_aboutAction = addCommand(aboutMenu, QString::fromStdString(aboutMenuCaption(0)), "actionAbout");
    connect(m_aboutAction, &QAction::triggered, this, [this] {
        if (QWidget *about = window(QStringLiteral("TAbout_VRK"))) {
            about->show();
            about->raise();
        }
    });
    auto *shortcuts = addCommand(aboutMenu, QStringLiteral("&Keyboard shortcuts"), "actionKeyboardShortcuts");
    connect(shortcuts, &QAction::triggered, this, [this] {
        if (!m_shortcutsWindow)
            m_shortcutsWindow = new TKeyboardShortcutsWindow(this);
        m_shortcutsWindow->show();
        m_shortcutsWindow->raise();
        m_shortcutsWindow->activateWindow();
    });

    // Commands whose windows and device functions come with later work stay
    // visible but disabled, so the menu shows the whole product without dead clicks.
    for (auto *a : {newA, openA, saveA, saveAsA, loadConfig, saveConfig, standBy, keyLocking, edid, erase, defaults,
                    autoSettings})
        a->setEnabled(false);

    auto *filesBar = addToolBar(QStringLiteral("Files"));
    filesBar->setObjectName(QStringLiteral("toolBarFiles"));
    auto *controlsBar = addToolBar(QStringLiteral("Controls"));
    controlsBar->setObjectName(QStringLiteral("toolBarControls"));
    for (auto *tb : {filesBar, controlsBar}) {
        tb->setMovable(false);
        tb->setFloatable(false);
        tb->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    for (auto *a : {newA, openA, saveA, saveAsA})
        filesBar->addAction(a);
    for (auto *a : {rs232Lan, autoSettings, keyLocking, standBy, erase, defaults}) {
        controlsBar->addAction(a);
        openMenuOnClick(controlsBar, a);
    }
    controlsBar->addSeparator()->setObjectName(QStringLiteral("actionSeparatorAbout"));
    controlsBar->addAction(m_aboutAction);
    for (auto *tb : {filesBar, controlsBar})
        for (auto *a : tb->actions())
            if (QWidget *w = tb->widgetForAction(a); w && !a->objectName().isEmpty())
                w->setObjectName(QStringLiteral("tool") + a->objectName().mid(6));
    Q_UNUSED(deviceLan);
}

void TForm_Main_VarnelOrla::buildRegions()
{
    // On a screen too small for the controls at the chosen font the surface
    // scrolls rather than leaving controls off the screen.
    m_scroller = new QScrollArea(this);
    m_scroller->setObjectName(QStringLiteral("scrollSurface"));
    m_scroller->setFrameShape(QFrame::NoFrame);
    m_scroller->setWidgetResizable(true);
    // The controls keep the focus and the keys; the area only follows them.
    m_scroller->setFocusPolicy(Qt::NoFocus);
    m_scroller->horizontalScrollBar()->setObjectName(QStringLiteral("scrollSurface_hscroll"));
    m_scroller->verticalScrollBar()->setObjectName(QStringLiteral("scrollSurface_vscroll"));
    setCentralWidget(m_scroller);
    auto *surface = new QWidget(m_scroller);
    surface->setObjectName(QStringLiteral("surface"));
    m_scroller->setWidget(surface);
    surface->installEventFilter(this);
    auto *row = new QHBoxLayout(surface);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(6);
    auto container = [this](Region r, const char *name, QWidget *parent, bool margins = false) {
        auto *w = new QFrame(parent);
        w->setObjectName(QString::fromLatin1(name));
        auto *l = new QVBoxLayout(w);
        if (!margins)
            l->setContentsMargins(0, 0, 0, 0);
        m_regions.emplace_back(r, w);
        return w;
    };
    row->addWidget(container(Region::InputPanel, "regionInputs", surface));
    // The switching column: freeze and switch buttons, effect keys, TAKE.
    auto *column = new QFrame(surface);
    column->setObjectName(QStringLiteral("columnSwitching"));
    column->setFrameShape(QFrame::StyledPanel);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->addWidget(container(Region::SwitchButtons, "regionSwitchButtons", column));
    columnLayout->addWidget(container(Region::EffectKeys, "regionEffectKeys", column));
    columnLayout->addWidget(container(Region::TakeArea, "regionTake", column));
    columnLayout->addStretch(1);
    row->addWidget(column);
    row->addWidget(container(Region::EffectsPanel, "regionEffects", surface), 1);
    row->addWidget(container(Region::TBar, "columnTBar", surface, true));
    row->addWidget(container(Region::ButtonPanel, "panelButtons", surface, true));
    m_regions.emplace_back(Region::Overlay, surface);

    // The settings page set; the "Settings" window presents it.
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl_Settings"));
    m_pages->hide();
}

QWidget *TForm_Main_VarnelOrla::region(Region region)
{
    for (const auto &[r, w] : m_regions)
        if (r == region)
            return w;
    return nullptr;
}

void TForm_Main_VarnelOrla::buildStatusBar()
{
    QStatusBar *bar = QMainWindow::statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    bar->setSizeGripEnabled(false);
}

QSize TForm_Main_VarnelOrla::wishedSize() const
{
    // The scroll area asks for little; the window wants the whole surface.
    QSize room = sizeHint() - m_scroller->sizeHint() + m_scroller->widget()->sizeHint();
    room = room.expandedTo(sizeHint());
    if (const QScreen *s = screen()) {
        // Leave the title bar, the frame and a desktop panel their share.
        constexpr QSize kDecoration(16, 70);
        room = room.boundedTo(s->availableGeometry().size() - kDecoration);
    }
    return room.expandedTo(minimumSizeHint());
}

bool TForm_Main_VarnelOrla::event(QEvent *event)
{
    // A control's hint is its tool tip; shown in the status bar it would cover
    // the link state and the other panels.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

// --- shutdown --------------------------------------------------------------------

void TForm_Main_VarnelOrla::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    m_closed = true;
    m_mainTimer->stop();
    writeSettingsFile();
    for (Room *r : m_rooms)
        r->shuttingDown();
    // The link closes; its last notifications still reach the rooms.
    m_driver->setConType(tConnectionType::CON_NONE);
    m_shell.serialPorts.clear();
    event->accept();
    emit closed();
}

}  // namespace varnel::app
