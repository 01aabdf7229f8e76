#pragma once
// TRemoteControlPage: the "Remote control" page of the Settings window, and the
// owner of the remote server. The operator turns the server on or off, chooses
// its port, "This computer only" or "The network", sees and renews the access
// token the network must show, the address to open and how many clients are
// connected. The choice is kept in the settings file; a choice the command line
// made for this run takes its place (the page then shows it without letting it
// be changed). The tally and OSC have a tab each on the page (tally_panel.h,
// osc_panel.h).

#include "core/settings/remote_settings.h"
#include "widgets/room/room.h"

#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace varnel::remote {

class RemoteServer;
class TOscPanel;
class TTallyPanel;

class TRemoteControlPage : public QWidget, public app::Room {
    Q_OBJECT
public:
    static constexpr const char *kCaption = "Remote control";

    explicit TRemoteControlPage(app::RoomContext &context);
    ~TRemoteControlPage() override;

    void initialise() override;
    void settingsApplied() override;

    /// The server answers now.
    bool serving() const { return m_server != nullptr; }
    /// Where a browser opens the control page ("http://127.0.0.1:8420/"), empty when off.
    QString address() const { return m_address; }
    /// What the page says about the server: serving, off, or why it cannot.
    QString statusText() const;
    int clientCount() const;
    /// The choice in force: the command line's for this run, else the saved one.
    const app::RemoteSettings &choice() const;
    TTallyPanel &tally() const { return *m_tally; }
    TOscPanel &osc() const { return *m_osc; }

private:
    void build();
    /// Starts, restarts or stops the server for the choice in force.
    void apply();
    /// The operator changed a control: the saved choice follows, and the server.
    void edited();
    void renewToken();
    void refresh();
    void showClients();

    std::optional<app::RemoteSettings> m_forThisRun;
    std::optional<app::RemoteSettings> m_applied;  ///< the choice the server runs (or failed) with
    std::unique_ptr<RemoteServer> m_server;
    QString m_address;
    QString m_problem;

    QCheckBox *m_enabled = nullptr;
    QSpinBox *m_port = nullptr;
    QRadioButton *m_local = nullptr;
    QRadioButton *m_network = nullptr;
    QLineEdit *m_token = nullptr;
    QPushButton *m_copyToken = nullptr;
    QPushButton *m_newToken = nullptr;
    QLabel *m_link = nullptr;
    QPushButton *m_copyLink = nullptr;
    QLabel *m_clients = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_runNote = nullptr;
    TTallyPanel *m_tally = nullptr;
    TOscPanel *m_osc = nullptr;
};

}  // namespace varnel::remote
