#pragma once
// TConfigurationLoadProgress: while the driver replays a configuration file, a
// panel at the right of the status bar says how far it is ("Loading
// configuration: line n of N") and offers "Stop". When no line has gone out
// for kSilenceLimit, the device has stopped answering the line it was sent:
// the panel says so, and "Stop" ends the load. A region room of the main window.

#include "widgets/room/room.h"

#include <QObject>

#include <chrono>
#include <cstddef>

class QLabel;
class QPushButton;
class QWidget;

namespace varnel::app {

class TConfigurationLoadProgress : public QObject, public Room {
    Q_OBJECT
public:
    /// A device answers a line within milliseconds; longer than the link's own
    /// 2000 ms poll, so a device busy for a moment is not taken for silent.
    static constexpr std::chrono::milliseconds kSilenceLimit{3000};

    explicit TConfigurationLoadProgress(RoomContext &context);

    void VRK_610_d1VarNroLigneMiniConfigOfFile(TVRK_610_d &sender, int nroVarnel);

    /// Ends the running load where it stands.
    void stop();
    /// The device has not answered the last line sent for kSilenceLimit.
    bool stalled() const { return m_stalled; }

private:
    /// The one-second check for a device gone silent.
    void watch();
    void refresh();

    QWidget *m_panel = nullptr;
    QLabel *m_label = nullptr;
    QPushButton *m_stop = nullptr;
    bool m_running = false;
    bool m_stalled = false;
    std::size_t m_linesSent = 0;
    std::chrono::steady_clock::time_point m_lastLineAt{};
};

}  // namespace varnel::app
