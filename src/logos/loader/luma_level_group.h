#pragma once
// TLumaLevelGroup: the loader's " Luma Key " group, a scrollbar and an edit for
// the device's LLEVEL. Scrolling is paced: the first position goes at once and
// later ones wait in a buffer for the device's answers, so a drag does not pile
// up writes. Kept apart from the loader window, which only hears that the level
// changed (the preview is prepared again) and hands over the device's reports.

#include "device/pacing/tampon_var.h"
#include "widgets/room/room_context.h"

#include <QGroupBox>

class QLineEdit;
class QScrollBar;

namespace varnel::logos {

class TLumaLevelGroup : public QGroupBox {
    Q_OBJECT
public:
    static constexpr int kMaxLevel = 255;

    TLumaLevelGroup(app::RoomContext &context, QWidget *parent);

    int level() const { return m_level; }
    /// The device reported LLEVEL: a position waiting in the pacing buffer goes
    /// next and becomes the level; else the level is the device's.
    void levelReported();

signals:
    /// The level changed, before it is sent.
    void levelChanged(int level);

private:
    // The operator's scroll, Enter in the edit.
    void scrolled(int position);
    void entered();
    void setLevel(int level);
    void sendLevel(int level);
    void showLevel();

    app::RoomContext &m_context;
    TTamponVar m_buffer;
    bool m_dragged = false;
    int m_level = 0;
    QScrollBar *m_bar = nullptr;
    QLineEdit *m_edit = nullptr;
};

}  // namespace varnel::logos
