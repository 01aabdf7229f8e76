#pragma once
// Shared pieces of the widget tests.
// ConnectedDriver: the shared fake device with the writes as a QStringList and a
// recording prompter; `report("BR10")` feeds one line from the device.
// Thumb helpers find the scrollbar's handle and drag it with real mouse events.

#include "support/fake_device.h"
#include "support/recording_prompter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <memory>
#include <string>

namespace varnel::picture::test {

/// A connected driver with its hub (FakeDevice), the writes as a QStringList, and
/// a prompter that records the entry error messages.
struct ConnectedDriver : varnel::test::FakeDevice {
    QStringList sent() const
    {
        QStringList l;
        for (const std::string &w : FakeDevice::sent())
            l << QString::fromStdString(w);
        return l;
    }
    varnel::test::RecordingPrompter prompter;
};

inline QRect handleRect(QScrollBar *bar)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
}

inline void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void wheel(QWidget *w, int angle)
{
    const QPointF pos(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

}  // namespace varnel::picture::test
