#pragma once
// TStandByPanel: the small stand-by timer panel: a scroll bar of 0..255 minutes
// without sync before the device goes to stand-by, the delay in words, and an
// OK button that hides it. The label follows the thumb; STDBYEN is sent once,
// when the operator lets go of the thumb (or at once for a click in the track or
// a key, which have no drag to end).

#include <QFrame>

#include <functional>

class QLabel;
class QScrollBar;

namespace varnel::app {

class TStandByPanel : public QFrame {
    Q_OBJECT
public:
    explicit TStandByPanel(QWidget *parent);

    /// Called with the delay to send.
    std::function<void(int minutes)> send;
    /// The device reported STDBYEN: the label shows it (the thumb stays).
    void showDelay(int minutes);
    /// Shows the panel at `where` with the thumb on `minutes`.
    void popUp(const QPoint &where, int minutes);

    QScrollBar *bar() const { return m_bar; }
    QString delayText() const;

private:
    QScrollBar *m_bar = nullptr;
    QLabel *m_delay = nullptr;
};

}  // namespace varnel::app
