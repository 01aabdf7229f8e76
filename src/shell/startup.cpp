/*
 * Starts the application. An optional splash with a progress bar is shown, then the start-up
 * windows are built in registry order: the main window first, from the row without a factory, then
 * every other window through it. After that the serial ports and the settings path are set, and
 * the main window is initialised. AppStart owns the main window, which owns the rooms; window()
 * finds a room by its class name through that main window.
 */
#include "shell/startup.h"

#include "app/link/con_type_cfg_form.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace varnel::app {

TForm_PageAccueil::TForm_PageAccueil(QWidget *parent) : QWidget(parent, Qt::SplashScreen)
{
    setObjectName(QStringLiteral("TForm_PageAccueil"));
    setWindowTitle(QStringLiteral("Veltrane"));
    auto *layout = new QVBoxLayout(this);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imageSplash"));
    picture->setAccessibleName(QStringLiteral("VarnelSerie"));
    QPixmap pm(420, 160);
    pm.fill(QColor(20, 40, 80));
    {
        QPainter p(&pm);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPointSize(26);
        f.setBold(true);
        p.setFont(f);
        p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("VarnelSerie"));
    }
    picture->setPixmap(pm);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressStart"));
    m_progress->setRange(0, kSteps);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_progress->setAccessibleName(QStringLiteral("Start-up progress"));
    layout->addWidget(picture);
    layout->addWidget(m_progress);
}

void TForm_PageAccueil::StepIt()
{
    // Clamped at kSteps, so extra steps leave the bar full instead of going past its range.
    m_progress->setValue(std::min(m_progress->value() + 1, kSteps));
}

int TForm_PageAccueil::position() const
{
    return m_progress->value();
}

// Keeps only the window rows, in their registry order.
std::vector<RoomRow> startupWindows(const std::vector<RoomRow> &rooms)
{
    std::vector<RoomRow> windows;
    for (const RoomRow &row : rooms)
        if (row.kind == RoomKind::Window)
            windows.push_back(row);
    return windows;
}

AppStart::AppStart(StartupOptions options) : m_options(std::move(options)) {}

AppStart::~AppStart()
{
    // The windows are the main window's rooms and go with it.
    m_main.reset();
}

void AppStart::run()
{
    std::unique_ptr<TForm_PageAccueil> splash;
    if (m_options.showSplash) {
        splash = std::make_unique<TForm_PageAccueil>();
        splash->show();
        splash->repaint();
        // Processes events so the splash is painted before the blocking work of the start-up
        // begins.
        QApplication::processEvents();
    }
    // The splash goes away also when a step fails.
    auto freeSplash = qScopeGuard([&splash] { splash.reset(); });
    // Steps are counted in m_splashSteps even without a splash. With the default rows there are 21
    // windows plus 2 later steps, which gives 23.
    auto step = [this, &splash] {
        ++m_splashSteps;
        if (splash) {
            splash->StepIt();
            QApplication::processEvents();
        }
    };

    QCoreApplication::setApplicationName(QStringLiteral("VarnelSerie"));

    MainWindowOptions windowOptions = m_options.windowOptions ? m_options.windowOptions() : MainWindowOptions{};
    // The rows are copied before windowOptions is moved into the main window below, so moving it
    // does not invalidate them.
    const std::vector<RoomRow> rows = windowOptions.rooms.empty() ? defaultRooms() : windowOptions.rooms;
    for (const RoomRow &row : startupWindows(rows)) {
        step();
        // A row without a factory means the main window. Every other row calls m_main, so that row
        // must come first.
        if (!row.create) {
            // The default driver is used when no driver factory is given or when it returns null.
            std::unique_ptr<TVRK_610_d> driver = m_options.makeDriver ? m_options.makeDriver() : nullptr;
            if (!driver)
                driver = std::make_unique<TVRK_610_d>();
            m_main = std::make_unique<TForm_Main_VarnelOrla>(std::move(driver), std::move(windowOptions));
        } else {
            m_main->createWindow(row);
        }
        // Records the class names in creation order.
        m_order << QString::fromLatin1(row.className);
    }

    step();
    // An empty list is passed when no discovery function is given.
    m_main->setSerialPorts(m_options.discoverSerialPorts ? m_options.discoverSerialPorts() : QStringList{});
    if (m_options.discoverDeniedSerialPorts)
        m_main->setDeniedSerialPorts(m_options.discoverDeniedSerialPorts());
    // The default path is derived from the application name, which was set above.
    m_main->setSettingsPath(m_options.settingsPath.isEmpty()
                                ? settingsFilePath(QCoreApplication::applicationName())
                                : m_options.settingsPath);
    // Runs only after the ports and the settings path are in place.
    m_main->initialise();
    step();

    // "AMX" is no link this application offers.
    if (auto *dialog = qobject_cast<TConTypeCfgForm *>(window(QStringLiteral("TConTypeCfgForm"))))
        dialog->setAmxVisible(false);
}

// Returns null before the main window exists or when no window has that class name; the AMX step
// in run() relies on this.
QWidget *AppStart::window(const QString &className) const
{
    return m_main ? m_main->window(className) : nullptr;
}

}  // namespace varnel::app
