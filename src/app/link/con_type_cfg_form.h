#pragma once
// TConTypeCfgForm: the "Connection Configuration" dialog. It only collects the
// link kind and its port or network endpoint; the main window applies the result.

#include "core/link/link_parameters.h"

#include "core/prompt/message_prompter.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace varnel::app {

class TConTypeCfgForm : public QDialog {
    Q_OBJECT
public:

    /// Prefix of a serial port's device path. The port list and Port hold the
    /// platform's short names ("ttyUSB0"); a Port given as a path is found by its name,
    /// and "OK" keeps it as given while that same entry is selected.
    static constexpr const char *kDevicePathPrefix = "/dev/";

    /// Errors of "OK" go to `prompter` (error messages).
    explicit TConTypeCfgForm(MessagePrompter &prompter, QWidget *parent = nullptr);

    tConnectionType ConType() const { return m_type; }
    void setConType(tConnectionType type);
    QString Port() const { return m_port; }
    void setPort(const QString &name);
    int IpLocalPort() const { return m_ipLocalPort; }
    void setIpLocalPort(int port);
    int IpRemotePort() const { return m_ipRemotePort; }
    void setIpRemotePort(int port);
    QString IpRemoteAddress() const { return m_ipRemoteAddress; }
    void setIpRemoteAddress(const QString &address);

    LinkParameters parameters() const;
    void load(const LinkParameters &p);

    void clearPorts();
    void addPort(const QString &name);
    QStringList ports() const { return m_ports; }
    /// The "RS232" choice is offered only when a serial port was found.
    void setRs232Enabled(bool enabled);
    /// Ports that exist but may not be opened: a note names each with the group
    /// the user must join. (port, group); an empty list hides the note.
    void setDeniedPorts(const QList<QPair<QString, QString>> &ports);
    /// The note's text for `ports` ("" when there are none).
    static QString deniedPortsText(const QList<QPair<QString, QString>> &ports);
    void setAmxVisible(bool visible);

    bool isAccepted() const { return m_accepted; }

    /// Runs the checks of "OK" for the selected type; on success takes the values,
    /// accepts and closes. Returns the messages shown (empty on success).
    QStringList pressOk();
    void pressCancel();

signals:
    /// Any of the setters ran (the application does not use it).
    void changed();
    /// "OK" passed its checks.
    void okNotified();

private:
    void showPanelFor(tConnectionType type);
    void selectType(tConnectionType type);

    tConnectionType m_type = tConnectionType::CON_NONE;
    QString m_port;
    int m_ipLocalPort = 10500;
    int m_ipRemotePort = 10500;
    QString m_ipRemoteAddress = QStringLiteral("192.168.0.10");
    QStringList m_ports;
    bool m_accepted = false;
    MessagePrompter &m_prompter;

    QButtonGroup *m_group = nullptr;
    QRadioButton *m_none = nullptr;
    QRadioButton *m_rs232 = nullptr;
    QRadioButton *m_tcp = nullptr;
    QRadioButton *m_udp = nullptr;
    QRadioButton *m_amx = nullptr;
    QStackedWidget *m_panels = nullptr;
    QComboBox *m_portBox = nullptr;
    QLabel *m_deniedPorts = nullptr;
    QLineEdit *m_udpAddress = nullptr;
    QLineEdit *m_udpRemotePort = nullptr;
    QLineEdit *m_udpLocalPort = nullptr;
    QLineEdit *m_tcpAddress = nullptr;
    QLineEdit *m_tcpRemotePort = nullptr;
};

}  // namespace varnel::app
