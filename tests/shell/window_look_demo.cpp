// A look at one window of the application: started as it really starts
// (settings file next to this program, the link it names), with the window
// shown once the device has answered its register dump. For screenshots and
// manual checks, not a test.
//
//   window_look_demo WINDOW [PAGE] [TAB] [SHOT.png]
//
// WINDOW is the window's class name ("TForm_Settings"); PAGE the object name of
// a page or tab to bring forward ("TabSheet_LogoFrame"), in the Settings
// window's page column and in every tab strip that holds it; TAB the index to
// choose in every tab strip inside it; "-" leaves them as they are. SHOT.png
// receives a picture of the window (at its place on the screen) two seconds
// later, and the program ends.
#include "app/settings_window/settings_window.h"
#include "picture/effects/effect_keys.h"
#include "picture/effects/effect_slots.h"
#include "picture/effects/effects_panel.h"
#include "support/demo_start.h"
#include "widgets/controls/gestion_slide.h"

#include <QApplication>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const auto start = varnel::test::startForALook(app);
    auto *main = start->mainWindow();
    const QStringList args = app.arguments();
    const auto arg = [&args](int i) { return args.size() > i ? args[i] : QStringLiteral("-"); };
    const QString shot = args.last().endsWith(QStringLiteral(".png")) ? args.last() : QString();
    varnel::test::whenDeviceAnswered(*main, main, [=] {
        QWidget *window = arg(1) == QLatin1String("TForm_Main_VarnelOrla") ? main : main->window(arg(1));
        if (!window) {
            qWarning("no window %s", qPrintable(arg(1)));
            QCoreApplication::quit();
            return;
        }
        window->show();
        window->raise();
        // The effects panel shows its PiP and border tabs for a PiP effect.
        if (arg(2) == QLatin1String("tabBorder"))
            main->room<varnel::picture::TEffectKeys>()->panel().redraw(0, varnel::picture::kEffectPip);
        QWidget *page = arg(2) == QLatin1String("-") ? window : window->findChild<QWidget *>(arg(2));
        if (!page)
            page = window;
        if (auto *settings = qobject_cast<varnel::app::TForm_Settings *>(window); settings && page != window)
            for (int i = 0; i < settings->slide()->pageCount(); ++i)
                if (settings->slide()->panel(i)->isAncestorOf(page))
                    settings->slide()->setItemIndex(i);
        // Bring the page forward in every tab strip that holds it.
        for (QWidget *w = page; w && w != window; w = w->parentWidget())
            if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                if (tabs->indexOf(w) >= 0)
                    tabs->setCurrentWidget(w);
        if (arg(3) != QLatin1String("-"))
            for (QTabBar *tabs : page->findChildren<QTabBar *>())
                if (arg(3).toInt() < tabs->count())
                    tabs->setCurrentIndex(arg(3).toInt());
        if (shot.isEmpty())
            return;
        QTimer::singleShot(2000, window, [window, shot] {
            const QRect r = window->frameGeometry();
            QGuiApplication::primaryScreen()->grabWindow(0, r.x(), r.y(), r.width(), r.height()).save(shot);
            QCoreApplication::quit();
        });
    });
    return app.exec();
}
