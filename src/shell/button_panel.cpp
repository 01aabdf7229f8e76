#include "shell/button_panel.h"

#include <QBoxLayout>
#include <QPushButton>

namespace varnel::app {

TButtonPanel::TButtonPanel(RoomContext &context) : QObject(context.host.ownerWindow()), Room(context)
{
    setObjectName(QStringLiteral("TButtonPanel"));
    QWidget *region = context.host.region(Region::ButtonPanel);
    const struct {
        const char *caption;
        const char *name;
        const char *window;
    } buttons[] = {{"Settings", "buttonSettings", "TForm_Settings"},
                   {"Status", "buttonStatus", "TForm_Status"},
                   {"Customize", "buttonCustomize", "TForm_Customize"}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption), region);
        button->setObjectName(QString::fromLatin1(b.name));
        region->layout()->addWidget(button);
        const QString window = QString::fromLatin1(b.window);
        connect(button, &QPushButton::clicked, this, [this, window] {
            if (QWidget *w = shell().window ? shell().window(window) : nullptr) {
                w->show();
                w->raise();
                w->activateWindow();
            }
        });
    }
    if (auto *column = qobject_cast<QBoxLayout *>(region->layout()))
        column->addStretch();
}

}  // namespace varnel::app
