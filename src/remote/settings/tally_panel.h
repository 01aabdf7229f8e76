#pragma once
// TTallyPanel: the tally part of the "Remote control" page. The operator turns
// the TSL UMD 5.0 tally on, names its UDP and TCP destinations, the screen index
// and the offset of the display indexes; the panel keeps the choice for the
// settings file and runs the sender for it. A command line's choice holds for
// the run instead (shown, not changeable).

#include "core/settings/tally_osc_settings.h"
#include "widgets/room/room_context.h"

#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace varnel::remote {

class TallySender;

class TTallyPanel : public QWidget {
    Q_OBJECT
public:
    explicit TTallyPanel(app::RoomContext &context, QWidget *parent = nullptr);
    ~TTallyPanel() override;

    /// The page starts: a command line's choice runs at once.
    void initialise();
    /// The settings file was read: the saved choice runs.
    void settingsApplied();

    /// The choice in force: the command line's destinations for this run (with
    /// the saved screen and offset), else the saved choice.
    app::TallySettings choice() const;
    bool sending() const { return m_sender != nullptr; }
    QString statusText() const;

private:
    void build();
    void edited();
    void apply();
    void refresh();

    app::RoomContext &m_context;
    std::optional<app::TallySettings> m_forThisRun;
    std::optional<app::TallySettings> m_applied;
    std::unique_ptr<TallySender> m_sender;
    QString m_problem;                  ///< why the last edit was not taken
    QLineEdit *m_refused = nullptr;     ///< the edit that holds it, left as typed

    QCheckBox *m_enabled = nullptr;
    QLineEdit *m_udp = nullptr;
    QLineEdit *m_tcp = nullptr;
    QSpinBox *m_screen = nullptr;
    QSpinBox *m_offset = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_runNote = nullptr;
};

}  // namespace varnel::remote
