#pragma once
// TEffectsPanel: the "Effect selection" region of the main window: the effect
// parameters, the opening and closing durations and the place of the PiP
// framing control. The parameters come with the effect slots.

#include "app/room/room.h"

#include <QObject>

class QFrame;
class QGroupBox;

namespace varnel::picture {

class TEffectsPanel : public QObject, public app::Room {
    Q_OBJECT
public:
    explicit TEffectsPanel(app::RoomContext &context);

    QGroupBox *panel() const { return m_panel; }
    /// Where the PiP framing control goes.
    QFrame *framingHost() const { return m_framingHost; }

private:
    QGroupBox *m_panel = nullptr;
    QFrame *m_framingHost = nullptr;
};

}  // namespace varnel::picture
