/*
 * Lists the system's serial ports, splitting those that open now from those refused for lack of
 * permission, with each refused device's owning group. scanSerialPorts takes a port list, either
 * fresh from availablePorts or from enumerateSerialPortsAsync's future, test-opens each port on
 * the caller's thread, and sorts both results with the natural comparison.
 */
#include "device/link/serial_ports.h"

#include <QFile>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <algorithm>
#include <future>

#include <grp.h>
#include <sys/stat.h>

namespace varnel {

namespace {

// Negative, zero or positive as a orders before, with or after b.
int naturalCompare(const QString &a, const QString &b)
{
    // i and j advance separately because digit runs of different lengths move them by different
    // amounts.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype si = i, sj = j;
            while (i < a.size() && a[i].isDigit())
                ++i;
            while (j < b.size() && b[j].isDigit())
                ++j;
            // Compare the runs as numbers without converting (they may be long).
            QStringView ra = QStringView(a).mid(si, i - si), rb = QStringView(b).mid(sj, j - sj);
            // Leading zeros go, keeping one digit, so a shorter run is a smaller number: "2"
            // against "10" gives -1, putting "ttyS2" before "ttyS10".
            while (ra.size() > 1 && ra.front() == u'0')
                ra = ra.mid(1);
            while (rb.size() > 1 && rb.front() == u'0')
                rb = rb.mid(1);
            if (ra.size() != rb.size())
                return ra.size() < rb.size() ? -1 : 1;
            // Runs of equal length compare as numbers when compared character by character.
            if (const int c = ra.compare(rb); c != 0)
                return c;
        } else {
            if (a[i] != b[j])
                return a[i] < b[j] ? -1 : 1;
            ++i;
            ++j;
        }
    }
    // One name ran out first: it orders before, so "ttyS" comes before "ttyS0".
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;
    // Reached only when the names are naturally equal.
    return a.compare(b);  // "ttyS01" and "ttyS1": still a fixed order
}

}  // namespace

void sortPortNames(QStringList &names)
{
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return naturalCompare(a, b) < 0; });
}

QString fileGroup(const QString &path)
{
    struct stat st {};
    // A path that cannot be examined gives an empty group.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // A group id with no group entry also gives an empty name.
    const group *g = ::getgrgid(st.st_gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString();
}

std::future<QList<QSerialPortInfo>> enumerateSerialPortsAsync()
{
    // std::launch::async forces a separate thread; the future's get waits for it.
    return std::async(std::launch::async, [] { return QSerialPortInfo::availablePorts(); });
}

SerialPortScan scanSerialPorts(const QString &inUse)
{
    return scanSerialPorts(QSerialPortInfo::availablePorts(), inUse);
}

SerialPortScan scanSerialPorts(const QList<QSerialPortInfo> &ports, const QString &inUse)
{
    SerialPortScan scan;
    for (const QSerialPortInfo &info : ports) {
        const QString name = info.portName();
        // A name already accepted as usable is not probed again.
        if (scan.usable.contains(name))
            continue;
        // inUse may be given as the port name or as its device path.
        if (!inUse.isEmpty() && (name == inUse || info.systemLocation() == inUse)) {
            scan.usable.append(name);
            continue;
        }
        QSerialPort probe(info);
        // Opened only as a test; failures other than permission leave the port out of both lists.
        if (probe.open(QIODevice::ReadWrite)) {
            probe.close();
            scan.usable.append(name);
        } else if (probe.error() == QSerialPort::PermissionError) {
            scan.denied.append({name, fileGroup(info.systemLocation())});
        }
    }
    sortPortNames(scan.usable);
    std::sort(scan.denied.begin(), scan.denied.end(),
              [](const DeniedSerialPort &a, const DeniedSerialPort &b) { return naturalCompare(a.name, b.name) < 0; });
    return scan;
}

QStringList availableSerialPorts(const QString &inUse)
{
    return scanSerialPorts(inUse).usable;
}

}  // namespace varnel
