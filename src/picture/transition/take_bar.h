#pragma once
// TTakeBar: "TAKE" and the transition button at the bottom of the switching
// column, and the T-bar with its label "TBar". While an effect runs, TAKE and the
// T-bar track blink once a second. The T-bar is enabled on models that have any
// of the cut, fade, title or PiP effects.

#include "app/room/room.h"

#include <QObject>

class QLabel;
class QPushButton;
class QSlider;

namespace varnel::picture {

class TTakeBar : public QObject, public app::Room {
    Q_OBJECT
public:
    explicit TTakeBar(app::RoomContext &context);

    void applyModel(int model) override;

    QPushButton *take() const { return m_take; }
    QSlider *tbar() const { return m_tbar; }

private:
    void blink(bool phase);

    QPushButton *m_take = nullptr;
    QPushButton *m_transition = nullptr;
    QSlider *m_tbar = nullptr;
    QLabel *m_label = nullptr;
};

}  // namespace varnel::picture
