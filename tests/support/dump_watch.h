#pragma once
// Whether the device's full dump has ended, heard from its query-all report ("#0").
// End-to-end tests wait on this rather than on the shell's query-done flag,
// which the effect keys take back on the next main-timer tick: a test that
// looked a moment too late on a busy machine would miss the flag and wait in vain.
//
//   DumpWatch dump(app.hub());
//   d.setConType(tConnectionType::CON_TCP);
//   QTRY_VERIFY_WITH_TIMEOUT(dump.ended(), 20000);

#include "device/driver/vrk_610_d.h"
#include "device/hub/notification_hub.h"

namespace varnel::test {

class DumpWatch {
public:
    explicit DumpWatch(NotificationHub &hub)
        : m_feed(hub.subscribe(Reg::queryall, [this](TVRK_610_d &d, int) {
              if (d.queryall() != 1)
                  ++m_ends;
          }))
    {
    }

    /// Dumps that have ended since the watch began.
    int ends() const { return m_ends; }
    bool ended() const { return m_ends > 0; }

private:
    int m_ends = 0;
    NotificationHub::Subscription m_feed;
};

}  // namespace varnel::test
