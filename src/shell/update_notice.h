#pragma once
// TUpdateNotice: the panel over the main window that tells the operator a newer
// software or firmware exists. It hides itself after its countdown of one-second
// phases (40 the first time, 30 afterwards), or at the next phase after "Ok".

#include "widgets/room/room.h"

#include <QObject>

class QFrame;
class QLabel;

namespace varnel::app {

class TUpdateNotice : public QObject, public Room {
    Q_OBJECT
public:
    static constexpr int kFirstCountdown = 40;
    static constexpr int kCountdown = 30;

    explicit TUpdateNotice(RoomContext &context);

    void showNotice(const QString &text);
    int countdown() const { return m_countdown; }
    QFrame *panel() const { return m_panel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    void phase();

    std::int8_t m_countdown = kFirstCountdown;
    QFrame *m_panel = nullptr;
    QLabel *m_text = nullptr;
};

}  // namespace varnel::app
