#pragma once
// The last lines the application and the simulated device exchanged, kept so
// that a failing end-to-end test can print them: the cause is then in the log
// of the run that failed, without running it again.
//
//   TrafficJournal journal;                       // a member of the test object
//   journal.watch(*host);                         // every byte either way
//   void cleanup() { journal.printIfFailed(); }   // QtTest's slot after each test

#include "sim_host.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QtTest>

#include <deque>

namespace varnel::test {

class TrafficJournal {
public:
    explicit TrafficJournal(std::size_t keep = 80) : m_keep(keep) {}

    /// Records what `host` reads and writes, after whatever it already reported to.
    void watch(sim::SimHost &host)
    {
        auto before = std::move(host.onTraffic);
        host.onTraffic = [this, before = std::move(before)](const QString &link, bool incoming,
                                                              const QByteArray &bytes) {
            if (before)
                before(link, incoming, bytes);
            record(link, incoming, bytes);
        };
    }

    /// `toDevice`: written by the application, read by the device.
    void record(const QString &link, bool toDevice, const QByteArray &bytes)
    {
        QByteArray shown = bytes.left(kMaxShown);
        shown.replace('\r', "\\r").replace('\n', "\\n");
        if (bytes.size() > kMaxShown)
            shown += "... (" + QByteArray::number(bytes.size()) + " bytes)";
        m_lines.push_back(QStringLiteral("%1 %2 %3 %4")
                              .arg(QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")), link,
                                   toDevice ? QStringLiteral("app->dev") : QStringLiteral("dev->app"),
                                   QString::fromLatin1(shown)));
        while (m_lines.size() > m_keep)
            m_lines.pop_front();
    }

    void clear() { m_lines.clear(); }

    /// The exchange's last lines, oldest first.
    QString tail() const
    {
        QString out;
        for (const QString &line : m_lines)
            out += QStringLiteral("  ") + line + QLatin1Char('\n');
        return out;
    }

    /// Prints the tail when the current QtTest function has failed.
    void printIfFailed() const
    {
        if (QTest::currentTestFailed())
            qWarning().noquote() << "The last" << m_lines.size() << "pieces the application and the device exchanged:\n"
                                 << tail();
    }

private:
    static constexpr qsizetype kMaxShown = 160;
    std::size_t m_keep;
    std::deque<QString> m_lines;
};

}  // namespace varnel::test
