#pragma once
// TStoringBar: the small "Please Wait ....." window that stays over the main
// window while the device stores a picture memory: the storing text in its
// caption, a gauge the main timer advances once a second, and "Abort". Asked to
// close before the gauge is full, it first fills the gauge quickly (a 1 ms timer
// adding half of what is left), then closes; an aborted store closes at once.
// It opens with show(): the device's notification that opens it returns at once.

#include "widgets/room/room.h"

#include <QWidget>

#include <functional>

class QProgressBar;
class QPushButton;
class QTimer;

namespace varnel::logos {

class TStoringBar : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Please Wait .....";
    static constexpr int kInitialMaximum = 180;
    static constexpr int kFillIntervalMs = 1;

    explicit TStoringBar(app::RoomContext &context);

    /// Shows the window for a store of `text` (the gauge at 0).
    void start(const QString &text);
    void setMaximum(int maximum);
    /// One more second of the store.
    void advance();
    /// The store ended: close, after the closing fill when the gauge is not full
    /// and the operator did not abort.
    void finish();
    /// "Abort": sends LABORT 1 and tells the owner (the store calibrates nothing).
    void abort();
    /// One tick of the closing fill (tests call it).
    void fillTick();

    /// Told when the operator aborts.
    std::function<void()> onAbort;

    QProgressBar *gauge() const { return m_gauge; }
    QPushButton *abortButton() const { return m_abort; }
    QTimer *fillTimer() const { return m_fill; }
    bool aborted() const { return m_aborted; }

private:
    QProgressBar *m_gauge = nullptr;
    QPushButton *m_abort = nullptr;
    QTimer *m_fill = nullptr;
    bool m_aborted = false;
};

}  // namespace varnel::logos
