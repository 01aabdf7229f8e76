#pragma once
// The serial ports the operator can choose: the serial devices that can be opened
// now, named as the platform names them ("ttyS0", "ttyUSB0").

#include <QList>
#include <QPair>
#include <QStringList>

namespace varnel {

/// A serial port that exists but that this user may not open, and the group
/// that owns its device (its members may).
struct DeniedSerialPort {
    QString name;   ///< "ttyUSB0"
    QString group;  ///< "dialout"; empty when it cannot be told
};

/// Ports reported by the system that open now, in ascending natural order
/// ("ttyS2" before "ttyS10"). `inUse` (the port the driver holds open, which a
/// second open would refuse) is listed without the open test when present.
QStringList availableSerialPorts(const QString &inUse = {});

/// Ports reported by the system that refuse to open for lack of permission.
QList<DeniedSerialPort> deniedSerialPorts();

/// The name of the group that owns the file at `path`, or "" when unknown.
QString fileGroup(const QString &path);

/// Sorts names in ascending natural order: digit runs compare as numbers.
void sortPortNames(QStringList &names);

}  // namespace varnel
