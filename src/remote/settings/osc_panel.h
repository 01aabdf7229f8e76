#pragma once
// TOscPanel: the OSC part of the "Remote control" page. The operator turns OSC
// on, chooses its port, this computer only or the network (heard then only from
// the senders named, as OSC has no password), and where feedback always goes;
// the panel keeps the choice for the settings file, runs the endpoint for it and
// shows how many messages it ran and dropped. A command line's choice holds for
// the run instead (shown, not changeable).

#include "core/settings/tally_osc_settings.h"
#include "widgets/room/room_context.h"

#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace varnel::remote {

class OscEndpoint;

class TOscPanel : public QWidget {
    Q_OBJECT
public:
    explicit TOscPanel(app::RoomContext &context, QWidget *parent = nullptr);
    ~TOscPanel() override;

    /// The page starts: a command line's choice runs at once.
    void initialise();
    /// The settings file was read: the saved choice runs.
    void settingsApplied();

    /// The choice in force: the command line's for this run, else the saved one.
    const app::OscSettings &choice() const;
    /// The endpoint hears now; its port (the free one taken for port 0).
    bool listening() const { return m_endpoint != nullptr; }
    int port() const;
    QString statusText() const;

private:
    void build();
    void edited();
    void apply();
    void refresh();
    void showCounts();

    app::RoomContext &m_context;
    std::optional<app::OscSettings> m_forThisRun;
    std::optional<app::OscSettings> m_applied;
    std::unique_ptr<OscEndpoint> m_endpoint;
    QString m_problem;               ///< why OSC does not listen
    QString m_refusal;               ///< why the last edit was not taken
    QLineEdit *m_refused = nullptr;  ///< the edit that holds a refused entry, left as typed

    QCheckBox *m_enabled = nullptr;
    QSpinBox *m_port = nullptr;
    QRadioButton *m_local = nullptr;
    QRadioButton *m_network = nullptr;
    QLineEdit *m_allowed = nullptr;
    QLineEdit *m_feedback = nullptr;
    QLabel *m_counts = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_runNote = nullptr;
};

}  // namespace varnel::remote
