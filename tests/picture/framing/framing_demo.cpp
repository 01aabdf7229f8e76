// A look at the framing controls in use: the application as it starts
// (settings file next to this program, the link it names), and once the device
// has answered its register dump, one scene set up through the device:
//   framing_demo pip       PiP effect on key 9, the PiP page, the chooser list
//                          shown by a press on the shared edge, the PiP
//                          adjustment window opened;
//   framing_demo capture   record mode: the logo framing window of main with
//                          the capture area (its window, normally hidden,
//                          until the logo page takes the control);
//   framing_demo logos     use mode: logo 1 and logo 2 of the input on main.
// For screenshots and manual checks, not a test.
#include "shell/startup.h"
#include "device/link/qt_link.h"
#include "device/link/serial_ports.h"
#include "logos/framing/cadrage_double_logo.h"
#include "logos/framing/form_double_logo.h"
#include "picture/effects/effect_keys.h"
#include "picture/effects/effects_panel.h"
#include "picture/framing/cadrage_pip.h"
#include "picture/framing/form_cadrage_pip.h"
#include "picture/framing/form_manuel_cadrage.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTimer>

using namespace varnel;

namespace {

void mouse(QWidget *w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void pipScene(app::TForm_Main_VarnelOrla *main)
{
    auto *keys = main->room<picture::TEffectKeys>();
    keys->keyClicked(9);
    keys->chooseType(9, picture::kEffectPip);
    TVRK_610_d &d = main->VRK_610_d1();
    d.setEFFPA(60);
    d.setEFFPB(80);
    d.setEFFPC(150);
    d.setEFFPD(140);
    d.setEFFPE(100);
    d.setEFFPG(200);
    d.setEFFPH(200);
    QTabWidget *tabs = keys->panel().parameterTabs();
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->widget(i)->isAncestorOf(keys->panel().framingHost()))
            tabs->setCurrentIndex(i);
    QTimer::singleShot(1500, main, [main] {
        auto *control = main->room<picture::TForm_CadragePIP>()->control();
        const picture::FrameRect w = control->layout().window;
        const QPoint edge(int(w.left), int((w.top + w.bottom) / 2));
        mouse(control, QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
        mouse(control, QEvent::MouseButtonRelease, edge, Qt::LeftButton, Qt::NoButton);
        mouse(control, QEvent::MouseMove, edge + QPoint(20, 0), Qt::NoButton, Qt::NoButton);
        main->room<picture::TForm_ManuelCadrage>()->openByOperator();
    });
}

void logoScene(app::TForm_Main_VarnelOrla *main, bool capture)
{
    TVRK_610_d &d = main->VRK_610_d1();
    auto *form = main->room<logos::TForm_doubleLogo_Main>();
    form->move(main->frameGeometry().bottomLeft() + QPoint(20, 30));
    form->show();
    if (capture) {
        d.setLMODE(1);
        d.setLHSCAP(110);
        d.setLVSCAP(90);
        d.setLHPCAP(70);
        d.setLVPCAP(60);
        return;
    }
    d.setLMODE(0);
    d.setPCHAN(d.ICHM());
    d.setLPLOGO1(3);
    d.setLPLOGO2(5);
    d.setLHSIZ1M(60);
    d.setLVSIZ1M(50);
    d.setLHSIZ2M(90);
    d.setLVSIZ2M(70);
    d.setLHPOS1M(20);
    d.setLVPOS1M(30);
    d.setLHPOS2M(230);
    d.setLVPOS2M(220);
    QTimer::singleShot(1500, form, [form] {
        auto *control = form->control();
        const logos::LogoBox l = control->model().logo(2);
        mouse(control, QEvent::MouseMove, QPoint(int(l.x) + 10, int(l.y) + 10), Qt::NoButton, Qt::NoButton);
    });
}

}  // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app::StartupOptions options;
    options.makeDriver = [] { return makeQtDriver(); };
    options.discoverSerialPorts = [] { return availableSerialPorts(); };
    options.showSplash = false;
    app::AppStart start(std::move(options));
    start.run();
    auto *main = start.mainWindow();
    QObject::connect(main, &app::TForm_Main_VarnelOrla::closed, &app, &QCoreApplication::quit);
    main->move(0, 0);
    main->show();
    const QString scene = app.arguments().value(1, QStringLiteral("pip"));
    auto *wait = new QTimer(main);
    QElapsedTimer since;
    since.start();
    QObject::connect(wait, &QTimer::timeout, main, [=] {
        if (!main->shell().queryDone && since.elapsed() < 20000)
            return;
        wait->stop();
        if (scene == QLatin1String("pip"))
            pipScene(main);
        else
            logoScene(main, scene == QLatin1String("capture"));
    });
    wait->start(200);
    return app.exec();
}
