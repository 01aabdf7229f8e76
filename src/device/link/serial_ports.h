#pragma once
// The serial ports the operator can choose: the serial devices that can be opened
// now, named as the platform names them ("ttyS0", "ttyUSB0").

#include <QList>
#include <QSerialPortInfo>
#include <QPair>
#include <QStringList>

#include <future>

namespace varnel {

/// A serial port that exists but that this user may not open, and the group
/// that owns its device (its members may).
struct DeniedSerialPort {
    QString name;   ///< "ttyUSB0"
    QString group;  ///< "dialout"; empty when it cannot be told
};

/// The system's serial ports as this user finds them.
struct SerialPortScan {
    /// Ports that open now, in ascending natural order ("ttyS2" before "ttyS10").
    QStringList usable;
    /// Ports that refuse to open for lack of permission, in the same order.
    QList<DeniedSerialPort> denied;
};

/// Looks at every port the system reports, once. `inUse` (the port the driver
/// holds open, which a second open would refuse) counts as usable without the
/// open test when present.
SerialPortScan scanSerialPorts(const QString &inUse = {});
/// The same over a list the system gave earlier (enumerateSerialPortsAsync).
SerialPortScan scanSerialPorts(const QList<QSerialPortInfo> &ports, const QString &inUse = {});

/// Asks the system for its serial ports on a thread of its own: the answer
/// takes tens of milliseconds (a walk through every tty device), which start-up
/// spends building its windows meanwhile. The ports are opened for the test by
/// scanSerialPorts, on the caller's thread.
std::future<QList<QSerialPortInfo>> enumerateSerialPortsAsync();

/// The usable ports of a scan.
QStringList availableSerialPorts(const QString &inUse = {});

/// The name of the group that owns the file at `path`, or "" when unknown.
QString fileGroup(const QString &path);

/// Sorts names in ascending natural order: digit runs compare as numbers.
void sortPortNames(QStringList &names);

}  // namespace varnel
