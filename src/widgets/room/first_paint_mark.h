#pragma once
// When VARNEL_STARTUP_MARK is set, a window says on standard error when it is
// first painted: the start-up timing program (bench/start_timing) measures from
// the program's start to that line, from outside. Header only, so that an empty
// Qt window measured beside the application marks the same moment the same way.

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace varnel::app {

class FirstPaintMark : public QObject {
public:
    /// Watches `window` when the mark is asked for; deletes itself after the mark.
    static void watch(QWidget *window)
    {
        if (std::getenv("VARNEL_STARTUP_MARK"))
            window->installEventFilter(new FirstPaintMark(window));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            std::fputs("startup-mark: first paint\n", stderr);
            std::fflush(stderr);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    explicit FirstPaintMark(QObject *parent) : QObject(parent) {}
};

}  // namespace varnel::app
