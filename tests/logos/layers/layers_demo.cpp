// A look at the "Logo && Frame" page: the application as it starts (settings
// file next to this program, the link it names), with the Settings window
// opened on the page once the device has answered its register dump, and the
// operator's choice of a mode tab. For screenshots and manual checks, not a test.
//
//   layers_demo MODE [store] [SHOT.png]
//
// MODE is the tab chosen (0 use .. 4 erase); "store" then records logo 4 so the
// storing bar shows. SHOT.png, when given, receives a picture of the screen
// three seconds after the choice, and the program ends.
#include "app/settings_window/settings_window.h"
#include "logos/layers/logo_area.h"
#include "logos/layers/logo_frame_page.h"
#include "support/demo_start.h"
#include "widgets/controls/gestion_slide.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const auto start = varnel::test::startForALook(app);
    auto *main = start->mainWindow();

    auto *page = main->room<varnel::logos::TLogoFramePage>();
    auto *settings = main->room<varnel::app::TForm_Settings>();
    const QStringList args = app.arguments();
    const int mode = args.size() > 1 ? args[1].toInt() : 0;
    const bool store = args.contains(QStringLiteral("store"));
    const QString shot = args.size() > 2 && args.last().endsWith(QStringLiteral(".png")) ? args.last() : QString();
    varnel::test::whenDeviceAnswered(*main, page, [=] {
        settings->show();
        settings->move(main->x() + 20, main->frameGeometry().bottom() + 10);
        settings->slide()->setItemIndex(settings->slide()->indexOf(page));
        if (mode == 0)  // input 1 shows logo 3, chosen in its logo 1 selector
            main->room<varnel::logos::TLogoArea>()->selectorChosen(1, 1, 4);
        page->modeStrip(varnel::logos::TLogoFramePage::kMain)->setCurrentIndex(mode);
        if (store)
            QTimer::singleShot(800, page, [page] {
                page->storePressed(varnel::logos::TLogoFramePage::kMain);
                for (QAction *a : page->storeList()->actions())
                    if (a->text().startsWith(QStringLiteral("Record logo n°4")))
                        a->trigger();
                page->storeList()->close();
            });
        // The window takes the height the mode needs once the device reports
        // the mode: keep it on the screen for the picture.
        QTimer::singleShot(2500, settings, [settings] {
            const QRect screen = settings->screen()->availableGeometry();
            const int overflow = settings->frameGeometry().bottom() - screen.bottom();
            if (overflow > 0)
                settings->move(settings->x(), std::max(screen.top(), settings->y() - overflow));
        });
        if (!shot.isEmpty())
            varnel::test::screenshotAndQuit(page, 3000, shot);
    });
    return app.exec();
}
