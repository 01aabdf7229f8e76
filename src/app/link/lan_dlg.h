#pragma once
// TLanDlg: the "VARNEL LAN Status" dialog. Shows and edits the device's own network
// settings (mode, addresses, ports, net mask); the main window writes the result.

#include "core/prompt/message_prompter.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QGridLayout;

namespace varnel {
class TVRK_610_d;
}

namespace varnel::app {

class TLanDlg : public QDialog {
    Q_OBJECT
public:
    enum Mode { ModeSerial = 1, ModeUdp = 2, ModeTcp = 3 };

    /// Errors of "Apply" go to `prompter` (error messages).
    explicit TLanDlg(MessagePrompter &prompter, QWidget *parent = nullptr);

    int mode() const { return m_mode; }
    void setMode(int mode);
    QString deviceAddress() const;
    void setDeviceAddress(const QString &text);
    QString remoteAddress() const;
    void setRemoteAddress(const QString &text);
    QString gateway() const;
    void setGateway(const QString &text);
    quint16 devicePort() const { return m_devicePort; }
    void setDevicePort(quint32 port);
    quint16 remotePort() const { return m_remotePort; }
    void setRemotePort(quint32 port);
    QString netMask() const;
    void setNetMask(const QString &text);

    bool isAccepted() const { return m_accepted; }

    /// Loads mode and fields from the driver's LAN registers.
    void loadFrom(const TVRK_610_d &driver);
    /// Writes the accepted values to the device: mode 1 only disables LAN control;
    /// modes 2 and 3 send the protocol, the addresses, ports and mask, then store
    /// and enable. Mode 3 hides the remote address and port: what goes out for them
    /// is what setRemoteAddress()/setRemotePort() last gave (the device's own values,
    /// from loadFrom() and its reports) or what "Apply" last accepted in mode 2.
    void writeTo(TVRK_610_d &driver) const;

    /// "Apply": checks the fields shown in the current mode (none in mode 1):
    /// addresses as a.b.c.d with parts 0..255, the net mask as ones then zeros
    /// with 0 to 24 host bits, ports 0..65535. On the first faulty field it reports
    /// a message naming it, gives it the focus and stays open; otherwise it takes
    /// the values, accepts and closes. Returns the message shown (empty on success).
    QString pressApply();
    void pressCancel();

private:
    void relayout();

    int m_mode = ModeUdp;
    quint16 m_devicePort = 0;
    quint16 m_remotePort = 0;
    /// The remote address writeTo() sends: the device's, or the one accepted in mode 2.
    QString m_remoteAddress;
    bool m_accepted = false;
    MessagePrompter &m_prompter;

    QRadioButton *m_udp = nullptr;
    QRadioButton *m_tcp = nullptr;
    QRadioButton *m_rs232 = nullptr;
    QGridLayout *m_grid = nullptr;
    QLabel *m_labels[6] = {};
    QLineEdit *m_edits[6] = {};
};

}  // namespace varnel::app
