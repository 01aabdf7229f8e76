// The VarnelSerie remote-control application.
#include "device/link/qt_link.h"
#include "device/link/serial_ports.h"
#include "shell/signal_close.h"
#include "shell/startup.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // From the first moment: a signal during start-up's message boxes too.
    varnel::app::TerminationSignals termination(&app);
    QPointer<QWidget> errorParent;

    varnel::app::StartupOptions options;
    options.makeDriver = [&errorParent] {
        auto driver = varnel::makeQtDriver();
        driver->setLinkErrorHandler([&errorParent](varnel::TVRK_610_d &, const std::string &text) {
            // Non-modal, so the event loop (and the link) keeps running.
            auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("VarnelSerie"),
                                        QString::fromStdString(text), QMessageBox::Ok, errorParent);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        });
        return driver;
    };
    options.discoverSerialPorts = [] { return varnel::availableSerialPorts(); };
    options.discoverDeniedSerialPorts = [] {
        QList<QPair<QString, QString>> denied;
        for (const varnel::DeniedSerialPort &p : varnel::deniedSerialPorts())
            denied.append({p.name, p.group});
        return denied;
    };

    varnel::app::AppStart start(std::move(options));
    start.run();
    auto *main = start.mainWindow();
    errorParent = main;
    QObject::connect(main, &varnel::app::TForm_Main_VarnelOrla::closed, &app, &QCoreApplication::quit);
    if (termination.requested()) {  // came during start-up: stop as "Exit" would
        termination.setWindow(main);
        return 0;
    }
    termination.setWindow(main);
    main->show();
    return app.exec();
}
