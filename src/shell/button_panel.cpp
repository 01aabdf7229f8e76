/*
 * Adds three push buttons to the button-panel region, each relaying its click as one of the
 * panel's request signals. The stretch added afterwards, only when the region's layout is a box
 * layout, keeps the buttons packed at its start.
 */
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
        void (TButtonPanel::*request)();
    } buttons[] = {{"Settings", "buttonSettings", &TButtonPanel::settingsRequested},
                   {"Status", "buttonStatus", &TButtonPanel::statusRequested},
                   {"Customize", "buttonCustomize", &TButtonPanel::customizeRequested}};
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromLatin1(b.caption), region);
        button->setObjectName(QString::fromLatin1(b.name));
        region->layout()->addWidget(button);
        // Connecting a click to a signal member re-emits that signal, so listeners see only the
        // request signal.
        connect(button, &QPushButton::clicked, this, b.request);
    }
    if (auto *column = qobject_cast<QBoxLayout *>(region->layout()))
        column->addStretch();
}

}  // namespace varnel::app
